/*
 * Turns a recorded run into the bytes of a replay file and back, and compares a recorded result
 * with a replayed one. encode_replay writes a plain header line followed by zlib-packed JSON;
 * decode_replay reads the header, then unpacks, parses and rebuilds the parts. Writers and readers
 * come in pairs, such as start_json and start_of, which must agree on keys and on the order inside
 * lists. The readers check sizes and ranges as they go and throw Damaged, which decode_replay
 * turns into an error text. Replay::add_frame builds the runs of equal frames that keep a
 * recording short.
 */
#include "app/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"
#include "progress/stars.h"
#include "scenes/scenes.h"

// format_of compares this text exactly, so a recording plays only in the version that made it.
const char* const kReplayVersion = PAWMONT_VERSION;

namespace {

using nlohmann::json;

// The first line of every recording: the name, the format, the game's version.
constexpr const char* kName = "pawmont-replay ";
// Format 1 kept each run's frame time in its run of inputs; 2 keeps the
// times in runs of their own, in steps; 3 also keeps stored values that JSON
// has no plain form for (below), and its results always hold the levels'
// best scores and stars. All are read; 3 is written.
constexpr int kFormat = 3;
constexpr int kMaxFrameSteps = 960;
// frame_time bounds whole steps by kMaxFrameSteps and seconds by kMaxFrameTime; this makes sure
// that a time given in steps keeps within the limit in seconds too.
static_assert(kMaxFrameSteps * kFrameTimeStep <= kMaxFrameTime);

// Thrown by check, also from inside the JSON parser, and caught in decode_replay together with the
// library's own exceptions. The readers therefore need no error returns, but must be called under
// that try block.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void check(bool ok, const char* what) {
    if (!ok) throw Damaged(what);
}

// A whole number of type T; never a conversion out of range.
template <class T>
T whole(const json& j) {
    // 3.0 fails here as well: the parser keeps it as a float although its value is whole.
    check(j.is_number_integer(), "a count is not a whole number");
    using L = std::numeric_limits<T>;
    // The parser keeps numbers without a minus sign as unsigned, so one above the int64 range
    // still arrives intact. For T = int, 3000000000 is more than 2147483647 and is refused.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        check(u <= uint64_t(L::max()), "a count is out of range");
        return T(u);
    }
    const int64_t v = j.get<int64_t>();
    // For an unsigned T the minimum is 0, so -1 is refused. Comparing as uint64_t keeps the
    // maximum of a 64-bit unsigned T from turning negative.
    check(v >= int64_t(L::min()) && (v < 0 || uint64_t(v) <= uint64_t(L::max())),
          "a count is out of range");
    return T(v);
}

// JSON text is UTF-8, but a stored text or key may hold any bytes. Such text
// is kept as one character a byte (U+0000 to U+00FF), which reads back to
// the very bytes; UTF-8 text is kept as it is. (eng::printable leaves valid
// UTF-8 alone and nothing else.)
bool is_utf8(const std::string& text) { return eng::printable(text) == text; }

