/*
 * Turns a colour string from a data file into four floats from 0 to 1.
 */
#include "scenes/colour_field.h"

#include <cstdio>

eng::Vec4 get_colour(const DataReader& r, const nlohmann::json& j, const char* field,
                     eng::Vec4 def) {
    if (!j.contains(field)) return def;
    const std::string s = r.get_text(j, field, "");
    unsigned v = 0;
    int used = 0;
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        std::sscanf(s.c_str() + 1, "%x%n", &v, &used) != 1 || used != int(s.size() - 1))
        r.fail(field, "must be a colour such as \"#ff8800\" or \"#ff880080\"");
    // Six digits get an opaque alpha: #ff8800 becomes 0xff8800ff, so one set of shifts serves both
    // lengths.
    if (s.size() == 7) v = (v << 8) | 0xff;
    return {float((v >> 24) & 0xff) / 255, float((v >> 16) & 0xff) / 255,
            float((v >> 8) & 0xff) / 255, float(v & 0xff) / 255};
}
