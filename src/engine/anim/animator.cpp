/*
 * Moves named states along in time and turns them into a pose, in two separate steps. on_update
 * measures ground speed if asked, lets the rules pick each layer's state, then advances the times.
 * sample later reads those times without changing them, mixes the layers from the lowest up and
 * writes the result to the parts through rig_. sample_poses finds the animators in a list that
 * on_enable joins and that on_disable and the destructor leave.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/clip_player.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"

namespace eng {

Animator& Animator::add_state(const std::string& name, float length, bool loop, int layer,
                              const std::string& clip) {
    if (layer < 0) layer = 0;
    // Fills every gap up to the asked layer: layer 2 on an empty animator makes "Base Layer",
    // "Layer 1" and "Layer 2". The first two then have no states while current is 0, which is why
    // other methods check current against states.size().
    while (int(layers.size()) <= layer)
        layers.push_back({layers.empty() ? "Base Layer" : "Layer " + std::to_string(layers.size()),
                          {},
                          0,
                          0,
                          0});
    layers[size_t(layer)].states.push_back({name, length, loop, clip, "", {}});
    return *this;
}

// Looks up without inserting, so a parameter nobody has set reads as false or 0 and stays out of
// the maps.
template <class M>
static auto lookup(const M& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? typename M::mapped_type{} : it->second;
}

bool Animator::get_bool(const std::string& name) const { return lookup(bools_, name); }
float Animator::get_float(const std::string& name) const { return lookup(floats_, name); }
int Animator::get_int(const std::string& name) const { return lookup(ints_, name); }

static int find_state(const AnimLayer& l, const std::string& name) {
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == name) return int(i);
    return -1;
}

// Setting fade to 1 ends a cross-fade under way, since sample only mixes in `from` while fade is
// below 1. Playing the state already on show restarts it and counts as another play.
bool Animator::play(const std::string& name, int layer, float normalized_time) {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layer >= 0 && int(i) != layer) continue;
        const int s = find_state(layers[i], name);
        if (s < 0) continue;
        layers[i].current = s;
        layers[i].time = normalized_time;
        layers[i].fade = 1;
        layers[i].played = true;
        ++layers[i].plays;
        return true;
    }
    log("animator on " + (object() ? object()->path() : std::string("?")) + ": no state \"" + name +
        "\"" + (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
    return false;
}

bool Animator::has_state(const std::string& name) const {
    for (const AnimLayer& l : layers)
        if (find_state(l, name) >= 0) return true;
    return false;
}

std::string Animator::state(int layer) const {
    if (layer < 0 || layer >= int(layers.size())) return "";
    const AnimLayer& l = layers[size_t(layer)];
    if (l.current < 0 || l.current >= int(l.states.size())) return "";
    return l.states[size_t(l.current)].name;
}

float Animator::normalized_time(int layer) const {
    return layer >= 0 && layer < int(layers.size()) ? layers[size_t(layer)].time : 0.0f;
}

// Rules are appended, so those already present keep precedence over the new set's. A null set
// leaves states and rules in place but there is nothing to pose from.
Animator& Animator::use_clips(std::shared_ptr<const ClipSet> set) {
    clips = std::move(set);
    if (!clips) return *this;
    for (const StateDef& def : clips->states) {
        const AnimClip* c = clips->find(def.clip);
        if (!c && def.mix.empty() && !def.clip.empty()) {
            log("animation: state \"" + def.name + "\" of " + clips->file + " has no clip \"" +
                def.clip + "\"");
            continue;
        }
        // A state that already exists keeps its own length and loop and only takes over the clip,
        // blend and mix. A new state with a mix but no clip of its own gets length 1 and loops.
        if (int(layers.size()) <= def.layer || find_state(layers[size_t(def.layer)], def.name) < 0)
            add_state(def.name, c ? c->length : 1, c ? c->loop : true, def.layer);
        AnimState& s = layers[size_t(def.layer)]
                           .states[size_t(find_state(layers[size_t(def.layer)], def.name))];
        s.clip = def.clip;
        s.blend = def.blend;
        s.mix = def.mix;
    }
    // Checked after the states are in, so a rule may name a state of this set or one added by
    // hand.
    for (const Rule& r : clips->rules) {
        if (r.layer < int(layers.size()) && find_state(layers[size_t(r.layer)], r.state) >= 0)
            rules.push_back(r);
        else
            log("animation: a rule of " + clips->file + " wants state \"" + r.state +
                "\", which layer " + std::to_string(r.layer) + " lacks");
    }
    return *this;
}

bool Animator::cross_fade(const std::string& name, int layer) {
    if (layer < 0 || layer >= int(layers.size())) return false;
    AnimLayer& l = layers[size_t(layer)];
    const int s = find_state(l, name);
    if (s < 0) return false;
    // Two gaits stay in step, so the legs do not cross over mid-fade.
    const auto gait = [&](int i) {
        if (i < 0 || i >= int(l.states.size())) return false;
        const AnimState& st = l.states[size_t(i)];
        const AnimClip* c = clip_of(st.mix.empty() ? st.clip : st.mix.front().first);
        return c && !c->gait.empty();
    };
    // Going from walk at 0.4 to run starts the run at 0.4; without a gait on both sides the new
    // state starts at 0.
    const bool in_step = gait(l.current) && gait(s);
    l.from = l.current;
    l.from_time = l.time;
    l.current = s;
    l.time = in_step ? l.time : 0;
    // With no fade time the fade counts as done at once, so on_update does not come to divide by
    // fade_seconds.
    l.fade = fade_seconds > 0 ? 0 : 1;
    return true;
}

const AnimClip* Animator::clip_of(const std::string& name) const {
    return clips && !name.empty() ? clips->find(name) : nullptr;
}

// Returns the share of a cycle that dt covers: 0.02 s of a 2 s state is 0.01. In a mix the first
// clip with a gait sets the rate for all, and a length of 0 finishes in one step.
float Animator::advance(const AnimState& s, float dt) const {
    // A gait goes by the ground it covers, anything else by its length.
    const AnimClip* c = clip_of(s.clip);
    for (size_t i = 0; i < s.mix.size() && !(c && !c->gait.empty()); ++i)
        c = clip_of(s.mix[i].first);
    const float rate = c ? rig_.cycle_rate(*c, get_float("ground_speed")) : 0;
    if (rate > 0) return dt * rate;
    return s.length > 0 ? dt / s.length : 1.0f;
}

// A looping 1.25 becomes 0.25 and -0.25 becomes 0.75; a state that does not loop holds its first
// or last moment instead.
static float wrapped(const AnimState& s, float t) {
    return s.loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
}

// An int that was never set reads 0, so a rule with `is` 0 holds from the start. A negative `is`
// means the bool is asked.
bool Animator::rule_holds(const Rule& r) const {
    if (r.when.empty()) return true;
    return r.is >= 0 ? get_int(r.when) == r.is : get_bool(r.when);
}

// The first call after enabling only notes the position, as there is nothing to compare it with.
// Height is left out, so a fall is not a walk. Moving 0.05 m in 0.02 s gives 2.5 m/s and sets
// "walk".
void Animator::measure(float dt) {
    const Vec3 at = object() ? object()->position() : Vec3(0);
    if (measured_ && dt > 0) {
        const float speed = glm::length(Vec2(at.x - last_at_.x, at.z - last_at_.z)) / dt;
        set_float("ground_speed", speed);
        set_bool("walk", speed > 0.1f);
    }
    last_at_ = at;
    measured_ = true;
}

void Animator::on_update() {
    const float dt = delta_time();
    // Comes before the rules so that they see this frame's "walk".
    if (measure_speed) measure(dt);
    for (size_t li = 0; li < layers.size(); ++li) {
        AnimLayer& l = layers[li];
        if (l.played && l.time < 1 && l.current >= 0 && l.current < int(l.states.size()) &&
            !l.states[size_t(l.current)].loop)
            continue;
        // Order is priority: the first rule that holds ends the search even when its state is
        // already current, and that state is not restarted.
        for (const Rule& r : rules) {
            if (r.layer != int(li) || !rule_holds(r)) continue;
            if (state(int(li)) != r.state) {
                cross_fade(r.state, int(li));
                // Without this, a state that a rule chose and that does not loop would hold the
                // rules off until its end.
                l.played = false;
            }
            break;
        }
    }
    for (AnimLayer& l : layers) {
        if (l.current < 0 || l.current >= int(l.states.size())) continue;
        const AnimState& s = l.states[size_t(l.current)];
        l.time += advance(s, dt);
        // Keeps the remainder, so 1.03 goes on from 0.03 and the loop does not lose time.
        if (s.loop && l.time >= 1) l.time -= std::floor(l.time);
        if (!s.loop && l.time > 1) l.time = 1;
        // The state faded out of keeps moving while it fades. At 0.2 s and a dt of 0.02 each
        // update adds 0.1 to fade.
        if (l.fade < 1 && l.from >= 0 && l.from < int(l.states.size())) {
            l.from_time = wrapped(l.states[size_t(l.from)],
                                  l.from_time + advance(l.states[size_t(l.from)], dt));
            l.fade = std::min(1.0f, l.fade + dt / fade_seconds);
        }
    }
}

// Starts from an empty pose, so parts the clips do not move keep weight 0 and let lower layers
// show.
void Animator::sample_state(const AnimState& s, float t, Pose& out) {
    out.reset(rig_.parts(), rig_.legs());
    const float speed = get_float("ground_speed");
    if (s.mix.empty()) {
        if (const AnimClip* c = clip_of(s.clip)) rig_.sample(*c, t, out, speed);
        return;
    }
    // The values in `mix` must rise. With walk at 0 and run at 6, a speed of 1.5 gives a quarter
    // run; outside the range the nearest end plays alone. Both clips are sampled at the same t.
    const float v = get_float(s.blend);
    size_t i = 0;
    while (i + 1 < s.mix.size() && v >= s.mix[i + 1].second) ++i;
    if (const AnimClip* c = clip_of(s.mix[i].first)) rig_.sample(*c, t, out, speed);
    const AnimClip* n = i + 1 < s.mix.size() ? clip_of(s.mix[i + 1].first) : nullptr;
    const float span = n ? s.mix[i + 1].second - s.mix[i].second : 0;
    if (!n || span <= 0 || v <= s.mix[i].second) return;
    // scratch_ is kept for this because sample passes layer_ and from_ as `out`.
    scratch_.reset(rig_.parts(), rig_.legs());
    rig_.sample(*n, t, scratch_, speed);
    out.blend(scratch_, (v - s.mix[i].second) / span);
}

// Binding records where the parts rest, so it is done once per object and not each frame. The pose
// is emptied each time so that nothing of the last one lingers.
bool Animator::bind_rig() {
    if (!clips || !object()) return false;
    if (!rig_.bound_to(object())) rig_.bind(*object(), *clips);
    pose_.reset(rig_.parts(), rig_.legs());
    return true;
}

void Animator::sample_clip(const std::string& name, float t) {
    const AnimClip* c = clip_of(name);
    if (!c || !bind_rig()) return;
    rig_.sample(*c, std::clamp(t, 0.0f, 1.0f), pose_);
    rig_.apply(pose_);
}

void Animator::sample() {
    if (!bind_rig()) return;
    for (const AnimLayer& l : layers) {
        if (l.current < 0 || l.current >= int(l.states.size())) continue;
        const AnimState& s = l.states[size_t(l.current)];
        sample_state(s, wrapped(s, l.time), layer_);
        if (l.fade < 1 && l.from >= 0 && l.from < int(l.states.size())) {
            sample_state(l.states[size_t(l.from)], l.from_time, from_);
            // Eases the fade at both ends: 0.25 becomes about 0.16. The blend lands in from_, and
            // the swap hands it to layer_.
            const float w = l.fade * l.fade * (3 - 2 * l.fade);
            from_.blend(layer_, w);
            std::swap(from_, layer_);
        }
        pose_.layer(layer_, 1);
    }
    rig_.apply(pose_);
}

namespace {
std::vector<Animator*>& live() {
    static std::vector<Animator*> all;
    return all;
}
}  // namespace

void Animator::on_enable() {
    live().push_back(this);
    measured_ = false;  // a character set down somewhere else has not walked there
}
void Animator::on_disable() { std::erase(live(), this); }
// Needed besides on_disable so the list never keeps a pointer to a destroyed animator; erasing an
// absent one does nothing.
Animator::~Animator() { std::erase(live(), this); }

// The list spans scenes, hence the check. Sampling must not enable or disable animators, which
// would change the list during the loop.
void sample_poses(const Scene& scene) {
    for (Animator* a : live())
        if (a->object() && a->object()->scene() == &scene && a->clips) a->sample();
    sample_clip_players(scene);
}

}  // namespace eng
