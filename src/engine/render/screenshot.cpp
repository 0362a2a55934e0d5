/*
 * Hands picture requests to whichever function is installed at the time, and packs RGBA pixels
 * into PNG bytes in memory before they are written to disk in one piece.
 */
#include "engine/render/screenshot.h"

#include <stb_image_write.h>

#include "engine/log.h"
#include "engine/write_file.h"

namespace eng {

// Built on first use, so it is ready even for a call made while other statics are still being set
// up.
static ScreenshotTaker& taker() {
    static ScreenshotTaker t;
    return t;
}

void set_screenshot_taker(ScreenshotTaker t) { taker() = std::move(t); }

bool request_screenshot(const std::string& png_file) {
    if (!taker()) {
        log("screenshot " + png_file + ": a headless run draws nothing to take");
        return false;
    }
    return taker()(png_file);
}

std::string encode_png(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string png;
    // A 2 by 2 picture needs 16 bytes; extra bytes are ignored. Widening before multiplying keeps
    // large sizes from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return png;
    const auto add = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(add, &png, width, height, 4, rgba.data(), width * 4)) png.clear();
    return png;
}

bool write_png(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        log("screenshot " + file + ": no picture to write");
        return false;
    }
    std::string why;
    const std::string png = encode_png(width, height, rgba);
    // A failed encoding skips write_file, so `why` stays empty and the log line carries no reason.
    if (png.empty() || !write_file(file, png, why)) {
        log("screenshot " + file + ": cannot write the file" +
            (why.empty() ? "" : " (" + why + ")"));
        return false;
    }
    log("screenshot " + file);
    return true;
}

}  // namespace eng
