#include "app/replay_file.h"

#include <zlib.h>

#include <cmath>

#include "scenes/scenes.h"

const char* const kReplayVersion = PAWMONT_VERSION;

namespace {

using nlohmann::json;

// The first line of every recording, up to the version.
constexpr const char* kMagic = "pawmont-replay 1 ";
// Beyond this a recording is not one of ours: an hour of frames is a few MB.
constexpr size_t kMaxBody = 64u << 20;
constexpr long long kMaxFrames = 60LL * 60 * 60 * 4;

json value_json(const eng::SettingValue& v) {
    switch (v.type) {
        case eng::SettingValue::Type::Int:
            return {{"i", v.i}};
        case eng::SettingValue::Type::Float:
            return {{"f", v.f}};
        case eng::SettingValue::Type::Text:
            return {{"s", v.s}};
    }
    return {};
}

eng::SettingValue value_of(const json& j) {
    if (j.contains("i")) return {eng::SettingValue::Type::Int, j.at("i").get<int32_t>(), 0, {}};
    if (j.contains("f")) return {eng::SettingValue::Type::Float, 0, j.at("f").get<float>(), {}};
    return {eng::SettingValue::Type::Text, 0, 0, j.at("s").get<std::string>()};
}

bool same(const eng::SettingValue& a, const eng::SettingValue& b) {
    return a.type == b.type && a.i == b.i && a.s == b.s &&
           (a.f == b.f || (std::isnan(a.f) && std::isnan(b.f)));
}

json store_json(const eng::SettingValues& m) {
    json j = json::object();
    for (auto& [k, v] : m) j[k] = value_json(v);
    return j;
}

eng::SettingValues store_of(const json& j) {
    eng::SettingValues m;
    for (auto& [k, v] : j.items()) m[k] = value_of(v);
    return m;
}

json vec_json(eng::Vec2 v) { return {v.x, v.y}; }

float finite(const json& j) {
    const float f = j.get<float>();
    if (!std::isfinite(f)) throw std::runtime_error("a number is not finite");
    return f;
}

// Frames as runs: each entry holds what changed since the frame before and
// how many frames in a row have it. Clicks belong to the first of them.
json frames_json(const std::vector<ReplayFrame>& frames) {
    json out = json::array();
    ReplayFrame prev;
    for (const ReplayFrame& f : frames) {
        if (!out.empty() && f.clicks.empty() &&
            f == ReplayFrame{prev.dt, prev.input, prev.sticks, {}}) {
            out.back()["n"] = out.back().value("n", 1) + 1;
            continue;
        }
        json e = json::object();
        if (f.dt != prev.dt) e["dt"] = f.dt;
        if (f.input.held != prev.input.held) e["held"] = f.input.held;
        if (f.input.down != prev.input.down) e["down"] = f.input.down;
        if (f.input.taps != prev.input.taps) e["taps"] = f.input.taps;
        if (f.input.axes != prev.input.axes) e["axes"] = f.input.axes;
        if (f.input.mouse != prev.input.mouse) e["mouse"] = f.input.mouse;
        if (f.sticks != prev.sticks) {
            e["sticks"] = json::array();
            for (eng::Vec2 s : f.sticks) e["sticks"].push_back(vec_json(s));
        }
        if (!f.clicks.empty()) e["clicks"] = f.clicks;
        out.push_back(std::move(e));
        prev = f;
        prev.clicks.clear();
    }
    return out;
}

std::vector<ReplayFrame> frames_of(const json& j) {
    std::vector<ReplayFrame> out;
    ReplayFrame cur;
    for (const json& e : j) {
        if (e.contains("dt")) {
            cur.dt = finite(e["dt"]);
            if (cur.dt < 0 || cur.dt > 0.25f)
                throw std::runtime_error("a frame time is out of range");
        }
        if (e.contains("held")) cur.input.held = e["held"].get<eng::Input::Names>();
        if (e.contains("down")) cur.input.down = e["down"].get<eng::Input::Names>();
        if (e.contains("taps")) cur.input.taps = e["taps"].get<eng::Input::Names>();
        if (e.contains("axes")) {
            cur.input.axes.clear();
            for (auto& [k, v] : e["axes"].items()) cur.input.axes[k] = finite(v);
        }
        if (e.contains("mouse")) cur.input.mouse = e["mouse"].get<std::set<int>>();
        if (e.contains("sticks")) {
            cur.sticks.clear();
            for (const json& s : e["sticks"])
                cur.sticks.push_back({finite(s.at(0)), finite(s.at(1))});
        }
        cur.clicks = e.value("clicks", std::vector<std::string>{});
        const long long n = e.value("n", 1LL);
        if (n < 1 || n > kMaxFrames - static_cast<long long>(out.size()))
            throw std::runtime_error("a run of frames is out of range");
        for (long long i = 0; i < n; ++i) {
            out.push_back(cur);
            cur.clicks.clear();
        }
    }
    return out;
}

json result_json(const ReplayResult& r) {
    return {{"events", r.events},
            {"score", r.score},
            {"coins", r.coins},
            {"store", store_json(r.store)},
            {"dog", {r.dog.x, r.dog.y, r.dog.z}},
            {"frames", r.frames}};
}

ReplayResult result_of(const json& j) {
    ReplayResult r;
    r.events = j.at("events").get<std::vector<std::string>>();
    r.score = j.at("score").get<int>();
    r.coins = j.at("coins").get<int>();
    r.store = store_of(j.at("store"));
    const json& d = j.at("dog");
    r.dog = {finite(d.at(0)), finite(d.at(1)), finite(d.at(2))};
    r.frames = j.at("frames").get<long long>();
    return r;
}

json start_json(const ReplayStart& s) {
    return {{"seed", s.seed},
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
            {"store", store_json(s.store)},
            {"combo", {s.combo_name, s.combo_count}},
            {"boosted", s.boosted},
            {"tongue", s.tongue},
            {"timer", s.timer}};
}

ReplayStart start_of(const json& j) {
    ReplayStart s;
    s.seed = j.at("seed").get<unsigned long long>();
    s.scene = j.at("scene").get<int>();
    if (!is_level_scene(s.scene)) throw std::runtime_error("the scene is not a level scene");
    s.chapter = j.at("chapter").get<int>();
    s.level = j.at("level").get<int>();
    s.dog = j.at("dog").get<int>();
    s.random = j.at("random").get<std::string>();
    const json& t = j.at("time");
    s.time = {t.at(0).get<float>(),   t.at(1).get<float>(),  t.at(2).get<float>(),
              t.at(3).get<float>(),   t.at(4).get<double>(), t.at(5).get<double>(),
              t.at(6).get<uint64_t>()};
    if (!(s.time.fixed_delta > 0)) throw std::runtime_error("the fixed step is not positive");
    s.fixed_accumulator = j.at("fixed_accumulator").get<double>();
    s.clock_ms = j.at("clock_ms").get<long long>();
    s.store = store_of(j.at("store"));
    s.combo_name = j.at("combo").at(0).get<std::string>();
    s.combo_count = j.at("combo").at(1).get<int>();
    s.boosted = j.at("boosted").get<bool>();
    s.tongue = j.at("tongue").get<bool>();
    s.timer = j.at("timer").get<float>();
    return s;
}

std::optional<std::string> inflate_all(const std::string& in) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    std::string out;
    char buf[1 << 16];
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= kMaxBody) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) rc = Z_BUF_ERROR;  // cut short
    }
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace

