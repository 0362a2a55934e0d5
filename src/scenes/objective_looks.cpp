/*
 * Turns an objective's label into what its row shows, by splitting it at the last blank and
 * looking the front part up in a fixed table. An unknown label passes through unchanged, with no
 * look and not met.
 */
#include "scenes/objective_looks.h"

#include <charconv>

namespace {

// Food reds, greens and oranges, toy colours for the rest.
const ObjectiveLook kLooks[] = {
    {"Plant ", "Plant", "\uf06c", {0.45f, 0.9f, 0.4f, 1}},
    {"GiftBox ", "Gift Box", "\uf06b", {1.0f, 0.45f, 0.5f, 1}},
    {"Pumpkin ", "Pumpkin", "\uf111", {1.0f, 0.6f, 0.15f, 1}},
    {"WaterMelon ", "Watermelon", "\uf111", {0.3f, 0.8f, 0.35f, 1}},
    {"Barrel ", "Barrel", "\uf1c0", {0.8f, 0.55f, 0.3f, 1}},
    {"Vassel ", "Vessel", "\uf0c3", {0.55f, 0.8f, 1.0f, 1}},
    {"WoodenBox ", "Wooden Box", "\uf187", {0.85f, 0.65f, 0.4f, 1}},
    {"RubikCube ", "Rubik's Cube", "\uf1b2", {1.0f, 0.85f, 0.2f, 1}},
    {"Helicopter ", "Helicopter", "\uf072", {0.5f, 0.75f, 1.0f, 1}},
    {"DeerToy ", "Deer Toy", "\uf1b0", {0.85f, 0.6f, 0.4f, 1}},
    {"Crsytal ", "Crystal", "\uf219", {0.6f, 0.9f, 1.0f, 1}},
    {"Crystal ", "Crystal", "\uf219", {0.6f, 0.9f, 1.0f, 1}},
};

// True only if the whole of s is one number that fits an int; "", "2x" and "+2" all fail.
bool number(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// The match is exact, closing blank included. The pointer is into the static table, so it stays
// valid and mustn't be freed.
const ObjectiveLook* objective_look(std::string_view prefix) {
    for (const ObjectiveLook& l : kLooks)
        if (l.prefix == prefix) return &l;
    return nullptr;
}

// "GiftBox 2/5" splits into "GiftBox " and "2/5", giving "Gift Box 2/5", not met as 2 < 5. A count
// without a slash is shown but never met.
ObjectiveView objective_view(std::string_view label) {
    ObjectiveView v;
    v.text = label;
    const size_t blank = label.rfind(' ');
    if (blank == std::string_view::npos) return v;
    v.look = objective_look(label.substr(0, blank + 1));
    if (!v.look) return v;
    const std::string_view count = label.substr(blank + 1);
    v.text = std::string(v.look->name) + " " + std::string(count);
    const size_t slash = count.find('/');
    int have = 0, want = 0;
    if (slash != std::string_view::npos && number(count.substr(0, slash), have) &&
        number(count.substr(slash + 1), want))
        v.met = want > 0 && have >= want;
    return v;
}
