/*
 * Each frame reads the keyboard, passes the input to the animator and then sets the body's
 * velocity. Either component may be missing without stopping the other's part.
 */
#include "level/player.h"

#include "engine/input.h"
#include "engine/object.h"
#include "engine/time.h"

void Player::on_start() {
    anim = object()->get<eng::Animator>();
    rbody = object()->get<eng::RigidBody>();
}

void Player::on_update() {
    const eng::Input& in = eng::input();
    if (in.key_down("1") && anim) anim->play("idle", -1, 0);
    run = in.key("left shift");
    inputH = in.axis("Horizontal");
    inputV = in.axis("Vertical");
    if (anim) {
        anim->set_float("inputH", inputH);
        anim->set_float("inputV", inputV);
        anim->set_bool("run", run);
    }
    const float dt = eng::delta_time();
    // At full input this gives about 0.83 at 60 frames a second and 1.67 at 30.
    float forward = inputV * 50.0f * dt;
    float sideways = 0;
    if (forward > 0) {
        sideways = inputH * 20.0f * dt;
        if (run) forward *= 3, sideways *= 3;
    }
    // The vertical speed is written as 0 every frame too.
    if (rbody) rbody->set_velocity({sideways, 0, forward});
}
