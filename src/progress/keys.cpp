/*
 * Forwards typed reads and writes to the engine's settings store; the only state kept here is the
 * list of bad values already logged.
 */
#include "progress/keys.h"

#include <set>

#include "engine/log.h"
#include "engine/settings.h"

namespace progress {

int read(const keys::IntKey& k) { return eng::settings().get_int(k.name, k.def); }
// The caller's default replaces the key's own: an absent Day reads as 1 without it and as 0 when 0
// is passed.
int read(const keys::IntKey& k, int def) { return eng::settings().get_int(k.name, def); }
float read(const keys::FloatKey& k) { return eng::settings().get_float(k.name, k.def); }
std::string read(const keys::TextKey& k) { return eng::settings().get_text(k.name); }
void write(const keys::IntKey& k, int v) { eng::settings().set_int(k.name, v); }
void write(const keys::FloatKey& k, float v) { eng::settings().set_float(k.name, v); }
void write(const keys::TextKey& k, const std::string& v) { eng::settings().set_text(k.name, v); }
bool stored(const keys::TextKey& k) { return eng::settings().has(k.name); }

}  // namespace progress

int progress::read_within(const keys::IntKey& k, int lo, int hi) {
    const int v = read(k);
    if (v >= lo && v <= hi) return v;
    // Holds key name and value together, so a different bad value under the same key is logged as
    // well.
    static std::set<std::pair<std::string, int>> told;  // read every frame: say it once
    if (told.insert({k.name, v}).second)
        eng::log(std::string("settings: \"") + k.name + "\" holds " + std::to_string(v) +
                 " where " + std::to_string(lo) + " to " + std::to_string(hi) + " is kept; using " +
                 std::to_string(k.def));
    return k.def;
}
