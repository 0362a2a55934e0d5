// Tweens: turn, move or scale an object to a target over a duration, eased,
// looped, and chained into sequences with waits and callbacks.
//
//   eng::tweens().rotate_to(gate, eng::euler({-90, 0, -120}), 1.0f);
//   eng::Tween pulse = eng::tweens().scale_to(img, {1.2f, 1.2f, 0}, 1.2f);
//   pulse.ease(eng::Ease::Linear).loop(10000, eng::LoopKind::Yoyo);
//   eng::tweens().sequence().then(slide).then_call(show_text).then(pulse);
//
// A tween plays on its own from the moment it is made. The engine advances
// every playing tween once a frame, after the routines, in scaled time, so a
// paused game (time scale 0) holds them all where they are. A tween starts
// from wherever its object stands when it first moves, so the parts of a
// sequence chain on from one another. It dies with any object it moves.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace eng {

class Object;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };
// What a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The eased fraction for t in [0, 1]; 0 gives 0 and 1 gives 1 for every curve.
float eased(Ease e, float t);

// Yoyo: every other loop runs backwards, so the object swings to and fro.
enum class LoopKind { Restart, Yoyo };

struct TweenNode;

// A handle to one tween or sequence; copies share it. An empty handle does nothing.
class Tween {
  public:
    Tween() = default;
    Tween& ease(Ease e);
    // `count` plays in all (1 is the default); below 0 loops forever.
    Tween& loop(int count, LoopKind kind = LoopKind::Restart);
    Tween& when_done(std::function<void()> fn);
    void kill();
    // Made and neither finished nor killed.
    bool playing() const;

  protected:
    friend class Tweens;
    friend class Sequence;
    explicit Tween(std::shared_ptr<TweenNode> n) : node_(std::move(n)) {}
    std::shared_ptr<TweenNode> node_;
};

// Parts play one after the other. A tween appended here stops playing on its
// own and waits for its turn, so append a part right after making it.
class Sequence : public Tween {
  public:
    Sequence() = default;
    Sequence& then(const Tween& part);
    Sequence& then_call(std::function<void()> fn);
    Sequence& then_wait(float seconds);

  private:
    friend class Tweens;
    using Tween::Tween;
};

class Tweens {
  public:
    Tween rotate_to(Object* o, Quat world_rotation, float seconds);  // the shortest way
    Tween move_to(Object* o, Vec3 world_position, float seconds);
    Tween scale_to(Object* o, Vec3 local_scale, float seconds);
    Sequence sequence();

    void update(float scaled_dt);
    size_t playing() const;
    void clear();

  private:
    friend class Sequence;
    void unlist(const TweenNode* n);
    std::vector<std::shared_ptr<TweenNode>> playing_;
    std::vector<std::shared_ptr<TweenNode>> pass_;  // update()'s copy of playing_
};

// The running engine's tweens.
Tweens& tweens();

}  // namespace eng