std::string first_difference(const ReplayResult& a, const ReplayResult& b) {
    auto differ = [](const std::string& what, const auto& x, const auto& y) {
        return what + ": recorded " + json(x).dump() + ", replayed " + json(y).dump();
    };
    for (size_t i = 0; i < std::max(a.events.size(), b.events.size()); ++i) {
        const std::string x = i < a.events.size() ? a.events[i] : "(none)";
        const std::string y = i < b.events.size() ? b.events[i] : "(none)";
        if (x != y) return differ("analytics event " + std::to_string(i + 1), x, y);
    }
    if (a.score != b.score) return differ("score", a.score, b.score);
    if (a.coins != b.coins) return differ("coins", a.coins, b.coins);
    for (auto& [k, v] : a.store)
        if (auto it = b.store.find(k); it == b.store.end() || !same(v, it->second))
            return differ("stored \"" + k + "\"", value_json(v),
                          it == b.store.end() ? json("(absent)") : value_json(it->second));
    for (auto& [k, v] : b.store)
        if (!a.store.count(k)) return differ("stored \"" + k + "\"", "(absent)", value_json(v));
    if (glm::length(a.dog - b.dog) > 0.001f)
        return differ("dog position", json{a.dog.x, a.dog.y, a.dog.z},
                      json{b.dog.x, b.dog.y, b.dog.z});
    if (a.frames != b.frames) return differ("frames", a.frames, b.frames);
    return {};
}

std::string encode_replay(const Replay& r) {
    const std::string body = json{
        {"start", start_json(r.start)},
        {"frames", frames_json(r.frames)},
        {"result",
         result_json(r.result)}}.dump(-1, ' ', false, json::error_handler_t::replace);
    uLongf size = compressBound(body.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(body.data()), body.size(), Z_BEST_COMPRESSION);
    packed.resize(size);
    return std::string(kMagic) + kReplayVersion + "\n" + packed;
}

std::optional<Replay> decode_replay(const std::string& bytes, std::string& error) {
    const size_t eol = bytes.find('\n');
    const std::string first = bytes.substr(0, std::min(eol, size_t(80)));
    if (eol == std::string::npos || first.rfind(kMagic, 0) != 0) {
        error = "not a Pawmont Simulator replay";
        return std::nullopt;
    }
    if (const std::string v = first.substr(std::string(kMagic).size()); v != kReplayVersion) {
        error = "recorded by version " + json(v).dump() + " of the game; this is version " +
                kReplayVersion + " and plays only its own";
        return std::nullopt;
    }
    const auto body = inflate_all(bytes.substr(eol + 1));
    if (!body) {
        error = "the recording is damaged: its data does not unpack";
        return std::nullopt;
    }
    try {
        const json j = json::parse(*body);
        Replay r{start_of(j.at("start")), frames_of(j.at("frames")), result_of(j.at("result"))};
        if (r.result.frames != static_cast<long long>(r.frames.size()))
            throw std::runtime_error("its result names another number of frames");
        return r;
    } catch (const std::exception& e) {
        error = std::string("the recording is damaged: ") + e.what();
        return std::nullopt;
    }
}
