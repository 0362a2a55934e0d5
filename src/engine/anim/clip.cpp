/*
 * Reads a rig's JSON into a ClipSet and works out a channel's value at a given time. The helpers
 * throw on a malformed entry, and parse_clips catches around each single clip, state and rule, so
 * one bad entry does not cost the others. Links between entries, such as a rule's state, are left
 * for Animator::use_clips to check.
 */
#include "engine/anim/clip.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"

namespace eng {

using nlohmann::json;

// Keys add to the base and wave. Before the first key and after the last, that key's value holds.
// An amp of 30 with 4 cycles peaks at t = 1/16.
Vec3 Channel::at(float t) const {
    Vec3 v = base;
    if (amp != Vec3(0)) v += amp * std::sin(6.2831853f * (cycles * t + phase));
    if (keys.empty()) return v;
    if (t <= keys.front().x) return v + Vec3(keys.front().y, keys.front().z, keys.front().w);
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec4 &a = keys[i - 1], &b = keys[i];
        // Relies on keys in time order: the first key at or after t closes the span. Two keys at
        // the same time make a jump.
        if (t > b.x) continue;
        // With keys at 0.2 and 0.6, t = 0.3 gives 0.25, eased to about 0.16.
        float u = b.x > a.x ? (t - a.x) / (b.x - a.x) : 1.0f;
        u = u * u * (3 - 2 * u);  // ease in and out of every key
        return v + glm::mix(Vec3(a.y, a.z, a.w), Vec3(b.y, b.z, b.w), u);
    }
    return v + Vec3(keys.back().y, keys.back().z, keys.back().w);
}

// Points into the set, so it lasts only as long as the set does. Rig recognises a clip by this
// address; a copy would not be found.
const AnimClip* ClipSet::find(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

namespace {

Vec3 vec3(const json& j) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("wants [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// A track without "rot" or "pos" arrives here as null and gives an empty channel.
Channel channel(const json& j) {
    Channel c;
    if (j.is_null()) return c;
    if (j.contains("base")) c.base = vec3(j["base"]);
    if (j.contains("amp")) c.amp = vec3(j["amp"]);
    c.cycles = j.value("cycles", 1.0f);
    c.phase = j.value("phase", 0.0f);
    for (const json& k : j.value("keys", json::array())) {
        if (!k.is_array() || k.size() != 4) throw std::runtime_error("a key wants [t, x, y, z]");
        const Vec4 key(k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
        // Equal times pass; a step back would break the search in Channel::at.
        if (!c.keys.empty() && key.x < c.keys.back().x)
            throw std::runtime_error("keys must run forward in time");
        c.keys.push_back(key);
    }
    return c;
}

AnimClip clip(const std::string& name, const json& j) {
    AnimClip c;
    c.name = name;
    c.length = j.value("length", 1.0f);
    if (!(c.length > 0)) throw std::runtime_error("its length must be above 0");
    c.loop = j.value("loop", true);
    // A track without "part" throws and drops the whole clip, not just the track.
    for (const json& t : j.value("tracks", json::array()))
        c.tracks.push_back({t.at("part").get<std::string>(), channel(t.value("rot", json())),
                            channel(t.value("pos", json()))});
    if (j.contains("gait")) {
        const json& g = j["gait"];
        c.gait.duty = g.value("duty", 0.6f);
        c.gait.reach = g.value("reach", 1.0f);
        c.gait.lift = g.value("lift", 0.2f);
        c.gait.pace = g.value("pace", 0.0f);
        // Rig::sample divides by the duty and by 1 - duty, so neither may come near 0.
        if (!(c.gait.duty > 0.05f && c.gait.duty < 0.95f) || !(c.gait.reach > 0) ||
            !(c.gait.pace >= 0))
            throw std::runtime_error(
                "its gait needs a duty in (0.05, 0.95), a reach above 0 and a pace of 0 or more");
        for (auto& [leg, phase] : g.at("legs").items())
            c.gait.legs.push_back({leg, phase.get<float>()});
    }
    return c;
}

}  // namespace

std::shared_ptr<const ClipSet> parse_clips(const std::string& text, const std::string& file) {
    auto set = std::make_shared<ClipSet>();
    set->file = file;
    // Broken text gives a discarded value instead of an exception, which the object check below
    // then turns away.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        log("animation: " + file + " is not a JSON object; its models stand still");
        return set;
    }
    set->leg_units = j.value("unit", "") == "leg";
    if (const json parts = j.value("leg_parts", json::object()); parts.is_object())
        set->leg_parts = {parts.value("hip", ""), parts.value("knee", ""), parts.value("paw", "")};
    // Kept in a variable because items() refers to it throughout the loop.
    const json clips = j.value("clips", json::object());
    for (auto& [name, c] : clips.items()) {
        try {
            // The right side runs first, so a clip that throws leaves no empty entry under its
            // name.
            set->clips[name] = clip(name, c);
        } catch (const std::exception& e) {
            log("animation: clip \"" + name + "\" of " + file + " is left out: " + e.what());
        }
    }
    for (const auto& [name, c] : set->clips)
        if (!c.gait.empty() && set->leg_parts.empty()) {
            log("animation: " + file + " has gaits but no \"leg_parts\"; its feet are not planted");
            break;
        }
    for (const json& s : j.value("states", json::array())) {
        try {
            StateDef st;
            st.name = s.at("name").get<std::string>();
            st.clip = s.value("clip", st.name);
            // Animator::use_clips indexes its layers with this number, so it must not be negative.
            st.layer = std::max(0, s.value("layer", 0));
            st.blend = s.value("blend", "");
            // Pairs of clip and blend value stay in file order, which has to be rising for
            // Animator::sample_state.
            for (const json& m : s.value("clips", json::array()))
                st.mix.emplace_back(m.at(0).get<std::string>(), m.at(1).get<float>());
            // Added only once it is fully read, so a failure leaves no half-filled state.
            set->states.push_back(std::move(st));
        } catch (const std::exception& e) {
            log("animation: a state of " + file + " is left out: " + e.what());
        }
    }
    // File order is kept and decides priority; a rule without "when" always holds and hides later
    // ones on its layer.
    for (const json& r : j.value("rules", json::array())) {
        try {
            set->rules.push_back({std::max(0, r.value("layer", 0)), r.value("when", ""),
                                  r.at("state").get<std::string>(), r.value("is", -1)});
        } catch (const std::exception& e) {
            log("animation: a rule of " + file + " is left out: " + e.what());
        }
    }
    return set;
}

std::shared_ptr<const ClipSet> load_clips(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        log("animation: cannot read " + path + "; its models stand still");
        // This set is empty and its `file` is blank too.
        return std::make_shared<ClipSet>();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_clips(ss.str(), path);
}

}  // namespace eng
