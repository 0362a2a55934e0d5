#include "scenes/level_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/render/cutaway.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "level/gameplay_handler.h"
#include "scenes/level_scene.h"
#include "support/test_support.h"

namespace {

// The level's camera rig has two controls that read the mouse: the level's
// own (10 degrees per unit of "Mouse X" with the right button held) and the
// follow that keeps the dog in view. A drag must turn the view once.
class LevelCamera : public EngineTest {
  protected:
    eng::Object* dog = nullptr;
    eng::Object* rig = nullptr;
    eng::FollowCamera* follow = nullptr;
    void SetUp() override {
        dog = scene().create("Dog");
        rig = build_level_camera(scene(), {dog});
        follow = rig->get<eng::FollowCamera>();
        frames(2);
    }
};

TEST_F(LevelCamera, ARightDragTurnsTheViewByTheLevelsOwnRateOnly) {
    const float before = follow->yaw;
    // The level's control turns the rig about its own tipped vertical axis,
    // which turns the heading a little more than 5 degrees.
    const float tipped = std::cos(glm::radians(follow->pitch + follow->lift()));
    engine->input.set_mouse_button(1, true);
    engine->input.set_axis("Mouse X", 0.5f);
    frames(1);
    engine->input.set_axis("Mouse X", 0);
    frames(3);
    EXPECT_NEAR(follow->yaw - before, 5 / tipped, 0.3f);
}

TEST_F(LevelCamera, TheRightStickStillTurnsIt) {
    const float before = follow->yaw;
    engine->input.set_axis("Look X", 1);
    frames(30);
    EXPECT_GT(follow->yaw - before, 10);
}

}  // namespace

// --- the ten levels as a player sees them ------------------------------------

namespace {

struct Shown {
    int chapter;  // 0 the house, 1 the fair
    int level;
};

std::string shown_name(const testing::TestParamInfo<Shown>& info) {
    return std::string(info.param.chapter ? "joyland" : "house") + std::to_string(info.param.level);
}

// A level as a player starts it, with the breed that the level's number
// picks (all four come up), run a frame at a time at 60 fps.
class LevelView : public testing::TestWithParam<Shown> {
  protected:
    std::unique_ptr<eng::Engine> engine;
    eng::Object* dog = nullptr;
    eng::Object* cam = nullptr;

    void start() {
        const Shown p = GetParam();
        engine = make_game_test_engine(
            {{"chapter", int_value(p.chapter)},
             {p.chapter ? "Levelselectedjoy" : "Levelselected", int_value(p.level)},
             {"dog", int_value((p.level - 1) % 4)}});
        ASSERT_TRUE(engine->scenes.load_now(engine->scene, 2 + p.chapter));
        run_frames(*engine, 1);  // the first frame a player sees
        for (auto& d : Gameplay_Handler::_instance->Dog)
            if (d && d->active_in_hierarchy()) dog = d.get();
        ASSERT_TRUE(dog);
        cam = eng::find_camera(engine->scene)->object();
    }
    // Holds walking keys as the window's keyboard does: the keys and the axes.
    void hold(const std::string& keys) {
        for (char k : keys) engine->input.press(std::string(1, k));
        engine->input.set_axis("Horizontal", engine->input.key_axes().x);
        engine->input.set_axis("Vertical", engine->input.key_axes().y);
    }
    // Each level starts the dog with its back to a wall or a fence: it walks
    // out into the open first, and stands a moment.
    void walk_out() {
        hold("w");
        run_frames(*engine, 90);
        engine->input.release("w");
        hold("");
        run_frames(*engine, 30);
    }
    eng::Vec3 eye() const { return cam->position(); }
    eng::Vec3 looking() const { return glm::normalize(eng::Vec3(cam->world_matrix()[2])); }
    // Where the camera heads, in degrees about the vertical axis.
    float heading() const { return glm::degrees(std::atan2(looking().x, looking().z)); }
    // The share of the picture's height that the dog's meshes take, at 16:9.
    float dog_on_screen() const {
        const eng::Camera* c = cam->get<eng::Camera>();
        const eng::Mat4 vp =
            glm::perspective(glm::radians(c->field_of_view), 16.0f / 9.0f, c->near_clip, 200.0f) *
            glm::lookAt(eye(), eye() + looking(), eng::Vec3(0, 1, 0));
        float lo = 1, hi = -1;
        std::function<void(const eng::Object&)> walk = [&](const eng::Object& o) {
            if (!o.active_self()) return;
            if (auto* m = o.get<eng::MeshRenderer>(); m && m->mesh) {
                eng::Vec3 a, b;
                eng::world_bounds(o.world_matrix(), m->mesh->bounds_min, m->mesh->bounds_max, a, b);
                for (int k = 0; k < 8; ++k) {
                    const eng::Vec4 q =
                        vp * eng::Vec4(k & 1 ? a.x : b.x, k & 2 ? a.y : b.y, k & 4 ? a.z : b.z, 1);
                    const float y = q.y / std::max(q.w, 0.01f);
                    lo = std::min(lo, y), hi = std::max(hi, y);
                }
            }
            for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i));
        };
        walk(*dog->find("Model"));
        return (std::min(hi, 1.0f) - std::max(lo, -1.0f)) / 2;
    }
};

