/*
 * Picks the folder photos go to and writes a PNG there under a name made from the local time. The
 * environment is first copied into a map, so choosing the folder depends on that map and the
 * user-dirs file alone. Choosing only builds a path; the folder is made when a photo is saved.
 * Failures come back as an empty path with the reason in `why`.
 */
#include "scenes/photo_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/write_file.h"

namespace fs = std::filesystem;

Environment photo_environment() {
    Environment env;
    // A variable set to nothing is left out, so later steps treat it just like an unset one.
    for (const char* name : {"XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "HOME"})
        if (const char* v = std::getenv(name); v && *v) env[name] = v;
    return env;
}

std::string user_dirs_pictures(std::string_view text, const std::string& home) {
    std::string found;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string v = line.substr(start + key.size());
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
            v.pop_back();
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // The file's own form: "$HOME/Pictures" or an absolute path. Nothing
        // else in it is expanded.
        if (v == "$HOME" || v.rfind("$HOME/", 0) == 0) {
            if (home.empty()) continue;
            // Drops the five characters of "$HOME": with home "/home/ann", "$HOME/Pictures"
            // becomes "/home/ann/Pictures".
            v = home + v.substr(5);
        }
        // A relative or empty value is skipped without clearing `found`, so an earlier good line
        // still counts.
        if (v.empty() || v.front() != '/') continue;
        found = v;  // the last one set wins, as for a shell reading it
    }
    return found;
}

std::string photos_dir(const Environment& env, std::string& why) {
    const auto get = [&](const char* name) {
        const auto it = env.find(name);
        return it == env.end() ? std::string() : it->second;
    };
    const std::string home = get("HOME");
    std::string pictures = get("XDG_PICTURES_DIR");
    if (pictures.empty()) {
        const std::string config = !get("XDG_CONFIG_HOME").empty() ? get("XDG_CONFIG_HOME")
                                   : home.empty()                  ? std::string()
                                                                   : home + "/.config";
        if (!config.empty()) {
            // A file that cannot be opened yields empty text, hence no folder, and the choice
            // falls through to $HOME/Pictures.
            std::ifstream in(config + "/user-dirs.dirs");
            std::stringstream text;
            text << in.rdbuf();
            pictures = user_dirs_pictures(text.str(), home);
        }
    }
    if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
    if (pictures.empty()) {
        why = "there is no pictures folder ($XDG_PICTURES_DIR and $HOME are unset)";
        return "";
    }
    return pictures + "/Pawmont";
}

std::string save_photo(const std::string& dir, std::time_t taken, std::string_view png,
                       std::string& why) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Tests the outcome, not the creation, since a folder that already exists is fine too.
    if (!fs::is_directory(dir, ec)) {
        why = "cannot make the folder " + dir + (ec ? ": " + ec.message() : "");
        return "";
    }
    std::tm local{};
    localtime_r(&taken, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return eng::write_new_file(dir + "/Pawmont-" + stamp, ".png", png, why);
}
