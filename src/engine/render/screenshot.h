// Pictures of what the window shows. Anything (the script driver, the command
// line) may ask for one; the window writes it right after the next frame is
// drawn. Headless there is nothing to take: requests are logged and dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

void request_screenshot(const std::string& png_file);
// The window takes the waiting requests; the headless loop drops them.
std::vector<std::string> take_screenshot_requests();

// Writes RGBA pixels, first row at the top, as PNG. False (and a log line) on failure.
bool write_png(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng
