// The soak: a long headless session in one process, as a player who never
// closes the game. The bot plays every level of both chapters in turn with
// every dog; some levels are restarted halfway, every level ends with the way
// home to the menu, and the boost's rewarded video is watched in each.
// Memory is measured once two rounds have warmed every cache, and again at
// the same point of the last round; the session fails if the heap grew by
// more than kPerLevelKb for each level played in between, so a short run
// catches the same slow leak as a long one.
//
//   pawmont_soak [--minutes N] [--data-dir DIR] [--seed N]
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/driver.h"
#include "app/session.h"
#include "engine/log.h"
#include "engine/services/ads.h"
#include "engine/ui/button.h"
#include "level/gameplay_handler.h"
#include "progress/keys.h"
#include "services/ads_startup.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLevelLimit = 45;  // seconds; the health runs out before this
// What the heap may grow by per level after the warm-up. A level that
// leaves a few lines behind in some list shows up as some 4 kB.
constexpr double kPerLevelKb = 1.0;

struct Memory {
    double rss_mb = 0;   // resident set, from /proc/self/statm
    double heap_mb = 0;  // bytes malloc has handed out and not had back
};

Memory measure() {
    Memory m;
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    m.rss_mb = double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    const struct mallinfo2 mi = mallinfo2();
    m.heap_mb = double(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);  // small and mapped blocks
    return m;
}

class Soak {
  public:
    Soak(const std::string& dir, unsigned long long seed)
        : e_(make_game_engine(dir, true, seed, eng::sqlite_settings(dir + "/settings.db"))) {}

    void start() {
        e_->scenes.load_now(e_->scene, 0);
        frames(2);
        for (AdsStartup* a : e_->scene.find_all<AdsStartup>()) a->Answer(false);
        until([&] { return e_->scenes.current() == 1; }, 5);
        frames(60);
    }

    // One level from the menu and back: chosen as the menus store the choice,
    // loaded in the background as the loading screen does, played by the bot.
    void play(int chapter, int level, int dog, bool restart) {
        e_->settings->set_int(keys::chapter.name, chapter);
        e_->settings->set_int(chapter == 0 ? keys::Levelselected.name : keys::Levelselectedjoy.name,
                              level);
        e_->settings->set_int(keys::dog.name, dog);
        e_->scenes.load_async(2 + chapter);
        until([&] { return e_->scenes.current() == 2 + chapter; }, 10);
        play_level(restart ? 8.0 : kLevelLimit);
        if (restart) {
            controller()->RestartJump();
            frames(2);
            play_level(kLevelLimit);
        }
        controller()->HomeJump();
        until([&] { return e_->scenes.current() == 1; }, 5);
        frames(120);  // the menu, with its interstitial
        // The headless sound device keeps every sound played, for tests to
        // read; a player's device keeps nothing, so neither does the soak.
        if (eng::RecordingDevice* r = e_->audio->recording()) r->played.clear();
        ++levels_;
    }

    double game_minutes() const { return e_->time.real_time / 60.0; }
    int levels() const { return levels_; }

  private:
    Gameplay_Handler* controller() { return Gameplay_Handler::_instance.get(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e_->frame(kFrame);
    }
    // Frames until `done`. A background load runs on the wall clock, not on
    // the game's virtual one, so the limit is wall time.
    template <class Done>
    void until(Done done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) e_->frame(kFrame);
        if (!done()) {
            std::fprintf(stderr, "soak: the game did not get where it was sent (scene %d)\n",
                         e_->scenes.current());
            std::exit(1);
        }
    }

    // The bot plays until the level ends or `limit` seconds pass; the boost
    // video is asked for once, a few seconds in, and watched to the end.
    void play_level(double limit) {
        auto bot = make_autoplay_driver();
        const double start = e_->time.real_time;
        bool asked = false;
        while (!bot->finished() && e_->time.real_time - start < limit) {
            if (!asked && e_->time.real_time - start > 3) {
                asked = true;
                if (eng::Object* o = e_->scene.find("BoostVideoButton"))
                    if (auto* b = o->get<eng::Button>()) b->click();
            }
            bot->before_frame(*e_);
            e_->frame(kFrame);
        }
        frames(90);  // the complete or failed panel comes up
    }

    std::unique_ptr<eng::Engine> e_;
    int levels_ = 0;
};

void print(const char* when, const Memory& m, double minutes, int levels) {
    std::printf("soak: memory %s: %.1f MB resident, %.1f MB heap (%.0f game minutes, %d levels)\n",
                when, m.rss_mb, m.heap_mb, minutes, levels);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60;
    unsigned long long seed = 1;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--minutes" && i + 1 < argc)
            minutes = std::atof(argv[++i]);
        else if (a == "--data-dir" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: pawmont_soak [--minutes N] [--data-dir DIR] [--seed N]\n");
            return 2;
        }
    }
    const bool own_dir = dir.empty();
    if (own_dir)
        dir = (fs::temp_directory_path() / ("pawmont-soak-" + std::to_string(::getpid()))).string();
    fs::create_directories(dir);
    eng::set_log_quiet(true);

    int status = 0;
    {
        Soak soak(dir, seed);
        soak.start();
        // A round: all ten levels with each dog, every third one restarted.
        // The rounds differ only as the seed runs on. One round does not
        // warm everything: the second still adds some 160 kB (the physics
        // keeps the room of its busiest step so far, and the second round
        // has busier ones), and from the third the heap holds within some
        // 50 kB a round.
        auto round = [&] {
            int n = 0;
            for (int dog = 0; dog < 4; ++dog)
                for (int chapter = 0; chapter < 2; ++chapter)
                    for (int level = 1; level <= 5; ++level, ++n)
                        soak.play(chapter, level, dog, n % 3 == 2);
        };
        round();
        round();
        eng::clear_log_lines();
        const Memory first = measure();
        const int first_levels = soak.levels();
        print("after the warm-up rounds", first, soak.game_minutes(), first_levels);
        do round();
        while (soak.game_minutes() < minutes);
        eng::clear_log_lines();
        const Memory last = measure();
        print("at the end", last, soak.game_minutes(), soak.levels());
        const double grew = last.heap_mb - first.heap_mb;
        const int played = soak.levels() - first_levels;
        const double per_level_kb = grew * 1024.0 / played;
        if (per_level_kb > kPerLevelKb) {
            std::printf(
                "soak: the heap grew by %.2f kB a level over the %d levels after the warm-up "
                "(%+.2f MB); at most %.1f kB a level is allowed\n",
                per_level_kb, played, grew, kPerLevelKb);
            status = 1;
        } else {
            std::printf(
                "soak: memory stays flat: the heap grew by %.2f kB a level over the %d levels "
                "after the warm-up (%+.2f MB), within the %.1f kB a level allowed\n",
                per_level_kb, played, grew, kPerLevelKb);
        }
    }
    if (own_dir) fs::remove_all(dir);
    return status;
}
