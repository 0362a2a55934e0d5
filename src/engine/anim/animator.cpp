#include "engine/anim/animator.h"

#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"

namespace eng {

Animator& Animator::add_state(const std::string& name, float length, bool loop, int layer) {
    if (layer < 0) layer = 0;
    while (int(layers.size()) <= layer)
        layers.push_back({layers.empty() ? "Base Layer" : "Layer " + std::to_string(layers.size()),
                          {},
                          0,
                          0,
                          0});
    layers[size_t(layer)].states.push_back({name, length, loop});
    return *this;
}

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

bool Animator::play(const std::string& name, int layer, float normalized_time) {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layer >= 0 && int(i) != layer) continue;
        const int s = find_state(layers[i], name);
        if (s < 0) continue;
        layers[i].current = s;
        layers[i].time = normalized_time;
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

void Animator::on_update() {
    const float dt = delta_time();
    for (AnimLayer& l : layers) {
        if (l.current < 0 || l.current >= int(l.states.size())) continue;
        const AnimState& s = l.states[size_t(l.current)];
        l.time += s.length > 0 ? dt / s.length : 1.0f;
        if (s.loop && l.time >= 1) l.time -= std::floor(l.time);
        if (!s.loop && l.time > 1) l.time = 1;
    }
}

}  // namespace eng
