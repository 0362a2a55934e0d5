// Photo mode: from the pause panel's Photo button or the Photo key (F12, or
// the pad's right shoulder) in a level, the game stands still, the HUD goes,
// and a free camera orbits, tilts and moves nearer or farther round the dog,
// kept inside the room. A look (plain, warm, black and white, a soft
// vignette) goes over the picture, the dog can be hidden, and a photo is a
// PNG of the window's size in the player's pictures folder (photo_files.h).
//
// The game's frames do not run while it is on, so nothing the game plays or
// records changes; leaving puts the camera, the dog, the clock and the HUD
// back as they were. It lives in the window loop, which asks it before every
// frame; headless and in a replay there is none, and asking for it does nothing.
#pragma once

#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/grade_pass.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/text.h"

namespace eng {
class Engine;
}

// The way in for a button or a menu: photo mode opens before the next frame.
void open_photo_mode();

// Where the free camera is, round the point it looks at.
struct PhotoOrbit {
    float yaw = 0;       // degrees about the vertical axis
    float pitch = 20;    // degrees down
    float distance = 5;  // metres from the point looked at
    static constexpr float kMinPitch = -10, kMaxPitch = 75;
    static constexpr float kMinDistance = 1.2f, kMaxDistance = 8;
    void clamp();
};

// Where the free camera stands: `distance` back from `focus` along the
// orbit, or nearer where a fixed solid (a wall, the floor) is in the way,
// the same reach the level camera keeps itself in the room with.
eng::Vec3 photo_camera_at(std::span<const eng::Bounds> solids, eng::Vec3 focus,
                          const PhotoOrbit& orbit);

class PhotoMode {
  public:
    PhotoMode();
    ~PhotoMode();
    PhotoMode(const PhotoMode&) = delete;
    PhotoMode& operator=(const PhotoMode&) = delete;

    // Before each frame of the window: true while photo mode has the frame,
    // which the game then does not run. It reads the frame's input, moves the
    // camera, and at the end of the frame clears the input as the game would.
    bool frame(eng::Engine& e, float dt);
    bool on() const { return on_; }
    eng::Look look() const { return look_; }
    // Once the picture (without the overlay) is in the window: whether a
    // photo was asked for this frame, and taking it.
    bool photo_due() const { return due_; }
    void take(eng::Engine& e, int width, int height, const std::vector<uint8_t>& rgba);
    // What shows over the picture instead of the HUD: the controls and a toast.
    const eng::Scene& overlay() const { return overlay_; }

  private:
    bool enter(eng::Engine& e);
    void leave(eng::Engine& e);
    void controls(eng::Engine& e, float dt);
    void place();
    void show_dog(bool shown);
    void toast(const std::string& text);
    void caption();

    bool on_ = false, due_ = false, dog_shown_ = true;
    eng::Look look_ = eng::Look::Plain;
    PhotoOrbit orbit_;
    eng::Vec3 focus_{0};
    std::vector<eng::Bounds> solids_;
    // What is put back on leaving.
    eng::Time time_;
    eng::Ref<eng::Object> camera_, dog_;
    eng::Vec3 camera_position_{0};
    eng::Quat camera_rotation_ = eng::kIdentity;
    std::vector<std::pair<eng::Ref<eng::MeshRenderer>, bool>> dog_parts_;

    eng::Scene overlay_;
    eng::Ref<eng::Object> toast_;
    eng::Ref<eng::Text> toast_text_, title_;
    float toast_left_ = 0;
};
