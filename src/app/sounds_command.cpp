#include "app/sounds_command.h"

#include <filesystem>
#include <iostream>

#include "engine/audio/clip_stream.h"
#include "engine/audio/wav.h"
#include "scenes/clip_library.h"

int run_sounds(const Options& o) {
    std::error_code ec;
    std::filesystem::create_directories(o.sounds_dir, ec);
    if (ec) {
        std::cerr << "pawmont: cannot make " << o.sounds_dir << ": " << ec.message() << "\n";
        return 1;
    }
    int status = 0;
    for (const std::string& name : game_clip_names()) {
        const eng::Clip c = game_clip(name);
        const auto& samples = c->stream ? c->stream->wait() : c->samples;
        const std::string path = o.sounds_dir + "/" + name + ".wav";
        if (!eng::write_wav(path, samples, c->rate, c->channels)) {
            std::cerr << "pawmont: could not write " << path << "\n";
            status = 1;
        }
    }
    return status;
}
