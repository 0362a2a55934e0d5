#include "level/camera_controls.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene.h"

namespace {

constexpr int kRightButton = 1, kMiddleButton = 2;

}  // namespace

void test_mera_ch::on_start() {
    cameraParent = eng::scene().find("CameraP");
    if (!cameraParent) eng::log("camera controls: no \"CameraP\" rig in the scene; turning is off");
    if (eng::Camera* cam = camera_.get(eng::scene())) {
        defaultPosition = cam->object()->position();
        defaultZoom = cam->field_of_view;
    }
    if (cameraParent) defaultRotation = cameraParent->rotation();
}

void test_mera_ch::on_update() {
    const eng::Input& in = eng::input();
    eng::Object* rig = cameraParent.get();
    if (rig && in.mouse_button(kRightButton)) {
        // The mouse's up and down is read but weighs nothing: no pitch.
        const float yaw = in.axis("Mouse X") * 10.0f, pitch = in.axis("Mouse Y") * 0.0f;
        rig->set_local_rotation(rig->local_rotation() * eng::euler({pitch, yaw, 0}));
    }
    eng::Camera* cam = camera_.get(eng::scene());
    if (cam) {
        cam->field_of_view += in.axis("Mouse ScrollWheel") * 20.0f;
        if (cam->field_of_view < 10) cam->field_of_view = 10;
    }
    if (in.mouse_button(kMiddleButton)) {
        // The rig first: the camera hangs on it, so turning the rig afterwards
        // would carry the camera off its place again.
        if (rig) rig->set_rotation(defaultRotation);
        if (cam) {
            cam->object()->set_position(defaultPosition);
            cam->field_of_view = defaultZoom;
        }
    }
}
