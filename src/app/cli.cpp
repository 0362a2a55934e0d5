#include "app/cli.h"

#include <charconv>

const char* const kUsage =
    "usage: pawmont [--data-dir DIR] [--headless] [--scene N] [--seconds S] [--seed N]\n"
    "               [--autoplay] [--script FILE] [--clock YYYY-MM-DDTHH:MM:SS]\n"
    "               [--from-notification ID] [--screenshot FILE] [--size WxH]\n"
    "       pawmont --replay FILE [--headless] [--verify]\n"
    "       pawmont settings list [--data-dir DIR]\n"
    "       pawmont settings set KEY int|float|text VALUE [--data-dir DIR]\n"
    "       pawmont scene N [--data-dir DIR] [--size WxH]\n"
    "       pawmont sounds DIR\n"
    "       pawmont --help";

namespace {

bool to_int(const std::string& s, long long lo, long long hi, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

bool to_double(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0 && out < 1e9;
}

// "1280x720", each side within what a window can reasonably be.
bool to_size(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    long long a = 0, b = 0;
    if (x == std::string::npos || !to_int(s.substr(0, x), 320, 7680, a) ||
        !to_int(s.substr(x + 1), 240, 4320, b))
        return false;
    w = int(a), h = int(b);
    return true;
}

}  // namespace

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (const std::string& a : args) o.help = o.help || a == "--help" || a == "-h";
    if (o.help) return o;
    std::vector<std::string> words;
    // The value of `settings set KEY TYPE VALUE` may start with a minus sign.
    auto at_value = [&] {
        return words.size() == 4 && words[0] == "settings" && words[1] == "set";
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--data-dir") {
            const std::string* v = value("a directory");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a directory";
                return std::nullopt;
            }
            o.data_dir = *v;
        } else if (a == "--scene") {
            const std::string* v = value("a build index");
            if (!v) return std::nullopt;
            if (!to_int(*v, 0, 3, n)) {
                error = "--scene takes a build index from 0 to 3, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.scene = int(n);
        } else if (a == "--seconds") {
            const std::string* v = value("a number of seconds");
            if (!v) return std::nullopt;
            if (!to_double(*v, o.seconds)) {
                error = "--seconds takes a number of seconds, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            if (!to_int(*v, 0, (1LL << 62), n)) {
                error = "--seed takes a whole number, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--script") {
            const std::string* v = value("a file");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--clock") {
            const std::string* v = value("a time such as 2026-12-31T23:50:00");
            if (!v) return std::nullopt;
            o.clock = *v;
        } else if (a == "--from-notification") {
            const std::string* v = value("a notification id");
            if (!v) return std::nullopt;
            if (!to_int(*v, 0, 2147483647, n)) {
                error = "--from-notification takes a notification id, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.from_notification = int(n);
        } else if (a == "--verify") {
            o.verify = true;
        } else if (a == "--replay") {
            const std::string* v = value("a file");
            if (!v) return std::nullopt;
            o.replay = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--size") {
            const std::string* v = value("a size such as 1280x720");
            if (!v) return std::nullopt;
            if (!to_size(*v, o.width, o.height)) {
                error =
                    "--size takes WIDTHxHEIGHT from 320x240 to 7680x4320, such as 1280x720, "
                    "not \"" +
                    *v + "\"";
                return std::nullopt;
            }
        } else if (a.size() > 1 && a[0] == '-' && !at_value()) {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            words.push_back(a);
        }
    }
    if (o.verify && o.replay.empty()) {
        error = "--verify needs --replay FILE";
        return std::nullopt;
    }
    if (words.empty()) return o;
    // Each command with the number of words it takes and what they are.
    struct Form {
        const char* first;
        const char* second;  // nullptr: any
        size_t words;
        const char* takes;
    };
    static constexpr Form kForms[] = {
        {"settings", "list", 2, "settings list takes nothing more"},
        {"settings", "set", 5,
         "settings set takes KEY int|float|text VALUE (a value with spaces goes in quotes)"},
        {"scene", nullptr, 2, "scene takes one build index, from 0 to 3"},
        {"sounds", nullptr, 2, "sounds takes one directory"},
    };
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if (words[0] == f.first && (!f.second || (words.size() > 1 && words[1] == f.second)))
            form = &f;
    if (!form) {
        error = words[0] == "settings" ? "settings takes list, or set KEY int|float|text VALUE"
                                       : "unexpected \"" + words[0] + "\"";
        return std::nullopt;
    }
    // Name the first word too many, not the command it follows.
    if (words.size() != form->words) {
        error = words.size() > form->words
                    ? "unexpected \"" + words[form->words] + "\": " + form->takes
                    : form->takes;
        return std::nullopt;
    }
    if (words[0] == "settings" && words[1] == "list") {
        o.command = Options::Command::SettingsList;
        return o;
    }
    if (words[0] == "settings") {
        o.command = Options::Command::SettingsSet;
        o.key = words[2];
        o.type = words[3];
        o.value = words[4];
        if (o.type != "int" && o.type != "float" && o.type != "text") {
            error = "settings set takes the type int, float or text, not \"" + o.type + "\"";
            return std::nullopt;
        }
        return o;
    }
    if (words[0] == "sounds") {
        o.command = Options::Command::Sounds;
        o.sounds_dir = words[1];
        return o;
    }
    long long n = 0;
    if (!to_int(words[1], 0, 3, n)) {
        error = "scene takes a build index from 0 to 3, not \"" + words[1] + "\"";
        return std::nullopt;
    }
    o.command = Options::Command::Scene;
    o.scene = int(n);
    return o;
}
