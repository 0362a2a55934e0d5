/*
 * Plays timed changes of an object's rotation, position or scale, alone or chained into sequences
 * with waits and calls. Each update advances a copy of the list of top-level nodes: a leaf turns
 * its elapsed time into a fraction, eases it and writes the value to the object, while a sequence
 * hands the frame's time to its parts in turn and passes on what each leaves unused. Handles share
 * their node with that list, so settings changed through them show at the next update, and killing
 * just sets a flag that the pass checks.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/object.h"

namespace eng {

struct TweenNode {
    enum class Kind { Rotate, Move, Scale, Wait, Call, Sequence } kind;
    // Spelled out: make_shared of an aggregate needs a newer clang than Debian's.
    explicit TweenNode(Kind k) : kind(k) {}
    // Stays null for waits and calls made inside a sequence, which are never listed by themselves.
    Tweens* owner = nullptr;
    Ref<Object> target;
    Vec3 v_from{0}, v_to{0};
    Quat q_from = kIdentity, q_to = kIdentity;
    bool captured = false;  // the start value is taken when the tween first moves
    float duration = 0;     // one loop
    Ease ease = kDefaultEase;
    int loops = 1;
    LoopKind loop_kind = LoopKind::Restart;
    std::function<void()> call;  // Call parts
    std::function<void()> done;
    std::vector<std::shared_ptr<TweenNode>> parts;  // Sequence

    // Play state.
    double elapsed = 0;  // leaves: time into the whole timeline
    int loop_index = 0;  // sequences: loops finished
    size_t part = 0;     // sequences: parts finished in this loop
    bool finished = false;
    bool killed = false;

    bool moves_something() const {
        return kind == Kind::Rotate || kind == Kind::Move || kind == Kind::Scale;
    }
};

float eased(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>);
    }
    return t;
}

namespace {

using Kind = TweenNode::Kind;

// Passed by reference down the recursion, so that a leaf inside a sequence can end the top-level
// tween.
struct Step {
    bool dead = false;  // an object that a tween moves is gone: the whole tween dies
};

// Taken late so that a part of a sequence starts from where the parts before it left the object.
void capture(TweenNode& n, Object& o) {
    if (n.captured) return;
    n.captured = true;
    if (n.kind == Kind::Rotate) n.q_from = o.rotation();
    if (n.kind == Kind::Move) n.v_from = o.position();
    if (n.kind == Kind::Scale) n.v_from = o.local_scale();
}

// Easing comes after any mirroring in time, so a way back retraces the same curve. With InQuad, f
// = 0.5 gives k = 0.25: a move from 0 to 8 stands at 2 in both directions.
void apply(TweenNode& n, Object& o, float f) {
    const float k = eased(n.ease, f);
    if (n.kind == Kind::Rotate) o.set_rotation(glm::slerp(n.q_from, n.q_to, k));
    if (n.kind == Kind::Move) o.set_position(glm::mix(n.v_from, n.v_to, k));
    if (n.kind == Kind::Scale) o.set_local_scale(glm::mix(n.v_from, n.v_to, k));
}

// Fraction of one loop at timeline time `t` (0 <= t <= total).
float fraction_at(const TweenNode& n, double t) {
    // Without length there is nothing to divide by; the tween goes straight to its target value.
    if (n.duration <= 0) return 1;
    long long k = static_cast<long long>(std::floor(t / n.duration));
    // The exact end belongs to the last loop. With duration 2 and 3 loops, t = 6 floors to 3; held
    // at 2, it gives f = (6 - 4) / 2 = 1 instead of the start of a fourth loop.
    if (n.loops >= 0) k = std::min<long long>(k, n.loops - 1);
    const double f = std::clamp((t - double(k) * n.duration) / n.duration, 0.0, 1.0);
    return float(n.loop_kind == LoopKind::Yoyo && k % 2 == 1 ? 1 - f : f);
}

// Frame times add up with rounding: a timeline this close to its end is through.
constexpr double kSlack = 1e-6;

// `captured` stays set, so a repeated sequence replays from its first start values, not from where
// the object is now.
void rewind(TweenNode& n) {
    n.elapsed = 0;
    n.loop_index = 0;
    n.part = 0;
    n.finished = false;
    for (auto& p : n.parts) rewind(*p);
}

// The flag is set first, so the callback already sees the tween as not playing. It runs from a
// copy because it may replace the handler through a handle.
void finish(TweenNode& n) {
    n.finished = true;
    if (n.done) {
        auto fn = n.done;
        fn();
    }
}

float advance(TweenNode& n, float dt, bool backwards, Step& st);

// Leaves: the value follows the timeline position; returns the time left over
// once the timeline is through, or -1 while it still runs.
float advance_leaf(TweenNode& n, float dt, bool backwards, Step& st) {
    Object* o = n.target.get();
    if (n.moves_something()) {
        if (!o) {
            st.dead = true;
            return -1;
        }
        capture(n, *o);
    }
    // An endless loop of no length is not endless here: its total is 0, so it finishes on its
    // first advance.
    const bool forever = n.loops < 0 && n.duration > 0;
    const double total = double(n.duration) * std::max(n.loops, 1);
    n.elapsed += dt;
    if (!forever && n.elapsed >= total - kSlack) {
        // With a total of 1 s and 1.03 s elapsed, 0.03 s goes back to the caller for the next
        // part.
        const float left = float(std::max(n.elapsed - total, 0.0));
        n.elapsed = total;
        if (o) apply(n, *o, fraction_at(n, backwards ? 0 : total));
        finish(n);
        return left;
    }
    if (o) apply(n, *o, fraction_at(n, backwards ? total - n.elapsed : n.elapsed));
    return -1;
}

float advance_sequence(TweenNode& n, float dt, bool backwards, Step& st) {
    for (;;) {
        // Two reversals cancel out: an odd Yoyo loop inside a parent that runs backwards plays
        // forwards.
        const bool back = (n.loop_kind == LoopKind::Yoyo && n.loop_index % 2 == 1) != backwards;
        bool took_time = false;
        while (n.part < n.parts.size()) {
            TweenNode& p = *n.parts[back ? n.parts.size() - 1 - n.part : n.part];
            if (p.kind == Kind::Call) {
                // Counted before the call, so an update started from the callback does not make
                // the same call again.
                ++n.part;
                if (p.call) {
                    auto fn = p.call;
                    fn();
                }
                if (n.killed) return -1;
                continue;
            }
            took_time = took_time || p.duration > 0;
            // A killed part takes no time and the next one gets all of `dt`.
            const float left = p.killed ? dt : advance(p, dt, back, st);
            // A callback inside the part may have killed this sequence; stop before touching
            // further parts.
            if (st.dead || n.killed) return -1;
            if (left < 0) return -1;
            dt = left;
            ++n.part;
        }
        ++n.loop_index;
        if (n.loops >= 0 && n.loop_index >= n.loops) {
            finish(n);
            return dt;
        }
        n.part = 0;
        for (auto& p : n.parts) rewind(*p);
        // A timeless sequence looping forever would spin: one loop a frame.
        if (!took_time) return -1;
    }
}

float advance(TweenNode& n, float dt, bool backwards, Step& st) {
    return n.kind == Kind::Sequence ? advance_sequence(n, dt, backwards, st)
                                    : advance_leaf(n, dt, backwards, st);
}

}  // namespace

// --- handles -----------------------------------------------------------------

Tween& Tween::ease(Ease e) {
    if (node_) node_->ease = e;
    return *this;
}

Tween& Tween::loop(int count, LoopKind kind) {
    if (node_) {
        // A count of 0 plays once; a negative one repeats without end.
        node_->loops = count == 0 ? 1 : count;
        node_->loop_kind = kind;
    }
    return *this;
}

Tween& Tween::when_done(std::function<void()> fn) {
    if (node_) node_->done = std::move(fn);
    return *this;
}

// The object stays where it is and the `when_done` handler is not run; the next update drops the
// node from the list.
void Tween::kill() {
    if (node_) node_->killed = true;
}

bool Tween::playing() const { return node_ && !node_->finished && !node_->killed; }

Sequence& Sequence::then(const Tween& part) {
    if (!node_ || !part.node_ || part.node_ == node_) return *this;
    // Left in the playing list, the part would be advanced twice a frame, by the list and by the
    // sequence.
    if (part.node_->owner) part.node_->owner->unlist(part.node_.get());
    node_->parts.push_back(part.node_);
    return *this;
}

Sequence& Sequence::then_call(std::function<void()> fn) {
    if (!node_) return *this;
    auto p = std::make_shared<TweenNode>(Kind::Call);
    p->call = std::move(fn);
    node_->parts.push_back(std::move(p));
    return *this;
}

Sequence& Sequence::then_wait(float seconds) {
    if (!node_) return *this;
    auto p = std::make_shared<TweenNode>(Kind::Wait);
    p->duration = std::max(seconds, 0.0f);
    node_->parts.push_back(std::move(p));
    return *this;
}

// --- the service -------------------------------------------------------------

namespace {

std::shared_ptr<TweenNode> leaf(Tweens* owner, Kind k, Object* o, float seconds) {
    auto n = std::make_shared<TweenNode>(k);
    n->owner = owner;
    n->target = o;
    n->duration = std::max(seconds, 0.0f);
    return n;
}

}  // namespace

Tween Tweens::rotate_to(Object* o, Quat world_rotation, float seconds) {
    auto n = leaf(this, Kind::Rotate, o, seconds);
    n->q_to = world_rotation;
    playing_.push_back(n);
    return Tween(n);
}

Tween Tweens::move_to(Object* o, Vec3 world_position, float seconds) {
    auto n = leaf(this, Kind::Move, o, seconds);
    n->v_to = world_position;
    playing_.push_back(n);
    return Tween(n);
}

Tween Tweens::scale_to(Object* o, Vec3 local_scale, float seconds) {
    auto n = leaf(this, Kind::Scale, o, seconds);
    n->v_to = local_scale;
    playing_.push_back(n);
    return Tween(n);
}

// Listed at once, so add the parts before the next update: a sequence still empty then, with the
// default single loop, finishes there.
Sequence Tweens::sequence() {
    auto n = std::make_shared<TweenNode>(Kind::Sequence);
    n->owner = this;
    playing_.push_back(n);
    return Sequence(n);
}

void Tweens::unlist(const TweenNode* n) {
    std::erase_if(playing_, [n](auto& p) { return p.get() == n; });
}

void Tweens::update(float dt) {
    // Tweens made by callbacks during this pass start with the next one. The
    // pass's list keeps its room from frame to frame; a pass started from a
    // callback finds it taken and makes its own.
    std::vector<std::shared_ptr<TweenNode>> now = std::move(pass_);
    // Shared pointers are copied, so nodes stay alive and the iteration stays valid when a
    // callback clears, unlists or adds tweens.
    now.assign(playing_.begin(), playing_.end());
    for (auto& n : now) {
        // Checked at each turn, as a callback earlier in this pass may have killed a later tween,
        // which then no longer moves.
        if (n->killed || n->finished) continue;
        Step st;
        advance(*n, dt, false, st);
        if (st.dead) n->killed = true;
    }
    // Drops the references but keeps the room; otherwise finished tweens and their callbacks would
    // live on until the next pass.
    now.clear();
    pass_ = std::move(now);
    std::erase_if(playing_, [](auto& p) { return p->killed || p->finished; });
}

// A sequence counts as one, whatever its parts. The flags are checked because a killed node stays
// listed until the next update.
size_t Tweens::playing() const {
    size_t k = 0;
    for (auto& n : playing_) k += !n->killed && !n->finished;
    return k;
}

void Tweens::clear() {
    // Flagged as well as unlisted, because a running pass and the handles still hold these nodes.
    for (auto& n : playing_) n->killed = true;
    playing_.clear();
}

}  // namespace eng
