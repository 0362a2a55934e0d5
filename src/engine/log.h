// The plain debug log: one line per call, to stderr, with no levels.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

void log(const std::string& line);
// Every line logged so far in this process (tests read it).
const std::vector<std::string>& log_lines();
void clear_log_lines();
// Headless tests and tools can silence stderr; lines are still kept.
void set_log_quiet(bool quiet);

// Text as given, but each byte that is not part of valid UTF-8 written as
// "\xFF": safe to print, to put in JSON, and still shows what is stored.
std::string printable(std::string_view text);
// The same for a message, kept to one line: control characters escaped too,
// and past `most` bytes cut, with how long it really is.
std::string printable(std::string_view text, size_t most);
// Stored or outside text for a log line: in double quotes, printable, with
// line breaks and other control characters escaped so that it stays one line,
// and past `most` bytes cut, with how long it really is.
std::string log_quote(std::string_view text, size_t most = 200);

}  // namespace eng