// Standing, walking on, back, sideways and at a slant, the dog keeps between a
// tenth and a third of the picture's height: no close-up when the arm meets a
// wall, when the view turns, or when the dog walks towards the camera.
TEST_P(LevelView, TheDogStaysBetweenATenthAndAThirdOfThePicture) {
    for (const char* keys : {"", "w", "s", "d", "a", "wd", "sa"}) {
        start();
        hold(keys);
        float least = 1, most = 0, least_at = 0, most_at = 0;
        for (int f = 0; f < 6 * 60; ++f) {
            const float h = dog_on_screen();
            if (h < least) least = h, least_at = float(f) / 60;
            if (h > most) most = h, most_at = float(f) / 60;
            run_frames(*engine, 1);
        }
        EXPECT_GE(least, 0.1f) << "holding \"" << keys << "\", at " << least_at << " s";
        EXPECT_LE(most, 0.34f) << "holding \"" << keys << "\", at " << most_at << " s";
    }
}

// Holding a side key, the view stays put for a moment and then comes round
// behind the dog no faster than 90 degrees a second.
TEST_P(LevelView, HoldingASideKeyTurnsTheViewLateAndSlowly) {
    for (const char* keys : {"d", "a"}) {
        start();
        walk_out();
        hold(keys);
        const float first = heading();
        float was = first, fastest = 0, turned = 0;
        for (int f = 1; f <= 4 * 60; ++f) {
            run_frames(*engine, 1);
            const float step = std::fmod(heading() - was + 540.0f, 360.0f) - 180.0f;
            fastest = std::max(fastest, std::abs(step) * 60);
            turned += step;
            was = heading();
            if (f == 18) {
                EXPECT_NEAR(turned, 0, 1) << keys << ": it turns at once";
            }
        }
        EXPECT_LE(fastest, 90) << keys;
        EXPECT_GT(std::abs(turned), 30) << keys << ": it never comes round";
    }
}

// Holding S the dog turns round and walks towards the camera, which backs
// away without turning.
TEST_P(LevelView, HoldingSWalksTheDogTowardsTheCamera) {
    start();
    walk_out();
    hold("s");
    const float first = heading();
    const eng::Vec3 ahead = looking();
    run_frames(*engine, 24);  // it has turned round
    const eng::Vec3 from = dog->position();
    run_frames(*engine, 30);
    const eng::Vec3 walked = dog->position() - from;
    EXPECT_GT(glm::length(walked), 1);
    run_frames(*engine, 60);
    EXPECT_LT(glm::dot(glm::normalize(eng::Vec3(walked.x, 0, walked.z)),
                       glm::normalize(eng::Vec3(ahead.x, 0, ahead.z))),
              -0.9f);
    EXPECT_NEAR(std::fmod(heading() - first + 540.0f, 360.0f) - 180.0f, 0, 2);
}

// The first frame is the level ready to play: the room seen at a slant, the
// centre of the picture on its floor, the dog in the picture at its size, and
// the objective rows and the timer filled in.
TEST_P(LevelView, TheFirstFrameShowsTheRoomAtASlantReadyToPlay) {
    start();
    const Shown p = GetParam();
    const LevelData level = parse_level("levels/" + std::string(p.chapter ? "joyland" : "house") +
                                        "_" + std::to_string(p.level) + ".json");
    const float down = glm::degrees(std::asin(-looking().y));
    EXPECT_GE(down, 20);
    EXPECT_LE(down, 45) << "seen from straight above";
    const eng::Vec3 floor = eye() + looking() * (eye().y / -looking().y);
    EXPECT_LT(std::abs(floor.x), level.room.size.x / 2);
    EXPECT_LT(std::abs(floor.z), level.room.size.y / 2);
    EXPECT_GE(dog_on_screen(), 0.1f);
    EXPECT_LE(dog_on_screen(), 0.34f);
    Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    for (const auto* row : {&gh->obj1text, &gh->obj2text, &gh->obj3text})
        EXPECT_NE((*row)->text, "") << "a blank objective row";
    eng::Object* timer = engine->scene.find("Timer");
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->get<eng::Text>()->text, "10:00");
}

