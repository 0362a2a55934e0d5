/*
 * Keeps logged lines in memory and echoes them to stderr unless quieted.
 */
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

}  // namespace eng
