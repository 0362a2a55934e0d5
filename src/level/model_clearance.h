// Keeps a dog's model out of the walls and furniture it walks up to. The
// body is an upright capsule, narrower than the dog is long, so a head or a
// tail would sink into a wall the dog noses or backs up to. Each frame the
// model slides along the dog's heading, back or forward, by as much as its
// nose or its tail would reach into a fixed solid. Only the model moves,
// never the body or anything the game reads: play stays the same.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render/camera.h"

class ModelClearance : public eng::ComponentOf<ModelClearance> {
  public:
    eng::Ref<eng::Object> model;  // a child of the dog, with no colliders in it
    float skin = 0.03f;           // metres kept between the model and a solid

    void on_update() override;

    // Metres the model is slid forward now (negative: back).
    float slide() const { return slide_; }

  private:
    bool measured_ = false;
    eng::Vec3 rest_{0};           // the model's local position as built
    float front_ = 0, back_ = 0;  // how far it reaches ahead of and behind the body
    float top_ = 0;
    float slide_ = 0;
    std::vector<eng::Bounds> solids_;  // kept to reuse its memory
};
