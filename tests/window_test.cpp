// The game in a real window under Xvfb, on Mesa's software renderer: a
// script plays from the menu into a level and to its end, and the pictures
// it takes are checked. Skipped where Xvfb is not installed.
#include "engine/platform/window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "engine/audio/wav.h"
#include "engine/geometry/mesh.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "support/test_support.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    bool load(const fs::path& file) {
        int n = 0;
        unsigned char* p = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (!p) return false;
        rgba.assign(p, p + size_t(w) * size_t(h) * 4);
        stbi_image_free(p);
        return true;
    }
    // The share of pixels in the box (fractions of the picture) that pass `test`.
    double share(float x0, float y0, float x1, float y1,
                 const std::function<bool(int, int, int)>& test) const {
        int hits = 0, all = 0;
        for (int y = int(y0 * float(h)); y < int(y1 * float(h)); ++y)
            for (int x = int(x0 * float(w)); x < int(x1 * float(w)); ++x) {
                const unsigned char* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                hits += test(p[0], p[1], p[2]) ? 1 : 0;
                ++all;
            }
        return all ? double(hits) / all : 0;
    }
    size_t colours() const {
        std::set<unsigned> seen;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 7)
            seen.insert(unsigned(rgba[i]) << 16 | unsigned(rgba[i + 1]) << 8 | rgba[i + 2]);
        return seen.size();
    }
};

bool near(int r, int g, int b, unsigned hex, int tolerance) {
    return std::abs(r - int(hex >> 16 & 0xff)) <= tolerance &&
           std::abs(g - int(hex >> 8 & 0xff)) <= tolerance &&
           std::abs(b - int(hex & 0xff)) <= tolerance;
}

class WindowTest : public ::testing::Test {
  protected:
    pid_t xvfb = 0;
    int display = 0;
    fs::path dir;

    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
        dir = fresh_test_dir("window");
        fs::create_directories(dir / "data");
        // A player who has had the first-run tour and today's daily reward, so
        // the menu comes up bare. (A stored date ahead of the clock offers none.)
        const std::string set = std::string(PAWMONT_BIN) + " settings set ";
        const std::string data = " --data-dir '" + (dir / "data").string() + "'";
        ASSERT_EQ(std::system((set + "MainMenuFTUCompleted int 1" + data).c_str()), 0);
        ASSERT_EQ(std::system((set + "LastDateTime text '12/31/2099 00:00:00'" + data).c_str()), 0);

