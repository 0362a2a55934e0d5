#include "menu/number_format.h"

std::string format_n0(int value) {
    // Through long long, so the lowest int has a magnitude to print too.
    const long long v = value;
    std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}
