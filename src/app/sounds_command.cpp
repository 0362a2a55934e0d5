/*
 * Exports the game's clips by name into one directory, creating it first. Each clip, then each of
 * its further takes, goes through the same lambda. A failed write is reported and turns the status
 * to 1, yet the remaining clips are still tried; only a directory that cannot be made ends the run
 * early.
 */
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
    auto write = [&](const eng::Clip& c, const std::string& name) {
        // A clip with a stream is written from what wait() returns, not from its own samples.
        const auto& samples = c->stream ? c->stream->wait() : c->samples;
        const std::string path = o.sounds_dir + "/" + name + ".wav";
        if (!eng::write_wav(path, samples, c->rate, c->channels)) {
            std::cerr << "pawmont: could not write " << path << "\n";
            status = 1;
        }
    };
    for (const std::string& name : game_clip_names()) {
        const eng::Clip c = game_clip(name);
        write(c, name);
        // The other takes of a call, "bark-2", "bark-3".
        for (size_t i = 1; i < c->variants.size(); ++i)
            write(c->variants[i], name + "-" + std::to_string(i + 1));
    }
    return status;
}
