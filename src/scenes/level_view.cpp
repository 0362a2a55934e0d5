#include "scenes/level_view.h"

#include "engine/object.h"
#include "engine/render/camera.h"
#include "level/camera_controls.h"

eng::Object* build_level_camera(eng::Scene& s, const std::vector<eng::Ref<eng::Object>>& dogs) {
    eng::Object* rig = s.create("CameraP");
    eng::Object* cam = s.create("Main Camera", rig);
    eng::Camera* c = cam->add<eng::Camera>();
    c->field_of_view = 55;
    c->far_clip = 90;
    auto* follow = rig->add<eng::FollowCamera>();
    follow->candidates = dogs;
    follow->distance = 5.5f;
    follow->height = 1.0f;
    follow->pitch = 22;
    // Mouse zoom, turning and the middle-button reset; the follow keeps its turns.
    rig->add<test_mera_ch>();
    return rig;
}
