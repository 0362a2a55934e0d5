// Writing a whole file so that it is never left half written.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// Replaces `path` with `bytes`: written to a new file beside it ("PATH.PID-N.part"), flushed to
// the disk and checked, then renamed over it. A reader sees the old file or
// the new one, never a part; when any step fails (a full disk, say) the old
// file is as it was, nothing is left beside it, and the result is false with
// `why` set to the reason.
bool write_file(const std::string& path, std::string_view bytes, std::string& why);

// Writes `bytes` to a file that did not exist: STEM + EXT, or STEM-2 + EXT,
// STEM-3 + EXT, ... when that name is taken. Each name is claimed with an
// exclusive create, so nothing is ever written over, even by another program
// racing for the same name. Returns the path written, or empty with `why` set
// (a half-written file is removed).
std::string write_new_file(const std::string& stem, const std::string& ext, std::string_view bytes,
                           std::string& why);

}  // namespace eng
