#include "engine/render/screenshot.h"

#include <stb_image_write.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

static std::vector<std::string>& pending() {
    static std::vector<std::string> files;
    return files;
}

void request_screenshot(const std::string& png_file) {
    if (Engine::current().headless) {
        log("screenshot " + png_file + ": a headless run draws nothing to take");
        return;
    }
    pending().push_back(png_file);
}

std::vector<std::string> take_screenshot_requests() {
    std::vector<std::string> out;
    out.swap(pending());
    return out;
}

bool write_png(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        log("screenshot " + file + ": no picture to write");
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log("screenshot " + file + ": cannot write the file");
        return false;
    }
    log("screenshot " + file);
    return true;
}

}  // namespace eng