INSTANTIATE_TEST_SUITE_P(AllTen, LevelView,
                         testing::Values(Shown{0, 1}, Shown{0, 2}, Shown{0, 3}, Shown{0, 4},
                                         Shown{0, 5}, Shown{1, 1}, Shown{1, 2}, Shown{1, 3},
                                         Shown{1, 4}, Shown{1, 5}),
                         shown_name);

}  // namespace

// --- the same from outside: the game's own dumps in a headless script ---------

namespace {

struct Placed {
    eng::Vec3 dog, rig, eye;  // world positions
};

eng::Vec3 world_at(const nlohmann::json& line) {
    const auto& p = line.at("world_position");
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// The dog that is out, the camera rig and the camera, from one dump.
Placed placed(const std::filesystem::path& dump) {
    Placed out{};
    std::ifstream in(dump);
    for (std::string text; std::getline(in, text);) {
        // One object a line: only the lines that can be the camera or a
        // creature are parsed (parsing them all took much of this test's
        // time in the sanitizer build).
        if (text.find("\"CameraP") == std::string::npos &&
            text.find("\"Animal\"") == std::string::npos)
            continue;
        const auto line = nlohmann::json::parse(text);
        const std::string path = line["path"];
        if (path == "CameraP") out.rig = world_at(line);
        if (path == "CameraP/Main Camera") out.eye = world_at(line);
        if (line["tag"] == "Animal" && line["active"] == true &&
            path.find('/') == std::string::npos)
            out.dog = world_at(line);
    }
    return out;
}

class LevelViewFromOutside : public testing::TestWithParam<Shown> {};

// Holding D, and then S, in a headless script that dumps the scene every
// tenth of a second: the view heads from the camera to the rig it hangs on,
// and the dog's height on screen follows from its distance to the camera
// (its body is 0.9 m tall; the level camera's field of view is read from
// the camera the level builds).
TEST_P(LevelViewFromOutside, TheViewTurnsSlowlyAndKeepsItsDistance) {
    const Shown p = GetParam();
    auto e = make_test_engine();
    const float fov =
        build_level_camera(e->scene, {})->find("Main Camera")->get<eng::Camera>()->field_of_view;
    const std::filesystem::path dir = fresh_test_dir("outside");
    run_pawmont(std::string("settings set ") + (p.chapter ? "Levelselectedjoy" : "Levelselected") +
                    " int " + std::to_string(p.level),
                dir.string());
    for (const char* key : {"d", "s"}) {
        std::ofstream script(dir / "look.txt");
        script << "hold " << key << "\n";
        for (int i = 0; i < 30; ++i)
            script << "dump " << (dir / (std::to_string(i) + ".json")).string() << "\nwait 0.1\n";
        script.close();
        int status = -1;
        run_pawmont("--headless --scene " + std::to_string(2 + p.chapter) + " --script " +
                        (dir / "look.txt").string(),
                    dir.string(), &status);
        ASSERT_EQ(status, 0) << key;
        float was = 0, fastest = 0, early = 0;
        for (int i = 0; i < 30; ++i) {
            const Placed at = placed(dir / (std::to_string(i) + ".json"));
            const eng::Vec3 view = at.rig - at.eye;
            const float heading = glm::degrees(std::atan2(view.x, view.z));
            const float away = glm::length(at.eye - (at.dog + eng::Vec3(0, 0.45f, 0)));
            const float share = 0.9f / (2 * away * std::tan(glm::radians(fov / 2)));
            EXPECT_GE(share, 0.1f) << key << " at " << i * 0.1f << " s";
            EXPECT_LE(share, 0.34f) << key << " at " << i * 0.1f << " s";
            if (i > 0) {
                const float step = std::abs(std::fmod(heading - was + 540.0f, 360.0f) - 180.0f);
                fastest = std::max(fastest, step / 0.1f);
                if (i <= 3) early += step;
            }
            was = heading;
        }
        EXPECT_LE(fastest, 90) << key << ": degrees a second";
        EXPECT_LT(early, 1) << key << ": it turns at once";
    }
}

INSTANTIATE_TEST_SUITE_P(AllTen, LevelViewFromOutside,
                         testing::Values(Shown{0, 1}, Shown{0, 2}, Shown{0, 3}, Shown{0, 4},
                                         Shown{0, 5}, Shown{1, 1}, Shown{1, 2}, Shown{1, 3},
                                         Shown{1, 4}, Shown{1, 5}),
                         shown_name);

}  // namespace
