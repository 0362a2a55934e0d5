// A recording of one level run: where it started, the inputs and the time of
// every frame, and how it ended. Stored as one line that names the format
// and the game's version, then the rest as zlib-compressed JSON. Frames are
// kept as runs of equal frames, in memory as in the file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/services/ads.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "level/run_state.h"

struct ReplayStart {
    unsigned long long seed = 0;
    int scene = 0;  // build index of the level scene
    int chapter = 0, level = 0, dog = 0;
    std::string random;  // the generator's state as the scene was built
    eng::Time time;
    double fixed_accumulator = 0;
    long long clock_ms = 0;  // the wall clock, ms since the epoch
    eng::SettingValues store;
    RunState run;  // the level's state that outlives a scene
    // The simulated ad provider once the scene was built; none in recordings
    // made before it was kept, which start from a fresh provider.
    std::optional<eng::AdsState> ads;
};

// "house" or "joyland", by the level scene.
inline const char* chapter_name(const ReplayStart& s) { return s.scene == 3 ? "joyland" : "house"; }

// What the player held and tilted during a frame.
struct ReplayInput {
    eng::Input::State input;
    std::vector<eng::Vec2> sticks;  // every on-screen joystick's axis, in scene order
    bool operator==(const ReplayInput&) const = default;
};

// Frames in a row with the same inputs. Buttons clicked between frames
// ("path#n") belong to the first of them.
struct InputRun {
    ReplayInput what;
    std::vector<std::string> clicks;
    long long frames = 1;
};

// Frames in a row of the same length.
struct TimeRun {
    float dt = 1.0f / 60.0f;
    long long frames = 1;
};

struct ReplayResult {
    std::vector<std::string> events;  // analytics, in order, since the scene was built
    int score = 0, coins = 0;
    eng::SettingValues store;
    eng::Vec3 dog{0};
    long long frames = 0;
    // Read, not written: the recording may come from a build before the
    // levels kept best scores and stars, so it may lack those keys.
    bool before_level_records = false;
};

struct Replay {
    ReplayStart start;
    std::vector<InputRun> inputs;
    std::vector<TimeRun> times;
    ReplayResult result;

    // Adds one frame, to the last runs when it is like their frames.
    void add_frame(float dt, ReplayInput what, std::vector<std::string> clicks);
    long long frames() const;
};

// Bounds a real run never comes near; a recording past them is refused.
constexpr long long kMaxReplayFrames = 60LL * 60 * 60 * 4;  // four hours at 60 frames a second
constexpr size_t kMaxReplayKeys = 64;                       // held, down or tapped in a frame
constexpr size_t kMaxReplayClicks = 16;                     // between two frames
constexpr size_t kMaxReplaySticks = 16;                     // joysticks, axes or mouse buttons
constexpr size_t kMaxReplayBytes = 64u << 20;               // a file, and its data unpacked

// Frame times are recorded in whole steps of a 64th of a 60 Hz frame: a
// steady frame rate is then a run of one value, and a replay gets every
// frame's time back exactly. The steps take the running game's frame times,
// carrying what each rounding leaves into the next frame so that the game's
// clock keeps pace with the real one.
constexpr float kFrameTimeStep = (1.0f / 60.0f) / 64.0f;
constexpr float kMaxFrameTime = 0.25f;
class FrameTimeSteps {
  public:
    float take(float dt);

  private:
    double carry_ = 0;
};

// The first difference between two results, empty when they agree; dog
// positions agree within 1 mm. Each side is quoted in a few hundred
// characters at most.
std::string first_difference(const ReplayResult& recorded, const ReplayResult& replayed);

std::string encode_replay(const Replay& r);
// Nothing, with `error` set to one line, for a damaged recording, one beyond
// the bounds above, or one made by another version.
std::optional<Replay> decode_replay(const std::string& bytes, std::string& error);
// The bytes of a recording on disk: a regular file of at most
// kMaxReplayBytes. Never waits on a pipe or a device.
std::optional<std::string> read_replay_file(const std::string& path, std::string& error);

// The running game's version, as a recording names it.
extern const char* const kReplayVersion;
