/*
 * Turns the command line into an Options value, driven by two tables: kFlags for the options and
 * kForms for the commands. parse_options walks the arguments once, hands each option its value
 * through the table entry's setter and collects the other words; parse_command then finds the form
 * those words fit and lets it fill in the rest. A failure travels up as false or nothing, with the
 * reason in `error`. The usage text is put together from the same tables, so one new entry in
 * kForms is both read and shown.
 */
#include "app/cli.h"

#include <charconv>

namespace {

// Takes the whole string or nothing: "12x", "+5", " 5" and "" all fail, since from_chars skips no
// blanks and takes no plus sign. `out` may already be written when the range test fails, so use it
// only after true.
bool to_int(const std::string& s, long long lo, long long hi, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

// The range test also turns away what from_chars accepts by name: "nan" fails `out >= 0` and "inf"
// fails `out < 1e9`. Negative numbers are refused, which leaves the default of -1 in
// Options::seconds to mean that no limit was given.
bool to_double(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0 && out < 1e9;
}

// "1280x720", each side within what a window can reasonably be.
bool to_size(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    long long a = 0, b = 0;
    // "1280x720" splits at index 4 into "1280" and "720". "1280x720x2" leaves "720x2" for the
    // height, which to_int refuses.
    if (x == std::string::npos || !to_int(s.substr(0, x), 320, 7680, a) ||
        !to_int(s.substr(x + 1), 240, 4320, b))
        return false;
    // Set only once both sides have passed, so a refused size leaves the old width and height.
    w = int(a), h = int(b);
    return true;
}

// "--scene takes a build index from 0 to 3, not "9"", and false.
bool refuse(std::string& error, const char* flag, const char* takes, const std::string& v) {
    // The result is false in every case, so a setter can end in `return refuse(...)` or `ok ||
    // refuse(...)`.
    error = std::string(flag) + " takes " + takes + ", not \"" + v + "\"";
    return false;
}

// An option: its name, the value it takes (nullptr for none), the value's
// word in the usage, the usage line it shows on (0: none) and what it sets.
struct Flag {
    const char* name;
    // Also ends the message for a missing value: "--script needs a file".
    const char* needs;
    const char* shown;
    int line;
    bool (*set)(Options& o, const std::string& v, std::string& error);
};

const Flag kFlags[] = {
    {"--data-dir", "a directory", "DIR", 1,
     [](Options& o, const std::string& v, std::string& error) {
         // An empty name is refused because an empty data_dir stands for the default directory.
         if (v.empty()) error = "--data-dir needs a directory";
         o.data_dir = v;
         return !v.empty();
     }},
    {"--headless", nullptr, nullptr, 1,
     [](Options& o, const std::string&, std::string&) { return o.headless = true; }},
    {"--scene", "a build index", "N", 1,
     [](Options& o, const std::string& v, std::string& error) {
         long long n = 0;
         if (!to_int(v, 0, 3, n)) return refuse(error, "--scene", "a build index from 0 to 3", v);
         o.scene = int(n);
         return true;
     }},
    {"--seconds", "a number of seconds", "S", 1,
     [](Options& o, const std::string& v, std::string& error) {
         return to_double(v, o.seconds) || refuse(error, "--seconds", "a number of seconds", v);
     }},
    {"--seed", "a number", "N", 1,
     [](Options& o, const std::string& v, std::string& error) {
         long long n = 0;
         if (!to_int(v, 0, (1LL << 62), n)) return refuse(error, "--seed", "a whole number", v);
         o.seed = static_cast<unsigned long long>(n);
         return true;
     }},
    {"--autoplay", nullptr, nullptr, 2,
     [](Options& o, const std::string&, std::string&) { return o.autoplay = true; }},
    {"--script", "a file", "FILE", 2,
     [](Options& o, const std::string& v, std::string&) { return o.script = v, true; }},
    {"--clock", "a time such as 2026-12-31T23:50:00", "YYYY-MM-DDTHH:MM:SS", 2,
     [](Options& o, const std::string& v, std::string&) { return o.clock = v, true; }},
    {"--from-notification", "a notification id", "ID", 3,
     [](Options& o, const std::string& v, std::string& error) {
         long long n = 0;
         if (!to_int(v, 0, 2147483647, n))
             return refuse(error, "--from-notification", "a notification id", v);
         o.from_notification = int(n);
         return true;
     }},
    {"--verify", nullptr, nullptr, 0,
     [](Options& o, const std::string&, std::string&) { return o.verify = true; }},
    {"--replay", "a file", "FILE", 0,
     [](Options& o, const std::string& v, std::string&) { return o.replay = v, true; }},
    {"--screenshot", "a file", "FILE", 3,
     [](Options& o, const std::string& v, std::string&) { return o.screenshot = v, true; }},
    {"--size", "a size such as 1280x720", "WxH", 3,
     [](Options& o, const std::string& v, std::string& error) {
         return to_size(v, o.width, o.height) ||
                refuse(error, "--size", "WIDTHxHEIGHT from 320x240 to 7680x4320, such as 1280x720",
                       v);
     }},
};

// A command: its first word, its second (nullptr: any), the number of words
// it takes (at least that many with `more`), what it takes, its usage and
// what it sets from its words.
struct Form {
    const char* first;
    const char* second;
    size_t words;
    bool more;
    const char* takes;
    const char* usage;
    bool (*set)(Options& o, const std::vector<std::string>& w, std::string& error);
};

const Form kForms[] = {
    {"settings", "list", 2, false, "settings list takes nothing more",
     "settings list [--data-dir DIR]",
     [](Options& o, const std::vector<std::string>&, std::string&) {
         o.command = Options::Command::SettingsList;
         return true;
     }},
    {"settings", "set", 5, false,
     "settings set takes KEY int|float|text VALUE (a value with spaces goes in quotes)",
     "settings set KEY int|float|text VALUE [--data-dir DIR]",
     [](Options& o, const std::vector<std::string>& w, std::string& error) {
         o.command = Options::Command::SettingsSet;
         // parse_command has checked the number of words, so w[4] exists. Only the type is judged
         // here; whether VALUE fits it is found out in run_settings_set.
         o.key = w[2], o.type = w[3], o.value = w[4];
         if (o.type == "int" || o.type == "float" || o.type == "text") return true;
         error = "settings set takes the type int, float or text, not \"" + o.type + "\"";
         return false;
     }},
    {"scene", nullptr, 2, false, "scene takes one build index, from 0 to 3",
     "scene N [--data-dir DIR] [--size WxH]",
     [](Options& o, const std::vector<std::string>& w, std::string& error) {
         long long n = 0;
         if (!to_int(w[1], 0, 3, n))
             return refuse(error, "scene", "a build index from 0 to 3", w[1]);
         o.command = Options::Command::Scene;
         o.scene = int(n);
         return true;
     }},
    {"sounds", nullptr, 2, false, "sounds takes one directory", "sounds DIR",
     [](Options& o, const std::vector<std::string>& w, std::string&) {
         o.command = Options::Command::Sounds;
         o.sounds_dir = w[1];
         return true;
     }},
    {"check-level", nullptr, 2, true, "check-level takes one or more level or chapter files",
     "check-level FILE...",
     [](Options& o, const std::vector<std::string>& w, std::string&) {
         o.command = Options::Command::CheckLevel;
         // w[0] is the command itself. The form asks for at least two words, so one file or more
         // is left.
         o.files.assign(w.begin() + 1, w.end());
         return true;
     }},
};

std::string make_usage() {
    std::string u = "usage: pawmont";
    for (int line = 1; line <= 3; ++line) {
        // Fourteen spaces, the width of "usage: pawmont", put the options of later lines under
        // those of the first.
        if (line > 1) u += "\n              ";
        for (const Flag& f : kFlags)
            if (f.line == line)
                u += std::string(" [") + f.name + (f.shown ? std::string(" ") + f.shown : "") + "]";
    }
    u += "\n       pawmont --replay FILE [--headless] [--verify]";
    for (const Form& f : kForms) u += std::string("\n       pawmont ") + f.usage;
    return u + "\n       pawmont --help";
}

// Reads the words that are no option into a command, or nothing.
std::optional<Options> parse_command(Options o, const std::vector<std::string>& words,
                                     std::string& error) {
    // `words` must not be empty. `o` is the function's own copy, so a failure halfway leaves the
    // caller's options as they were.
    const Form* form = nullptr;
    // No two forms fit the same words: those that share a first word differ in their second.
    for (const Form& f : kForms)
        if (words[0] == f.first && (!f.second || (words.size() > 1 && words[1] == f.second)))
            form = &f;
    if (!form) {
        error = words[0] == "settings" ? "settings takes list, or set KEY int|float|text VALUE"
                                       : "unexpected \"" + words[0] + "\"";
        return std::nullopt;
    }
    // Name the first word too many, not the command it follows.
    if (words.size() < form->words || (words.size() > form->words && !form->more)) {
        // "scene 1 2" has three words for a form of two, so words[2] is named: unexpected "2",
        // followed by what scene takes.
        error = words.size() > form->words
                    ? "unexpected \"" + words[form->words] + "\": " + form->takes
                    : form->takes;
        return std::nullopt;
    }
    // The setters index `words` without a test of their own, so this has to follow the count
    // check.
    if (!form->set(o, words, error)) return std::nullopt;
    return o;
}

}  // namespace

// Filled before main runs. The tables it reads stand earlier in the same file and so are ready by
// then.
const std::string kUsage = make_usage();

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Looked for ahead of everything else, so "--scene 9 --help" shows the usage and not an error.
    for (const std::string& a : args) o.help = o.help || a == "--help" || a == "-h";
    if (o.help) return o;
    std::vector<std::string> words;
    // The value of `settings set KEY TYPE VALUE` may start with a minus sign.
    auto at_value = [&] {
        // With four words read, the next one is VALUE: in `settings set volume int -5` the "-5"
        // becomes a word instead of an unknown option. A name found in kFlags is still read as an
        // option there.
        return words.size() == 4 && words[0] == "settings" && words[1] == "set";
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Flag* flag = nullptr;
        for (const Flag& f : kFlags)
            if (a == f.name) flag = &f;
        // A lone "-" is one character long and counts as a word.
        if (!flag && a.size() > 1 && a[0] == '-' && !at_value()) {
            error = "unknown option " + a;
            return std::nullopt;
        }
        if (!flag) {
            words.push_back(a);
            continue;
        }
        if (flag->needs && i + 1 >= args.size()) {
            error = a + " needs " + flag->needs;
            return std::nullopt;
        }
        // ++i uses up the value, whatever it looks like, so the loop does not read it again. An
        // option given twice keeps its last value.
        if (!flag->set(o, flag->needs ? args[++i] : std::string(), error)) return std::nullopt;
    }
    // Tested after the loop, because --replay may follow --verify.
    if (o.verify && o.replay.empty()) {
        error = "--verify needs --replay FILE";
        return std::nullopt;
    }
    // Without words the command stays at its default, Play.
    if (words.empty()) return o;
    return parse_command(o, words, error);
}
