// Mouse controls for the level camera: the right button held turns the
// rig named "CameraP" with the mouse, the wheel zooms (field of view no
// narrower than 10 degrees), and the middle button puts the camera, the
// rig and the zoom back as they were at the start.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/camera.h"

class test_mera_ch : public eng::ComponentOf<test_mera_ch> {
  public:
    eng::Ref<eng::Object> cameraParent;
    eng::Vec3 defaultPosition{0};                // main camera, world
    eng::Quat defaultRotation = eng::kIdentity;  // rig, world
    float defaultZoom = 60;                      // main camera's field of view

    void on_start() override;
    void on_update() override;

  private:
    eng::CameraLookup camera_;
};
