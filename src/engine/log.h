// The plain debug log: one line per call, to stderr, with no levels.
#pragma once

#include <string>
#include <vector>

namespace eng {

void log(const std::string& line);
// Every line logged so far in this process (tests read it).
const std::vector<std::string>& log_lines();
void clear_log_lines();
// Headless tests and tools can silence stderr; lines are still kept.
void set_log_quiet(bool quiet);

}  // namespace eng
