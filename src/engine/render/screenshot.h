// Pictures of what the window shows. Anything (the script driver, the command
// line) may ask for one; the window draws the game as it stands at that
// moment and writes it. Headless there is nothing to take: requests are
// logged and dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Takes the picture now; false (and a log line) when it cannot.
bool request_screenshot(const std::string& png_file);

// The window installs what takes pictures while it is open (null removes it).
using ScreenshotTaker = std::function<bool(const std::string& png_file)>;
void set_screenshot_taker(ScreenshotTaker taker);

// Writes RGBA pixels, first row at the top, as PNG. False (and a log line) on failure.
bool write_png(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);
// The same pixels as the bytes of a PNG file; empty when there is no picture.
std::string encode_png(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng
