#include "engine/log.h"

#include <cstdio>

namespace eng {

static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
static bool quiet = false;

void log(const std::string& line) {
    // Caps the memory used: once 100000 lines are held, further ones go only to stderr.
    if (lines().size() < 100000) lines().push_back(line);
    if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
}

const std::vector<std::string>& log_lines() { return lines(); }
void clear_log_lines() { lines().clear(); }
void set_log_quiet(bool q) { quiet = q; }

namespace {

// Length of the valid UTF-8 sequence at the start of `s`, 0 when there is none:
// no overlong forms, no surrogates, nothing past U+10FFFF.
size_t utf8_length(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    if (n == 0 || s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}

void hex_byte(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
}

// Appends `s`, bad bytes escaped, and control characters too when asked;
// stops before `most` bytes of output would be passed. Returns the bytes read.
size_t escape_into(std::string& out, std::string_view s, bool controls, size_t most) {
    size_t at = 0;
    while (at < s.size()) {
        const size_t n = utf8_length(s.substr(at));
        const unsigned char c = static_cast<unsigned char>(s[at]);
        std::string piece;
        if (n == 0)
            hex_byte(piece, c);
        else if (controls && c == '\n')
            piece = "\\n";
        else if (controls && c == '\t')
            piece = "\\t";
        else if (controls && (c < 0x20 || c == 0x7F))
            hex_byte(piece, c);
        else
            piece = s.substr(at, n);
        if (out.size() + piece.size() > most) break;
        out += piece;
        at += n == 0 ? 1 : n;
    }
    return at;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    escape_into(out, text, false, std::string::npos);
    return out;
}

namespace {
// The text cut at `most`, escaped into `out` between `open` and `close`, then
// how long it really was when it was cut.
std::string cut_text(std::string_view text, size_t most, const char* open, const char* close) {
    std::string out = open;
    const size_t used = escape_into(out, text, true, most + 1);
    out += close;
    if (used < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}
}  // namespace

std::string printable(std::string_view text, size_t most) { return cut_text(text, most, "", ""); }

std::string log_quote(std::string_view text, size_t most) {
    return cut_text(text, most, "\"", "\"");
}

}  // namespace eng