        // Xvfb picks a free display itself and writes its number to the
        // pipe once it is ready: the tests run side by side.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        char* argv[] = {const_cast<char*>("Xvfb"),
                        const_cast<char*>("-displayfd"),
                        const_cast<char*>("3"),
                        const_cast<char*>("-screen"),
                        const_cast<char*>("0"),
                        const_cast<char*>("1280x720x24"),
                        const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"),
                        nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&quiet, ready[0]);  // before the dup: it may be 3
        posix_spawn_file_actions_adddup2(&quiet, ready[1], 3);
        const int rc = posix_spawn(&xvfb, "/usr/bin/Xvfb", &quiet, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&quiet);
        close(ready[1]);
        if (rc != 0) {
            close(ready[0]);
            GTEST_SKIP() << "Xvfb does not start";
        }
        std::string number;
        pollfd wait_for{ready[0], POLLIN, 0};
        char c;
        while (poll(&wait_for, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (number.empty()) GTEST_SKIP() << "Xvfb did not come up";
        display = std::stoi(number);
    }

    void TearDown() override {
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
    }

    // Runs pawmont in the window from `dir`; returns its exit status. In a
    // sanitizer build, leak checks are off for these runs: the system's GL
    // driver and D-Bus keep allocations until exit, and those are not ours.
    // `sound`: where OpenAL Soft sends it. The linked shaders are kept in the
    // test's own directory, not the user's cache.
    int play(const std::string& args, const std::string& sound = "ALSOFT_DRIVERS=null") {
        return run(std::string(PAWMONT_BIN) + " --data-dir data " + args, sound);
    }
    // A script of tests/scripts/, with what its header asks for.
    int play_script(const std::string& name) {
        return run(script_command(name, (dir / "data").string()), "ALSOFT_DRIVERS=null");
    }
    int run(const std::string& command, const std::string& sound) {
        const std::string cmd = "cd '" + dir.string() + "' && DISPLAY=:" + std::to_string(display) +
                                " ASAN_OPTIONS=detect_leaks=0" + " LIBGL_ALWAYS_SOFTWARE=1 " +
                                "XDG_CACHE_HOME='" + (dir / "cache").string() + "' " + sound + " " +
                                command + " > run.log 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    std::string run_log() const {
        std::ifstream in(dir / "run.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Picture picture(const std::string& name) {
        Picture p;
        EXPECT_TRUE(p.load(dir / name)) << name << " was not written\n" << run_log();
        return p;
    }
};

// Photo mode: the game stands still under the free camera, the photo is the
// window's picture in the look chosen, and the run's replay still verifies.
TEST_F(WindowTest, PhotoModeTakesAPhotoAndTheRunStillReplaysAsRecorded) {
    ASSERT_EQ(run(script_command("photo_mode", (dir / "data").string()),
                  "ALSOFT_DRIVERS=null XDG_PICTURES_DIR='" + (dir / "pics").string() + "'"),
              0)
        << run_log();
    EXPECT_NE(run_log().find("photo: saved " + (dir / "pics" / "Pawmont").string() + "/Pawmont-"),
              std::string::npos)
        << run_log();
    const fs::path folder = dir / "pics" / "Pawmont";
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
    Picture shot;
    ASSERT_TRUE(shot.load(fs::directory_iterator(folder)->path()));
    EXPECT_EQ(shot.w, 1280);
    EXPECT_EQ(shot.h, 720);
    // Black and white, and no HUD or photo-mode line drawn into it.
    EXPECT_GT(shot.share(0, 0, 1, 1, [](int r, int g, int b) { return r == g && g == b; }), 0.99);
    EXPECT_GT(shot.colours(), 40u);

    // In photo mode the HUD is away and the picture turned; on leaving it is as before.
    const Picture before = picture("photo_before.png"), on = picture("photo_on.png"),
                  taken = picture("photo_taken.png"), left = picture("photo_left.png");
    const auto green_bar = [](const Picture& p) {
        return p.share(0.035f, 0.115f, 0.28f, 0.14f,
                       [](int r, int g, int b) { return g > r + 60 && g > b + 60; });
    };
    EXPECT_GT(green_bar(before), 0.6);
    EXPECT_LT(green_bar(on), 0.1) << "the HUD shows in photo mode";
    EXPECT_GT(green_bar(left), 0.6) << "the HUD did not come back";
    // The frame pacer may draw one of them at another quality: near, not equal.
    const auto apart = [](const Picture& a, const Picture& b) {
        double sum = 0;
        for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
            sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        return sum / double(std::max<size_t>(a.rgba.size(), 1));
    };
    EXPECT_LT(apart(before, left), 6) << "leaving photo mode did not put the view back";
    EXPECT_GT(apart(on, taken), 15) << "the camera did not turn";

    // The level's recording replays to the same end.
    std::vector<fs::path> replays;
    for (const auto& f : fs::directory_iterator(dir / "data" / "replays"))
        replays.push_back(f.path());
    ASSERT_EQ(replays.size(), 1u);
    int status = -1;
    const std::string out = run_pawmont(
        "--replay '" + replays[0].string() + "' --headless --verify", dir.string(), &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("replay matches the recording"), std::string::npos) << out;
}

TEST_F(WindowTest, AScriptPlaysFromTheMenuThroughALevelAndPhotographsEachStep) {
    ASSERT_EQ(play_script("window_tour"), 0) << run_log();

    // The menu: its sky-to-grass background and the orange Play button.
    const Picture menu = picture("menu.png");
    ASSERT_EQ(menu.w, 1280);
    ASSERT_EQ(menu.h, 720);
    EXPECT_GT(menu.colours(), 50u) << "a flat picture";
    EXPECT_GT(
        menu.share(0.15f, 0, 0.3f, 0.08f, [](int r, int, int b) { return b > r + 40 && b > 120; }),
        0.8)
        << "no sky-blue background at the top";
    EXPECT_GT(
        menu.share(0.42f, 0.35f, 0.58f, 0.44f,
                   [](int r, int g, int b) { return r > 200 && g > 90 && g < 200 && b < 90; }),
        0.4)
        << "no orange Play button in the middle";

    // The level: the 3D room, the dog in the middle, the HUD's health bar and objectives.
    const Picture level = picture("level.png");
    EXPECT_GT(level.colours(), 200u);
    EXPECT_GT(level.share(0.035f, 0.115f, 0.28f, 0.14f,
                          [](int r, int g, int b) { return g > r + 60 && g > b + 60; }),
              0.6)
        << "no green health bar";
    EXPECT_GT(level.share(0.02f, 0.16f, 0.35f, 0.32f,
                          [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }),
              0.02)
        << "no objective lines";
    EXPECT_GT(level.share(0.4f, 0.45f, 0.6f, 0.75f,
                          [](int r, int g, int b) {
                              return near(r, g, b, 0xc8843e, 60) || near(r, g, b, 0x2a2420, 30);
                          }),
              0.02)
        << "no beagle in the middle of the view";
    EXPECT_GT(level.share(0.05f, 0.63f, 0.22f, 0.92f,
                          [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }),
              0.05)
        << "no joystick at the bottom left";

    // The end: the level-complete dialog over the level.
    const Picture done = picture("complete.png");
    EXPECT_GT(done.share(0.26f, 0.16f, 0.74f, 0.82f,
                         [](int r, int g, int b) { return b > r + 25 && b > g + 10 && b < 200; }),
              0.4)
        << "no level-complete dialog";
    EXPECT_NE(run_log().find("screenshot complete.png"), std::string::npos);
}

TEST_F(WindowTest, ScreenshotOptionWritesTheLastFrame) {
    ASSERT_EQ(play("--scene 1 --seconds 1 --screenshot last.png"), 0) << run_log();
    const Picture p = picture("last.png");
    EXPECT_EQ(p.w, 1280);
    EXPECT_GT(p.colours(), 50u);
    EXPECT_NE(run_log().find("fps"), std::string::npos) << "no frame rate in the log";
}

// OpenAL Soft's wave writer takes down what a player hears: ten seconds of
// the bot breaking things in house level 4, over the level's music.
TEST_F(WindowTest, TheMixOfALevelStaysBelowMinusOneDecibel) {
    ASSERT_EQ(std::system((std::string(PAWMONT_BIN) + " settings set Levelselected int 4" +
                           " --data-dir '" + (dir / "data").string() + "'")
                              .c_str()),
              0);
    std::ofstream(dir / "alsoft.conf")
        << "[general]\nfrequency=44100\nchannels=stereo\n"
        << "sample-type=int16\n[wave]\nfile=" << (dir / "mix.wav").string() << "\n";
    // Complete (0) or still playing when the ten seconds are up (4): either
    // way the bot was breaking things.
    const int status =
        play("--scene 2 --autoplay --seconds 10",
             "ALSOFT_DRIVERS=wave ALSOFT_CONF='" + (dir / "alsoft.conf").string() + "'");
    ASSERT_TRUE(status == 0 || status == 4) << "status " << status << "\n" << run_log();
    const auto mix = eng::read_wav((dir / "mix.wav").string());
    ASSERT_TRUE(mix) << run_log();
    // The writer starts with the device, after the window and the level are
    // up; on a busy machine that takes a good part of the ten seconds.
    EXPECT_GE(mix->length(), 5.0f);
    int top = 0;
    double sum = 0;
    for (int16_t v : mix->samples) {
        top = std::max(top, std::abs(int(v)));
        sum += double(v) * double(v);
    }
    EXPECT_LE(top, 29204) << "past -1 dBFS";  // 32768 * 10^(-1/20)
    const double rms = std::sqrt(sum / double(std::max<size_t>(1, mix->samples.size())));
    EXPECT_GT(20 * std::log10(rms / 32768), -40) << "hardly anything heard";
}

// The share of pixels in the box (fractions of the picture) that differ by
// more than a little between two pictures of one size.
double changed(const Picture& a, const Picture& b, float x0, float y0, float x1, float y1) {
    if (a.w != b.w || a.h != b.h || a.rgba.empty()) return 0;
    int hits = 0, all = 0;
    for (int y = int(y0 * float(a.h)); y < int(y1 * float(a.h)); ++y)
        for (int x = int(x0 * float(a.w)); x < int(x1 * float(a.w)); ++x) {
            const size_t i = (size_t(y) * size_t(a.w) + size_t(x)) * 4;
            int d = 0;
            for (size_t c = 0; c < 3; ++c) d += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            hits += d > 24 ? 1 : 0;
            ++all;
        }
    return all ? double(hits) / all : 0;
}

TEST_F(WindowTest, ShowcaseDogsTakeTheirPoseAndTheDogStridesAsItWalks) {
    ASSERT_EQ(play_script("window_motion"), 0) << run_log();
    const Picture idle = picture("showcase_idle.png"), sit = picture("showcase_sit.png");
    const Picture a = picture("stride_a.png"), b = picture("stride_b.png");
    EXPECT_GT(changed(idle, sit, 0.13f, 0.2f, 0.3f, 0.6f), 0.01) << "the showcase dogs did not sit";
    EXPECT_LT(changed(idle, sit, 0.0f, 0.0f, 1.0f, 0.1f), 0.01) << "the menu itself moved";
    EXPECT_GT(changed(a, b, 0.4f, 0.45f, 0.6f, 0.75f), 0.01) << "the dog's legs did not move";
}

// The shaders the driver links on the first run are kept and taken on the
// next instead of being compiled again, and the picture is the same to the
// pixel; a kept one that is damaged is compiled again and kept anew.
TEST_F(WindowTest, LinkedShadersAreKeptAndTheNextRunDrawsTheSameWithThem) {
    std::ofstream(dir / "shot.txt") << "wait 0.3\nscreenshot shot.png\n";
    const fs::path kept = dir / "cache" / "pawmont" / "shaders";
    auto run = [&](const std::string& shot) {
        EXPECT_EQ(play("--scene 2 --script shot.txt"), 0) << run_log();
        fs::rename(dir / "shot.png", dir / shot);
        return picture(shot);
    };
    // Each kept file's bytes and when it was written.
    using Kept = std::map<std::string, std::pair<std::string, fs::file_time_type>>;
    auto files = [&] {
        Kept out;
        for (const auto& e : fs::directory_iterator(kept)) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = {
                std::string(std::istreambuf_iterator<char>(in), {}), e.last_write_time()};
        }
        return out;
    };
    const Picture compiled = run("compiled.png");
    ASSERT_TRUE(fs::is_directory(kept)) << run_log();
    const Kept first = files();
    EXPECT_GE(first.size(), 9u) << "the renderer's seven programs and the UI's two";

    const Picture taken = run("taken.png");
    EXPECT_EQ(files(), first) << "a kept program was written again";
    EXPECT_EQ(taken.rgba, compiled.rgba);

    const std::string damaged = first.begin()->first;
    std::ofstream(kept / damaged, std::ios::binary | std::ios::trunc) << "PAWSHDR1 and nonsense";
    const Picture mended = run("mended.png");
    const Kept after = files();
    ASSERT_EQ(after.size(), first.size());
    EXPECT_EQ(after.at(damaged).first, first.at(damaged).first) << "not kept anew";
    for (const auto& [name, file] : first) {
        if (name == damaged) continue;
        EXPECT_EQ(after.at(name), file) << name << " was written again";
    }
    EXPECT_EQ(mended.rgba, compiled.rgba);
}