std::string bytes_as_text(const std::string& bytes) {
    std::string out;
    for (const unsigned char b : bytes) {
        if (b < 0x80) {
            out += char(b);
        } else {
            // Byte 0xFF becomes two: 0xC0 | 3 is 0xC3 and 0x80 | 0x3F is 0xBF, the UTF-8 form of
            // U+00FF.
            out += char(0xC0 | (b >> 6));
            out += char(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string text_as_bytes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        // U+0080 to U+00FF start with 0xC2 or 0xC3 in UTF-8, so any other lead byte did not come
        // from bytes_as_text. The length test covers the second byte, read on the next line.
        check((c == 0xC2 || c == 0xC3) && i + 1 < text.size(), "a stored text's bytes are damaged");
        // 0xC3 0xBF gives (3 << 6) | 0x3F, which is 0xFF again. ++i steps over the second byte.
        out += char(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
    }
    return out;
}

// A float that is no number is kept by name: JSON has no form for it.
json float_json(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return f;
}

float float_of(const json& j) {
    if (!j.is_string()) return j.get<float>();
    // Only the three names that float_json writes are taken; any other string is damage.
    const std::string name = j.get<std::string>();
    if (name == "nan") return std::numeric_limits<float>::quiet_NaN();
    check(name == "inf" || name == "-inf", "a stored float is not a number");
    return name == "inf" ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
}

json value_json(const eng::SettingValue& v) {
    // The key carries the type: the int 5 becomes {"i":5}, a float goes under "f", UTF-8 text
    // under "s" and other text under "b". value_of tells them apart by these keys alone.
    switch (v.type) {
        case eng::SettingValue::Type::Int:
            return {{"i", v.i}};
        case eng::SettingValue::Type::Float:
            return {{"f", float_json(v.f)}};
        case eng::SettingValue::Type::Text:
            if (!is_utf8(v.s)) return {{"b", bytes_as_text(v.s)}};
            return {{"s", v.s}};
    }
    return {};
}

eng::SettingValue value_of(const json& j) {
    if (j.contains("i")) return {eng::SettingValue::Type::Int, whole<int32_t>(j.at("i")), 0, {}};
    if (j.contains("f")) return {eng::SettingValue::Type::Float, 0, float_of(j.at("f")), {}};
    if (j.contains("b"))
        return {eng::SettingValue::Type::Text, 0, 0, text_as_bytes(j.at("b").get<std::string>())};
    // An object with none of the four keys ends here, where at("s") throws.
    return {eng::SettingValue::Type::Text, 0, 0, j.at("s").get<std::string>()};
}

bool same(const eng::SettingValue& a, const eng::SettingValue& b) {
    // NaN is not equal to itself, so without the second test a stored NaN would differ from its
    // own replay.
    return a.type == b.type && a.i == b.i && a.s == b.s &&
           (a.f == b.f || (std::isnan(a.f) && std::isnan(b.f)));
}

// Keys that are not UTF-8 go in a second object, one character a byte, so
// that none of them can meet a key of the first.
void put_store(json& into, const char* name, const eng::SettingValues& m) {
    json plain = json::object(), bytes = json::object();
    for (auto& [k, v] : m) (is_utf8(k) ? plain[k] : bytes[bytes_as_text(k)]) = value_json(v);
    into[name] = std::move(plain);
    // For "store" the second object is named "store_bytes". It is left out when empty, and
    // store_of takes its absence to mean that there are no such keys.
    if (!bytes.empty()) into[std::string(name) + "_bytes"] = std::move(bytes);
}

eng::SettingValues store_of(const json& j, const char* name) {
    eng::SettingValues m;
    // at() throws when the main object is missing; only the one for byte keys may be absent.
    for (auto& [k, v] : j.at(name).items()) m[k] = value_of(v);
    if (const auto it = j.find(std::string(name) + "_bytes"); it != j.end())
        for (auto& [k, v] : it->items()) m[text_as_bytes(k)] = value_of(v);
    return m;
}

json vec_json(eng::Vec2 v) { return {v.x, v.y}; }

float finite(const json& j) {
    const float f = j.get<float>();
    // Keeps a number that overflowed to infinity out of the positions, times and axes built from
    // it.
    check(std::isfinite(f), "a number is not finite");
    return f;
}

float frame_time(const json& j) {
    // The JSON type chooses the unit: 2 means two steps, while 2.0 means two seconds.
    if (j.is_number_integer()) {
        const long long steps = whole<long long>(j);
        check(steps >= 0 && steps <= kMaxFrameSteps, "a frame time is out of range");
        return float(steps) * kFrameTimeStep;
    }
    const float dt = finite(j);
    check(dt >= 0 && dt <= kMaxFrameTime, "a frame time is out of range");
    return dt;
}

// A frame time on the steps as its number of steps, any other in seconds.
json frame_time_json(float dt) {
    const long long steps = std::lround(dt / kFrameTimeStep);
    // Compares exactly with the product that frame_time computes, so steps are written only when
    // the reader gets the very same float back. Anything else would make a replay drift from its
    // recording.
    if (float(steps) * kFrameTimeStep == dt) return steps;
    return dt;
}

template <class Names>
Names names_of(const json& j, size_t most, const char* what) {
    // The size is tested before the conversion, so an oversized list is never copied.
    check(j.is_array() && j.size() <= most, what);
    return j.get<Names>();
}

// Each entry holds what changed since the run before it, its clicks and how
// many frames the run lasts when more than one.
json inputs_json(const std::vector<InputRun>& runs) {
    json out = json::array();
    // Starts as a default state, as `cur` does in inputs_of. The two must begin alike, since the
    // first entry holds only what differs from it.
    ReplayInput prev;
    for (const InputRun& r : runs) {
        const eng::Input::State& s = r.what.input;
        json e = json::object();
        // A changed list is written whole: letting go of the last key gives "held":[]. Leaving the
        // key out would mean that the same keys are still held.
        if (s.held != prev.input.held) e["held"] = s.held;
        if (s.down != prev.input.down) e["down"] = s.down;
        if (s.taps != prev.input.taps) e["taps"] = s.taps;
        if (s.axes != prev.input.axes) e["axes"] = s.axes;
        if (s.mouse != prev.input.mouse) e["mouse"] = s.mouse;
        if (r.what.sticks != prev.sticks) {
            e["sticks"] = json::array();
            for (eng::Vec2 v : r.what.sticks) e["sticks"].push_back(vec_json(v));
        }
        // Not compared with the run before: clicks belong to their own run and do not carry over.
        if (!r.clicks.empty()) e["clicks"] = r.clicks;
        // Left out for a single frame, as the reader takes 1 by default. A run of thirty frames
        // with nothing changed is just {"n":30}.
        if (r.frames != 1) e["n"] = r.frames;
        out.push_back(std::move(e));
        prev = r.what;
    }
    return out;
}

// Counts frames against the bound as runs are read.
struct FrameCount {
    long long total = 0;
    long long add(const json& n) {
        const long long k = whole<long long>(n);
        // Subtracting the total from the limit, instead of adding k to the total, cannot overflow
        // however large k is. Zero and negative counts are refused too.
        check(k >= 1 && k <= kMaxReplayFrames - total,
              "its frames are out of range (at most four hours)");
        total += k;
        return k;
    }
};

void add_time(std::vector<TimeRun>& times, float dt, long long frames) {
    // Exact equality, so two times join only when a replay would use the same float for both. The
    // recorder and the readers share this, so a decoded list has no equal neighbours either.
    if (!times.empty() && times.back().dt == dt)
        times.back().frames += frames;
    else
        times.push_back({dt, frames});
}

// Format 1 also carries each run's frame time, as "dt" in seconds.
std::vector<InputRun> inputs_of(const json& j, int format, std::vector<TimeRun>& times) {
    check(j.is_array(), "its frames are not a list");
    std::vector<InputRun> out;
    ReplayInput cur;
    // Stands in format 1 until an entry names a "dt"; each later entry without one keeps the last
    // time given.
    float dt = 1.0f / 60.0f;
    FrameCount count;
    for (const json& e : j) {
        // `s` refers into `cur`, which outlives the loop's rounds, so a key missing from an entry
        // leaves the value of the run before. Each contains() test has to stay in front of its
        // e[...]: on a const json, [] must not be given a missing key.
        eng::Input::State& s = cur.input;
        if (e.contains("held"))
            s.held =
                names_of<eng::Input::Names>(e["held"], kMaxReplayKeys, "too many keys in a frame");
        if (e.contains("down"))
            s.down =
                names_of<eng::Input::Names>(e["down"], kMaxReplayKeys, "too many keys in a frame");
        if (e.contains("taps"))
            s.taps =
                names_of<eng::Input::Names>(e["taps"], kMaxReplayKeys, "too many keys in a frame");
        if (e.contains("axes")) {
            check(e["axes"].is_object() && e["axes"].size() <= kMaxReplaySticks,
                  "too many axes in a frame");
            // The entry holds the complete new set of axes, so the old one goes first; otherwise
            // an axis that was dropped would live on.
            s.axes.clear();
            for (auto& [k, v] : e["axes"].items()) s.axes[k] = finite(v);
        }
        if (e.contains("mouse")) {
            const json& mouse = e["mouse"];
            check(mouse.is_array() && mouse.size() <= kMaxReplaySticks,
                  "too many mouse buttons in a frame");
            s.mouse.clear();
            for (const json& b : mouse) s.mouse.insert(whole<int>(b));
        }
        if (e.contains("sticks")) {
            const json& sticks = e["sticks"];
            check(sticks.is_array() && sticks.size() <= kMaxReplaySticks,
                  "too many joysticks in a frame");
            cur.sticks.clear();
            for (const json& v : sticks) cur.sticks.push_back({finite(v.at(0)), finite(v.at(1))});
        }
        // Copies the state reached so far and starts without clicks. e.value throws when the entry
        // is not an object, which decode_replay reports as damage.
        InputRun run{cur, {}, count.add(e.value("n", json(1)))};
        if (e.contains("clicks"))
            run.clicks = names_of<std::vector<std::string>>(e["clicks"], kMaxReplayClicks,
                                                            "too many clicks before a frame");
        // Later formats ignore a "dt" here and get their times from times_of.
        if (format == 1) {
            if (e.contains("dt")) dt = frame_time(e["dt"]);
            add_time(times, dt, run.frames);
        }
        out.push_back(std::move(run));
    }
    return out;
}

// Each entry is one frame's time, or [time, frames] for a run.
json times_json(const std::vector<TimeRun>& times) {
    json out = json::array();
    // One frame of 16 steps is written as 16, three of them as [16,3]. The two forms differ by
    // JSON type, which is how times_of tells them apart.
    for (const TimeRun& t : times)
        out.push_back(t.frames == 1 ? frame_time_json(t.dt)
                                    : json{frame_time_json(t.dt), t.frames});
    return out;
}

std::vector<TimeRun> times_of(const json& j) {
    check(j.is_array(), "its frame times are not a list");
    std::vector<TimeRun> out;
    // The times have a count of their own, bounded like the inputs'; decode_replay later compares
    // the two totals.
    FrameCount count;
    for (const json& e : j) {
        if (e.is_array())
            add_time(out, frame_time(e.at(0)), count.add(e.at(1)));
        else
            add_time(out, frame_time(e), count.add(json(1)));
    }
    return out;
}

json result_json(const ReplayResult& r) {
    // before_level_records is not written: decode_replay works it out from the format and the
    // stored keys.
    json j = {{"events", r.events},
              {"score", r.score},
              {"coins", r.coins},
              {"dog", {r.dog.x, r.dog.y, r.dog.z}},
              {"frames", r.frames}};
    put_store(j, "store", r.store);
    return j;
}

ReplayResult result_of(const json& j) {
    ReplayResult r;
    r.events = j.at("events").get<std::vector<std::string>>();
    r.score = whole<int>(j.at("score"));
    r.coins = whole<int>(j.at("coins"));
    r.store = store_of(j, "store");
    const json& d = j.at("dog");
    r.dog = {finite(d.at(0)), finite(d.at(1)), finite(d.at(2))};
    r.frames = whole<long long>(j.at("frames"));
    return r;
}

// Ad loads and videos run for seconds; anything past a day is no recording's.
float seconds_of(const json& j) {
    const float f = finite(j);
    // The lower bound lets -1 through, so a time in the ads' state may be negative down to there.
    check(f >= -1 && f <= 86400, "an ad's time is out of range");
    return f;
}

// More ad units or banners than the game names.
constexpr size_t kMaxAdUnits = 64;

const json& units(const json& j) {
    // Gives back the very object it was handed, so the loops can check and walk it in one
    // expression. The reference is good as long as the parsed document lives.
    check(j.is_object() && j.size() <= kMaxAdUnits, "too many ad units");
    return j;
}

json ads_json(const eng::AdsState& a) {
    json banners = json::object();
    for (auto& [placement, b] : a.banners)
        banners[placement] = {{"unit", b.unit},          {"width", b.size.width},
                              {"height", b.size.height}, {"smart", b.size.smart},
                              {"pos", int(b.pos)},       {"visible", b.visible}};
    // "rewarded" is a bare list: its five values must keep the order that ads_of reads with
    // r.at(0) to r.at(4).
    return {
        {"loading", a.interstitial_loading},
        {"ready", a.interstitial_ready},
        {"pending", a.pending_show},
        {"to_show", a.interstitials_to_paint},
        {"open", a.interstitial_open},
        {"rewarded",
         {a.rewarded_unit, a.rewarded_left, a.rewarded_ready, a.showing_rewarded, a.video_left}},
        {"banners", std::move(banners)}};
}

eng::AdsState ads_of(const json& j) {
    eng::AdsState a;
    // Serves both "ready" and "pending", which hold one flag for each unit.
    auto flags = [](const json& m) {
        std::map<std::string, bool> out;
        for (auto& [unit, v] : units(m).items()) out[unit] = v.get<bool>();
        return out;
    };
    for (auto& [unit, v] : units(j.at("loading")).items())
        a.interstitial_loading[unit] = seconds_of(v);
    a.interstitial_ready = flags(j.at("ready"));
    a.pending_show = flags(j.at("pending"));
    a.interstitials_to_paint = whole<int>(j.at("to_show"));
    check(a.interstitials_to_paint >= 0 && a.interstitials_to_paint <= 1000,
          "an ad count is out of range");
    a.interstitial_open = j.at("open").get<bool>();
    const json& r = j.at("rewarded");
    a.rewarded_unit = r.at(0).get<std::string>();
    a.rewarded_left = seconds_of(r.at(1));
    a.rewarded_ready = r.at(2).get<bool>();
    a.showing_rewarded = r.at(3).get<bool>();
    a.video_left = seconds_of(r.at(4));
    for (auto& [placement, b] : units(j.at("banners")).items()) {
        const int pos = whole<int>(b.at("pos"));
        // Checked before the number is cast to the enum. A position with a value above Center
        // would be refused, so this bound has to move if one is added there.
        check(pos >= 0 && pos <= int(eng::BannerPosition::Center), "a banner's place is unknown");
        a.banners[placement] = {
            b.at("unit").get<std::string>(),
            {whole<int>(b.at("width")), whole<int>(b.at("height")), b.at("smart").get<bool>()},
            eng::BannerPosition(pos),
            b.at("visible").get<bool>()};
    }
    return a;
}

json start_json(const ReplayStart& s) {
    // "time" and "combo" are lists read by position: start_of takes time's values from t.at(0) to
    // t.at(6). A value put in the middle would shift all those after it.
    json j = {{"seed", s.seed},
              {"scene", s.scene},
              {"chapter", s.chapter},
              {"level", s.level},
              {"dog", s.dog},
              {"random", s.random},
              {"time",
               {s.time.delta, s.time.unscaled_delta, s.time.scale, s.time.fixed_delta, s.time.time,
                s.time.real_time, s.time.frame}},
              {"fixed_accumulator", s.fixed_accumulator},
              {"clock_ms", s.clock_ms},
              {"combo", {s.run.combo_name, s.run.combo_count}},
              {"boosted", s.run.boosted},
              {"tongue", s.run.tongue},
              {"timer", s.run.timer}};
    put_store(j, "store", s.store);
    // Left out when the start holds no ads state; start_of then leaves s.ads empty as well.
    if (s.ads) j["ads"] = ads_json(*s.ads);
    return j;
}

double finite_double(const json& j) {
    // Read as a double because the running times and the accumulator would lose digits as a float.
    const double d = j.get<double>();
    check(std::isfinite(d), "a number is not finite");
    return d;
}

// The wall clock's range: from 1970 to 2200, well inside what it can hold.
constexpr long long kLastClockMs = 7258118400000LL;

ReplayStart start_of(const json& j) {
    ReplayStart s;
    s.seed = whole<unsigned long long>(j.at("seed"));
    s.scene = whole<int>(j.at("scene"));
    check(is_level_scene(s.scene), "the scene is not a level scene");
    s.chapter = whole<int>(j.at("chapter"));
    s.level = whole<int>(j.at("level"));
    s.dog = whole<int>(j.at("dog"));
    s.random = j.at("random").get<std::string>();
    const json& t = j.at("time");
    s.time = {finite(t.at(0)),         finite(t.at(1)),        finite(t.at(2)),
              finite(t.at(3)),         finite_double(t.at(4)), finite_double(t.at(5)),
              whole<uint64_t>(t.at(6))};
    // A fixed step of zero or less is refused, and so is one longer than the longest frame.
    check(s.time.fixed_delta > 0 && s.time.fixed_delta <= kMaxFrameTime,
          "the fixed step is out of range");
    s.fixed_accumulator = finite_double(j.at("fixed_accumulator"));
    s.clock_ms = whole<long long>(j.at("clock_ms"));
    check(s.clock_ms >= 0 && s.clock_ms <= kLastClockMs,
          "its wall clock is out of range (1970 to 2200)");
    s.store = store_of(j, "store");
    s.run.combo_name = j.at("combo").at(0).get<std::string>();
    s.run.combo_count = whole<int>(j.at("combo").at(1));
    s.run.boosted = j.at("boosted").get<bool>();
    s.run.tongue = j.at("tongue").get<bool>();
    s.run.timer = finite(j.at("timer"));
    if (j.contains("ads")) s.ads = ads_of(j.at("ads"));
    return s;
}

// Empty with `error` set when the data is cut short, damaged or too large.
std::optional<std::string> inflate_all(const std::string& in, std::string& error) {
    z_stream z{};
    // From here on inflateEnd must run before the function returns; both error returns below come
    // after it.
    if (inflateInit(&z) != Z_OK) {
        error = "the recording could not be unpacked (out of memory)";
        return std::nullopt;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    std::string out;
    char buf[1 << 16];
    int rc = Z_OK;
    // The size is tested after every round, so `out` can pass the limit by at most one buffer,
    // 65536 bytes, before the loop stops.
    while (rc == Z_OK && out.size() <= kMaxReplayBytes) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
        // All input is used, the buffer has room left and the stream has not ended, so no further
        // round could add anything. Marking it as an error ends the loop.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) rc = Z_BUF_ERROR;  // cut short
    }
    // Bytes left over after the end of the stream count as damage too.
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    // Tested before `whole`: a stop for size in mid-stream leaves that false as well and would be
    // reported as damage.
    if (out.size() > kMaxReplayBytes) {
        error = "its data unpacks to more than 64 MB, far more than any recording";
        return std::nullopt;
    }
    if (!whole) {
        error = "the recording is damaged: its data does not unpack";
        return std::nullopt;
    }
    return out;
}

// Bounds on the JSON itself, checked as it is read: a few kB that unpack to
// millions of empty or nested lists would take gigabytes as a document. Four
// hours of the bot's frames hold about 3.5 million lists.
constexpr int kMaxDepth = 10;
constexpr long long kMaxLists = 4'000'000, kMaxValues = 16'000'000;

// The library's own reader into a document, counting as it goes.
struct BoundedReader : nlohmann::detail::json_sax_dom_parser<json> {
    using Dom = nlohmann::detail::json_sax_dom_parser<json>;
    using Dom::Dom;
    // Goes up and down with the lists open at the moment, while `lists` and `values` only grow
    // over the document.
    int depth = 0;
    long long lists = 0, values = 0;

    // Runs for objects and arrays alike, before the base builds anything. Going over a limit
    // throws instead of returning false, so the message reaches decode_replay.
    bool open() {
        check(++depth <= kMaxDepth, "its data is nested too deep");
        check(++lists <= kMaxLists, "its data holds too many lists");
        return true;
    }
    bool value() {
        check(++values <= kMaxValues, "its data holds too many values");
        return true;
    }
    // These hide the base's methods of the same names, and sax_parse, a template, calls them on
    // BoundedReader itself. Counting comes first, so a value over the limit is never added to the
    // document.
    bool null() { return value() && Dom::null(); }
    bool boolean(bool v) { return value() && Dom::boolean(v); }
    bool number_integer(json::number_integer_t v) { return value() && Dom::number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value() && Dom::number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) {
        return value() && Dom::number_float(v, s);
    }
    bool string(std::string& v) { return value() && Dom::string(v); }
    bool binary(json::binary_t& v) { return value() && Dom::binary(v); }
    // Keys count as values too, so an object's entry that holds one number costs two.
    bool key(std::string& v) { return value() && Dom::key(v); }
    bool start_object(size_t n) { return open() && Dom::start_object(n); }
    bool start_array(size_t n) { return open() && Dom::start_array(n); }
    // The comma lowers the depth first and then returns what the base returns.
    bool end_object() { return --depth, Dom::end_object(); }
    bool end_array() { return --depth, Dom::end_array(); }
};

json parse_bounded(const std::string& body) {
    json j;
    // `true` makes the base throw on a syntax error, so when sax_parse comes back the document is
    // complete and its result need not be tested.
    BoundedReader reader(j, true);
    json::sax_parse(body, &reader);
    return j;
}

// "pawmont-replay FORMAT VERSION": the format, or 0 with `error` set.
int format_of(const std::string& first, std::string& error) {
    // Set in advance for the plain refusals below and replaced where more can be said. It stays
    // set on success too, so callers must go by the returned number.
    error = "not a Pawmont Simulator replay";
    if (first.rfind(kName, 0) != 0) return 0;
    // In "pawmont-replay 3 X" the format starts at 15 and the space is at 16. Without a space the
    // format comes out empty and is refused.
    const size_t at = std::strlen(kName), space = first.find(' ', at);
    const std::string format = first.substr(at, space == std::string::npos ? 0 : space - at);
    // Nine digits at most fit an int, so stoi below cannot throw. The digit test also rules out
    // signs and blanks.
    if (format.empty() || format.size() > 9 ||
        !std::all_of(format.begin(), format.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int n = std::stoi(format);
    if (n < 1 || n > kFormat) {
        error = "a replay in format " + format + "; this version of the game reads formats up to " +
                std::to_string(kFormat);
        return 0;
    }
    // Everything after the second space is the version. It is quoted and cut in the message, as
    // the file may hold any bytes there.
    if (const std::string v = first.substr(space + 1); v != kReplayVersion) {
        error = "recorded by version " + eng::log_quote(v, 40) + " of the game; this is version " +
                kReplayVersion + " and plays only its own";
        return 0;
    }
    return n;
}

std::string shown(const json& j) {
    // With the replace handler dump does not throw on text that is not UTF-8, so a difference can
    // still be reported.
    return eng::printable(j.dump(-1, ' ', false, json::error_handler_t::replace), 300);
}

}  // namespace

float FrameTimeSteps::take(float dt) {
    // What rounding leaves over is carried into the next frame, so the sum follows the real time.
    // Frames of 2.4 steps come out as 2, 3, 2, 3, 2: twelve steps for five frames, with the carry
    // back at zero.
    const double want = carry_ + double(dt);
    const long long steps = std::clamp(std::llround(want / kFrameTimeStep), 0LL,
                                       static_cast<long long>(kMaxFrameSteps));
    const float t = float(steps) * kFrameTimeStep;
    // A frame of 1000 steps is cut to 960. Without this clamp the other 40 would be added to the
    // frames after it; so at most one step is carried on.
    carry_ = std::clamp(want - t, -double(kFrameTimeStep), double(kFrameTimeStep));
    return t;
}

void Replay::add_frame(float dt, ReplayInput what, std::vector<std::string> clicks) {
    add_time(times, dt, 1);
    // A frame with clicks begins a new run even when its input is the same. Frames without clicks
    // may then join that run, so its clicks belong to its first frame.
    if (!inputs.empty() && clicks.empty() && inputs.back().what == what)
        ++inputs.back().frames;
    else
        inputs.push_back({std::move(what), std::move(clicks), 1});
}

long long Replay::frames() const {
    long long n = 0;
    // Counted from the inputs, not from the times; decode_replay makes sure that both add up to
    // the same number.
    for (const InputRun& r : inputs) n += r.frames;
    return n;
}

std::string first_difference(const ReplayResult& a, const ReplayResult& b) {
    auto differ = [](const std::string& what, const json& x, const json& y) {
        return what + ": recorded " + shown(x) + ", replayed " + shown(y);
    };
    // Goes on to the end of the longer list, so a missing or an extra event shows up as "(none)"
    // on one side. Events are numbered from 1 in the message.
    for (size_t i = 0; i < std::max(a.events.size(), b.events.size()); ++i) {
        const std::string x = i < a.events.size() ? a.events[i] : "(none)";
        const std::string y = i < b.events.size() ? b.events[i] : "(none)";
        if (x != y) return differ("analytics event " + std::to_string(i + 1), x, y);
    }
    if (a.score != b.score) return differ("score", a.score, b.score);
    if (a.coins != b.coins) return differ("coins", a.coins, b.coins);
    // This pass finds recorded keys that the replay lacks or holds with another value; the next
    // one finds keys that only the replay has. `a` must be the recorded result, as its
    // before_level_records is the flag consulted.
    for (auto& [k, v] : a.store)
        if (auto it = b.store.find(k); it == b.store.end() || !same(v, it->second))
            return differ("stored " + eng::log_quote(k, 60), value_json(v),
                          it == b.store.end() ? json("(absent)") : value_json(it->second));
    // A recording made before levels kept their best scores and stars has
    // none of those keys; a run since writes them in the same frames.
    for (auto& [k, v] : b.store)
        if (!a.store.count(k) && !(a.before_level_records && progress::is_level_record_key(k)))
            return differ("stored " + eng::log_quote(k, 60), "(absent)", value_json(v));
    // The position may be off by up to 0.001; score, coins, events and frames have to match
    // exactly.
    if (glm::length(a.dog - b.dog) > 0.001f)
        return differ("dog position", json{a.dog.x, a.dog.y, a.dog.z},
                      json{b.dog.x, b.dog.y, b.dog.z});
    if (a.frames != b.frames) return differ("frames", a.frames, b.frames);
    return {};
}

std::string encode_replay(const Replay& r) {
    const std::string body = json{
        {"start", start_json(r.start)},
        {"frames", inputs_json(r.inputs)},
        {"times", times_json(r.times)},
        {"result",
         result_json(r.result)}}.dump(-1, ' ', false, json::error_handler_t::replace);
    // compressBound gives the largest size the packed data can take. compress2 then sets `size` to
    // the bytes really used, and resize cuts off the rest.
    uLongf size = compressBound(body.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(body.data()), body.size(), Z_BEST_COMPRESSION);
    packed.resize(size);
    // The header stays outside the packed part, so format_of can refuse a file before anything is
    // unpacked.
    return kName + std::to_string(kFormat) + " " + kReplayVersion + "\n" + packed;
}

std::optional<Replay> decode_replay(const std::string& bytes, std::string& error) {
    const size_t eol = bytes.find('\n');
    // Packed data may hold newline bytes of its own; only the first one ends the header. A first
    // line of more than 80 bytes is refused unread.
    if (eol == std::string::npos || eol > 80) {
        error = "not a Pawmont Simulator replay";
        return std::nullopt;
    }
    const int format = format_of(bytes.substr(0, eol), error);
    if (!format) return std::nullopt;
    const auto body = inflate_all(bytes.substr(eol + 1), error);
    if (!body) return std::nullopt;
    try {
        const json j = parse_bounded(*body);
        Replay r;
        r.start = start_of(j.at("start"));
        // Fills r.times only for format 1; for later formats it stays empty until the next line
        // reads the list of its own.
        r.inputs = inputs_of(j.at("frames"), format, r.times);
        if (format >= 2) r.times = times_of(j.at("times"));
        r.result = result_of(j.at("result"));
        long long timed = 0;
        for (const TimeRun& t : r.times) timed += t.frames;
        // Inputs and times are separate runs, so they must cover the same number of frames.
        // Otherwise one would run out before the other during playback.
        check(timed == r.frames(), "its frame times are for another number of frames");
        check(r.result.frames == r.frames(), "its result names another number of frames");
        // Format 3 came after the levels' records; of those before, a recording
        // that holds no record at all may have been made before them.
        auto has_records = [](const eng::SettingValues& m) {
            return std::any_of(m.begin(), m.end(),
                               [](auto& kv) { return progress::is_level_record_key(kv.first); });
        };
        // first_difference uses this to overlook level records that only the replay has.
        r.result.before_level_records =
            format < 3 && !has_records(r.start.store) && !has_records(r.result.store);
        return r;
    } catch (const std::exception& e) {
        // The parser's messages quote the bytes it stopped at.
        error = "the recording is damaged: " + eng::printable(e.what(), 300);
        return std::nullopt;
    }
}

// `error` must come in empty: whether it is still empty near the end decides between the bytes and
// nothing.
std::optional<std::string> read_replay_file(const std::string& path, std::string& error) {
    // Not blocking: a pipe with no writer would wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat st {};
    std::string bytes;
    // Asks about the open descriptor and not the path, so the file that is checked is the one that
    // is read.
    if (::fstat(fd, &st) != 0)
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (S_ISDIR(st.st_mode))
        error = "is a directory, not a replay";
    else if (!S_ISREG(st.st_mode))
        error = "is not a regular file, so not a replay";
    else if (st.st_size > off_t(kMaxReplayBytes))
        error = "is larger than 64 MB, far more than any recording";
    else {
        // Sized from fstat, so bytes appended to the file after that are not read.
        bytes.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            // read may return fewer bytes than asked for, so each round goes on from `got`.
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // An error, or the end of a file that became shorter; the length test below reports
            // both.
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got != bytes.size()) error = "cannot be read whole";
    }
    ::close(fd);
    if (!error.empty()) return std::nullopt;
    // An empty file gives an empty string, which decode_replay refuses because it has no header
    // line.
    return bytes;
}
