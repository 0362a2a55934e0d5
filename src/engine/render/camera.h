// Cameras. The renderer looks through the first active, enabled Camera of the
// scene. A FollowCamera on a rig keeps it behind a target and lets the player
// orbit it with the mouse (right button held) or a gamepad's right stick.
#pragma once

#include <span>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Object;
class Scene;

class Camera final : public ComponentOf<Camera> {
  public:
    float field_of_view = 60;  // vertical, in degrees
    float near_clip = 0.1f;
    float far_clip = 150;
    Vec4 background{0.55f, 0.75f, 0.95f, 1};
};

// The camera the scene is seen through, or null.
Camera* find_camera(const Scene& s);

// A box in world space: what the camera keeps clear of.
struct Bounds {
    Vec3 lo, hi;
};

// The world bounds of the scene's fixed (bodiless, solid) box colliders
// that are on, read from the scene and never from the physics world.
void fixed_solids(const Scene& s, std::vector<Bounds>& out);

// How far a sphere of `radius` moves from `from` along the unit `dir`,
// up to `length`, before it meets one of `solids`. Boxes it starts in are
// passed through.
float sphere_reach(std::span<const Bounds> solids, Vec3 from, Vec3 dir, float length, float radius);

// find_camera for code that asks every frame: a search of the whole scene is
// too dear for that. It keeps the camera it found while that one lives and is
// on, and searches again once it is destroyed or off.
class CameraLookup {
  public:
    Camera* get(const Scene& s);

  private:
    Ref<Camera> found_;
};

// On-screen sticks point where the player sees: up is away from the camera,
// right is the screen's right. A locomotion stick works in world axes
// (x along world +x, y along world +z); these turn one into the other by the
// camera's heading.
Vec2 stick_from_screen(const Scene& s, Vec2 screen);
Vec2 stick_to_screen(const Scene& s, Vec2 stick);

// Sits on a rig object whose child carries the Camera. The rig follows the
// target's position; yaw turns with the look input, pitch stays in a band.
// It moves only the rig and its camera, never anything the game reads.
// Without look input it turns slowly round behind a target that keeps
// moving, unless `auto_turn` is off. When a wall or other fixed solid stands
// behind the target, the view tips down a little to look over it, and the arm
// pulls in quickly, but never nearer than `min_distance`; both ease back once
// it is clear. The renderer leaves out whatever still stands between.
class FollowCamera : public ComponentOf<FollowCamera> {
  public:
    Ref<Object> target;
    // While `target` is unset or inactive: the first active of these (the
    // level's dogs, of which the game shows one).
    std::vector<Ref<Object>> candidates;
    float distance = 6;
    float height = 1.2f;        // the point looked at, above the target's origin
    float pitch = 20;           // degrees down
    float yaw = 0;              // degrees about the vertical axis
    float follow_rate = 8;      // how quickly the rig catches up, per second
    float mouse_speed = 3;      // degrees per unit of "Mouse X"
    float stick_speed = 120;    // degrees per second at full stick
    float clearance = 0.3f;     // metres the camera keeps from fixed solids
    float min_distance = 4.5f;  // the arm's shortest, for a wall behind the target
    float max_lift = 15;        // degrees it tips down at most to see over a wall
    float turn_delay = 0.5f;    // seconds of moving before it turns behind the target
    float turn_rate = 75;       // degrees per second it turns behind the target at most
    bool auto_turn = true;      // off: only look input turns it (a player's comfort choice)

    void on_start() override;
    void on_update() override;
    // Puts the rig at its resting place at once (after a teleport).
    void snap();

    // The arm's length now: `distance`, or less while something is in the way;
    // and how many degrees the view is tipped down beyond `pitch` to see over it.
    float arm() const { return arm_; }
    float lift() const { return lift_; }

  private:
    Object* pick();
    // `dt` 0 puts the arm at its length at once.
    void place(float blend, float dt);
    float arm_ = -1, lift_ = 0;
    Ref<Object> followed_;
    float placed_yaw_ = 0;        // the rig's yaw as we last set it
    std::vector<Bounds> solids_;  // kept to reuse its memory

    Vec3 last_target_{0};
    float moving_for_ = 0;  // seconds the target has kept moving
    float turn_speed_ = 0;  // degrees per second of the turn behind it
};

}  // namespace eng
