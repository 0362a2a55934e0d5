#include "progress/bindings.h"

#include <cctype>
#include <set>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform/desktop_input.h"
#include "engine/settings.h"
#include "progress/keys.h"

namespace {

std::string stored_name(int a, bool pad) {
    return std::string(pad ? keys::BindPad : keys::BindKey) + kActions[a].id;
}

// A stored name the devices can give, or the default with a log line.
std::string read_one(int a, bool pad) {
    const std::string key = stored_name(a, pad);
    const std::string def = pad ? kActions[a].pad : kActions[a].key;
    if (!eng::settings().has(key)) return def;
    const std::string v = eng::settings().get_text(key);
    if (pad ? eng::known_pad_button(v) : eng::known_key(v)) return v;
    static std::set<std::string> told;  // read at every level start: say it once
    if (told.insert(key + "=" + v).second)
        eng::log("controls: \"" + key + "\" holds " + eng::log_quote(v) + ", which is no " +
                 (pad ? "gamepad button" : "key") + "; using \"" + def + "\"");
    return def;
}

// Two actions on one key leave one of them out of reach (every BindKey on
// "w": the pause panel opens and the dog never walks). The first action of
// the table keeps the key and the later ones go back to their defaults; where
// a default is itself taken by an earlier action's own choice, that earlier
// one goes back instead. The defaults never clash, so this ends.
void keep_apart(std::vector<Binding>& b, bool pad) {
    auto side = [&](int i) -> std::string& { return pad ? b[i].pad : b[i].key; };
    auto def = [&](int i) { return std::string(pad ? kActions[i].pad : kActions[i].key); };
    std::string said;
    for (bool again = true; again;) {
        again = false;
        for (int i = 0; i < kActionCount && !again; ++i)
            for (int j = i + 1; j < kActionCount && !again; ++j) {
                if (side(i) != side(j)) continue;
                const int back = side(j) != def(j) ? j : i, keeps = back == j ? i : j;
                said += std::string(said.empty() ? "" : ", ") + stored_name(back, pad) +
                        " uses \"" + def(back) + "\" (its \"" + side(back) + "\" is " +
                        kActions[keeps].id + "'s)";
                side(back) = def(back);
                again = true;
            }
    }
    static std::set<std::string> told;  // read at every level start: say it once
    if (!said.empty() && told.insert(said).second)
        eng::log("controls: one " + std::string(pad ? "button" : "key") +
                 " for two actions: " + said);
}

}  // namespace

std::vector<Binding> read_bindings() {
    std::vector<Binding> out;
    for (int a = 0; a < kActionCount; ++a) out.push_back({read_one(a, false), read_one(a, true)});
    keep_apart(out, false);
    keep_apart(out, true);
    return out;
}

int action_index(const std::string& id) {
    for (int a = 0; a < kActionCount; ++a)
        if (id == kActions[a].id) return a;
    return -1;
}

int rebind(int a, bool pad, const std::string& name) {
    const std::vector<Binding> now = read_bindings();
    auto side = [&](int i) -> const std::string& { return pad ? now[i].pad : now[i].key; };
    int clash = -1;
    for (int i = 0; i < kActionCount; ++i)
        if (i != a && side(i) == name) clash = i;
    // `now` was read before any write, so side(a) is still the old name. With the defaults,
    // binding Jump to "e" stores "space" for Grab and returns Grab's index, 6.
    if (clash >= 0) eng::settings().set_text(stored_name(clash, pad), side(a));
    eng::settings().set_text(stored_name(a, pad), name);
    return clash;
}

void reset_bindings() {
    for (int a = 0; a < kActionCount; ++a) {
        eng::settings().set_text(stored_name(a, false), kActions[a].key);
        eng::settings().set_text(stored_name(a, true), kActions[a].pad);
    }
}

void apply_bindings(eng::Input& in) {
    const std::vector<Binding> b = read_bindings();
    // Left, right, back, forward, as the input wants them; the arrows always walk.
    const int walk[4] = {action_index("WalkLeft"), action_index("WalkRight"),
                         action_index("WalkBack"), action_index("WalkForward")};
    const char* arrows[4] = {"left", "right", "down", "up"};
    // The ids looked up here must exist in kActions: action_index() gives -1 for an unknown one,
    // which would index outside `b`. The order of `walk` and `arrows` must match too, as both are
    // read with the same i.
    for (int i = 0; i < 4; ++i) in.walk_keys[i] = {b[walk[i]].key, b[walk[i]].pad, arrows[i]};
    const int turn[2] = {action_index("TurnLeft"), action_index("TurnRight")};
    for (int i = 0; i < 2; ++i) in.turn_keys[i] = {b[turn[i]].key, b[turn[i]].pad};
}

std::string shown_key(const std::string& name) {
    std::string s = name;
    bool start = true;
    for (char& c : s) {
        // The cast matters because toupper() is undefined for negative values, which a plain char
        // can hold.
        if (start) c = char(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return s;
}
