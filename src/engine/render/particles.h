// Particle effects. A ParticleEmitter only describes an effect; the renderer
// spawns and moves the particles, so effects never touch game state and do
// nothing headless. An emitter sprays `rate` particles a second while its
// object is active, and a `burst` of them each time it becomes active.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Object;

struct ParticleStyle {
    Vec4 color{1, 1, 1, 1};
    Vec4 end_color{1, 1, 1, 0};
    float rate = 0;      // particles per second while active
    int burst = 0;       // particles at each activation
    float speed = 2;     // initial speed, metres per second
    float spread = 1;    // 0: straight up, 1: any direction of the upper half
    float gravity = 4;   // downward pull
    float life = 0.8f;   // seconds
    float size = 0.15f;  // metres across at birth
    float radius = 0;    // particles are born within this distance of the object
};

class ParticleEmitter final : public ComponentOf<ParticleEmitter> {
  public:
    ParticleStyle style;
    // When set, it also sprays only while that object is active (a dog's boost
    // sparks follow the HUD's boost glow).
    Ref<Object> while_active;
};

}  // namespace eng
