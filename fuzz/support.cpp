#include "support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/clip_library.h"

namespace fs = std::filesystem;

namespace {

struct Copy {
    std::string dir;
    Copy() {
        // In memory where we can: rewriting a file on disk thousands of times a
        // second makes the file system flush it each time.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path();
        dir = (base / ("pawmont-fuzz-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir);
        fs::copy(PAWMONT_ASSETS_DIR, dir, fs::copy_options::recursive);
        ::setenv("PAWMONT_ASSETS", dir.c_str(), 1);
        eng::set_log_quiet(true);
        // The game's clips are made once a process, the first time a scene
        // needs them. Made here, they are not charged to the first input,
        // where they took seconds and read as a hang.
        for (const std::string& name : game_clip_names()) game_clip(name);
    }
    ~Copy() { fs::remove_all(dir); }
};

}  // namespace

const std::string& use_assets_copy() {
    static const Copy copy;
    return copy.dir;
}

void put_asset(const std::string& relative, const uint8_t* data, size_t size) {
    std::ofstream out(use_assets_copy() + "/" + relative, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void restore_asset(const std::string& relative) {
    fs::copy_file(fs::path(PAWMONT_ASSETS_DIR) / relative, fs::path(use_assets_copy()) / relative,
                  fs::copy_options::overwrite_existing);
}

void play_briefly(eng::Engine& e) {
    e.frame(1.0f / 60.0f);
    for (int i = 0; i < 5; ++i) e.frame(0.1f);
}

OneInput::OneInput() { use_assets_copy(); }
OneInput::~OneInput() { eng::clear_log_lines(); }