// The renderer in a window of its own: drawn in two halves with the window's
// last frame swapped out between them, a frame is the one a single call
// draws; drawn at half size and stretched, smoothly or in blocks, it shows
// the same scene; with its edges smoothed it shows the same scene with
// blends along the edges. It draws in a child process, as the game's runs do: the
// system's GL driver keeps allocations until exit, and those are not ours.
TEST_F(WindowTest, AFrameDrawnInTwoHalvesOrAtHalfSizeShowsTheSameScene) {
    const struct {
        const char* name;
        float scale;
        bool smooth, halves, edges = false;
    } shots[] = {{"full", 1, true, false},        {"full_halves", 1, true, true},
                 {"smooth", 0.5f, true, false},   {"smooth_halves", 0.5f, true, true},
                 {"blocks", 0.5f, false, false},  {"blocks_halves", 0.5f, false, true},
                 {"edges", 1, true, false, true}, {"edges_halves", 1, true, true, true}};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        std::string error;
        auto window = eng::Window::open("renderer", 320, 240, error);
        if (!window) _exit(2);
        auto engine = make_test_engine();
        eng::Scene& s = engine->scene;
        eng::Object* eye = s.create("Eye");
        eye->set_position({0, 3, -6});
        eye->set_euler_angles({26.6f, 0, 0});  // down at the middle of the floor
        eye->add<eng::Camera>();
        auto solid = [&](const char* name, eng::Vec3 at, eng::MeshPtr mesh, eng::Vec4 colour) {
            eng::Object* o = s.create(name);
            o->set_position(at);
            auto* mr = o->add<eng::MeshRenderer>();
            mr->mesh = std::move(mesh);
            mr->color = colour;
        };
        solid("Floor", {0, -0.1f, 0}, eng::box_mesh({8, 0.2f, 8}), {0.3f, 0.6f, 0.3f, 1});
        // The box spans about 67 pixels of this window: above its stand-in's
        // 48, also when the picture is drawn at half size (a speck would show).
        solid("Box", {0, 0.6f, 0},
              eng::with_coarse(eng::box_mesh({1.2f, 1.2f, 1.2f}),
                               eng::box_mesh({0.05f, 0.05f, 0.05f}), 48),
              {0.9f, 0.1f, 0.1f, 1});
        run_frames(*engine, 1);
        eng::Renderer r;
        eng::Scene nothing;  // no camera: the window is only cleared
        const eng::WindowSize ws = window->size();
        for (const auto& shot : shots) {
            r.draw(nothing, ws.pixel_width, ws.pixel_height, 0, nullptr);  // no old frame shows
            r.set_scale(shot.scale);
            r.set_smooth(shot.smooth);
            r.set_antialias(shot.edges);
            if (shot.halves) {
                r.draw_aside(s, ws.pixel_width, ws.pixel_height, 0, nullptr);
                window->swap();
                r.draw_window();
            } else {
                r.draw(s, ws.pixel_width, ws.pixel_height, 0, nullptr);
            }
            int w = 0, h = 0;
            const std::vector<uint8_t> rgba = window->read_pixels(w, h);
            std::ofstream out(dir / (std::string(shot.name) + ".rgba"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(&w), sizeof w);
            out.write(reinterpret_cast<const char*>(&h), sizeof h);
            out.write(reinterpret_cast<const char*>(rgba.data()), std::streamsize(rgba.size()));
        }
        _exit(0);  // no exit handlers: the driver's allocations are left as they are
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the drawing child failed";

    std::map<std::string, Picture> got;
    for (const auto& shot : shots) {
        std::ifstream in(dir / (std::string(shot.name) + ".rgba"), std::ios::binary);
        Picture& p = got[shot.name];
        in.read(reinterpret_cast<char*>(&p.w), sizeof p.w);
        in.read(reinterpret_cast<char*>(&p.h), sizeof p.h);
        p.rgba.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_EQ(p.rgba.size(), size_t(p.w) * size_t(p.h) * 4) << shot.name;
    }
    auto red = [](const Picture& p) {
        return p.share(0, 0, 1, 1, [](int r, int g, int b) { return r > 70 && r > 2 * (g + b); });
    };
    const Picture& full = got["full"];
    ASSERT_GT(red(full), 0.015) << "the box is not in the picture";
    for (const char* name : {"full", "smooth", "blocks", "edges"}) {
        const Picture& one = got[name];
        EXPECT_EQ(got[std::string(name) + "_halves"].rgba, one.rgba) << name;
        EXPECT_NEAR(red(one), red(full), red(full) * 0.15) << name;
        double off = 0;
        for (size_t i = 0; i < one.rgba.size(); ++i) off += std::abs(one.rgba[i] - full.rgba[i]);
        EXPECT_LT(off / double(one.rgba.size()), 8) << name;
    }
    // Smoothed edges are blends the hard ones do not have.
    EXPECT_NE(got["edges"].rgba, full.rgba);
    EXPECT_GT(got["edges"].colours(), full.colours());
}

// What an older version kept is forgotten a month after it was written;
// what this version uses, and what another build wrote lately, stay.
TEST_F(WindowTest, ProgramsKeptByAnOlderVersionAreForgottenAfterAMonth) {
    std::ofstream(dir / "shot.txt") << "wait 0.3\nscreenshot shot.png\n";
    const fs::path kept = dir / "cache" / "pawmont" / "shaders";
    ASSERT_EQ(play("--scene 2 --script shot.txt"), 0) << run_log();
    std::set<std::string> ours;
    for (const auto& e : fs::directory_iterator(kept)) ours.insert(e.path().filename());
    ASSERT_FALSE(ours.empty());

    const auto now = fs::file_time_type::clock::now();
    const auto days = [](int n) { return std::chrono::hours(24 * n); };
    struct Planted {
        const char* name;
        int age_days;
        bool stays;
    };
    const Planted planted[] = {{"00000000000000aa.bin", 40, false},
                               {"00000000000000bb.bin", 20, true},
                               {"00000000000000cc.bin.77.part", 2, false},
                               {"00000000000000dd.bin.78.part", 0, true},
                               {"notes.txt", 90, true}};
    for (const Planted& p : planted) {
        std::ofstream(kept / p.name) << "PAWSHDR1 from another version";
        fs::last_write_time(kept / p.name, now - days(p.age_days));
    }
    // The programs this version uses were written long ago too.
    for (const std::string& name : ours) fs::last_write_time(kept / name, now - days(365));

    ASSERT_EQ(play("--scene 2 --script shot.txt"), 0) << run_log();
    for (const Planted& p : planted) EXPECT_EQ(fs::exists(kept / p.name), p.stays) << p.name;
    for (const std::string& name : ours) EXPECT_TRUE(fs::exists(kept / name)) << name;
}

TEST(NoDisplay, SaysSoInOneLineAndOffersTheHeadlessDemo) {
    const fs::path log =
        fs::temp_directory_path() / ("pawmont-nodisplay-" + std::to_string(getpid()));
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(PAWMONT_BIN) +
                            " --data-dir " + (log.string() + "-data") + " > " + log.string() +
                            " 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    std::ifstream in(log);
    std::string line, all;
    int lines = 0;
    while (std::getline(in, line)) ++lines, all += line;
    EXPECT_EQ(lines, 1) << all;
    EXPECT_NE(all.find("--headless --autoplay"), std::string::npos) << all;
    fs::remove(log);
    fs::remove_all(log.string() + "-data");
}

}  // namespace
