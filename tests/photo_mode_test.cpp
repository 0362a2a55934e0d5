// Photo mode: the free camera stays in the room, leaving it puts the level
// back as it was without the game having run, and a photo that cannot be
// written says so on the toast and in the log.
#include "scenes/photo_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "level/gameplay_handler.h"
#include "scenes/assets.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Level {
    int chapter, level;
};

std::string level_name(const testing::TestParamInfo<Level>& i) {
    return std::string(i.param.chapter ? "joyland" : "house") + std::to_string(i.param.level);
}

// A level as a player starts it, with photo mode as a window would have it.
class PhotoLevel : public testing::TestWithParam<Level> {
  protected:
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<PhotoMode> photo;
    eng::Object* cam = nullptr;
    eng::Vec3 room{16, 2.5f, 12};

    void SetUp() override {
        const Level p = GetParam();
        engine = make_game_test_engine(
            {{"chapter", int_value(p.chapter)},
             {p.chapter ? "Levelselectedjoy" : "Levelselected", int_value(p.level)}});
        ASSERT_TRUE(engine->scenes.load_now(engine->scene, 2 + p.chapter));
        run_frames(*engine, 30);
        cam = eng::find_camera(engine->scene)->object();
        const nlohmann::json level =
            load_json(std::string("levels/") + (p.chapter ? "joyland_" : "house_") +
                      std::to_string(p.level) + ".json");
        if (level.contains("room") && level["room"].contains("size"))
            for (int k = 0; k < 3; ++k) room[k] = level["room"]["size"][size_t(k)].get<float>();
        photo = std::make_unique<PhotoMode>();
    }
    // One frame of the window: photo mode's when it takes it, else the game's.
    bool frame() {
        if (photo->frame(*engine, 1.0f / 60)) return true;
        run_frames(*engine, 1);
        return false;
    }
    void open() {
        open_photo_mode();
        ASSERT_TRUE(frame());
        ASSERT_TRUE(photo->on());
    }
};

// Turned all the way round, raised, lowered and pulled out as far as it
// goes, the camera never leaves the room's floor plan nor goes under the floor.
TEST_P(PhotoLevel, TheFreeCameraStaysInsideTheRoom) {
    open();
    for (const auto& [look_y, wheel] : {std::pair{0.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}}) {
        for (int i = 0; i < 240; ++i) {
            engine->input.set_axis("Look X", 1);
            engine->input.set_axis("Look Y", look_y);
            engine->input.set_axis("Mouse ScrollWheel", wheel);
            ASSERT_TRUE(frame());
            const eng::Vec3 at = cam->position();
            ASSERT_LT(std::abs(at.x), room.x / 2) << i;
            ASSERT_LT(std::abs(at.z), room.z / 2) << i;
            ASSERT_GT(at.y, 0) << i;
        }
    }
}

// The game does not run while photo mode is on; leaving puts the camera, the
// clock and the dog back exactly, and the Escape that left reaches nothing else.
TEST_P(PhotoLevel, LeavingPutsTheLevelBackAsItWas) {
    eng::Object* dog = nullptr;
    for (auto& d : Gameplay_Handler::_instance->Dog)
        if (d && d->active_in_hierarchy()) dog = d.get();
    ASSERT_TRUE(dog);
    const eng::Vec3 cam_at = cam->local_position(), dog_at = dog->position();
    const eng::Quat cam_turn = cam->local_rotation();
    const eng::Time before = engine->time;
    const auto parts = dog->get_all_in_children<eng::MeshRenderer>(true);
    std::vector<bool> shown;
    for (auto* m : parts) shown.push_back(m->enabled());
    const bool paused = Gameplay_Handler::_instance->Levelpause->active_self();

    open();
    engine->input.tap("h");  // hide the dog
    ASSERT_TRUE(frame());
    for (auto* m : parts) EXPECT_FALSE(m->enabled());
    for (int i = 0; i < 60; ++i) {
        engine->input.set_axis("Look X", 1);
        engine->input.set_axis("Mouse ScrollWheel", 0.3f);
        ASSERT_TRUE(frame());
    }
    engine->input.set_axis("Look X", 0);
    engine->input.set_axis("Mouse ScrollWheel", 0);
    EXPECT_NE(cam->local_position(), cam_at);
    engine->input.tap("escape");
    ASSERT_TRUE(frame());  // the frame that leaves is still photo mode's
    EXPECT_FALSE(photo->on());

    EXPECT_EQ(cam->local_position(), cam_at);
    EXPECT_EQ(cam->local_rotation(), cam_turn);
    EXPECT_EQ(dog->position(), dog_at);
    EXPECT_EQ(engine->time.frame, before.frame);
    EXPECT_EQ(engine->time.real_time, before.real_time);
    EXPECT_EQ(engine->time.time, before.time);
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->enabled(), shown[i]);
    EXPECT_FALSE(engine->input.key_down("escape"));
    EXPECT_FALSE(frame());
    EXPECT_EQ(Gameplay_Handler::_instance->Levelpause->active_self(), paused);
}

INSTANTIATE_TEST_SUITE_P(AllTen, PhotoLevel,
                         testing::Values(Level{0, 1}, Level{0, 2}, Level{0, 3}, Level{0, 4},
                                         Level{0, 5}, Level{1, 1}, Level{1, 2}, Level{1, 3},
                                         Level{1, 4}, Level{1, 5}),
                         level_name);

// Where it cannot open: in the menu, and with no window to have one.
TEST(PhotoModeOutsideALevel, AskingInTheMenuOrWithoutAWindowDoesNothing) {
    auto engine = make_game_test_engine();
    ASSERT_TRUE(engine->scenes.load_now(engine->scene, 1));
    run_frames(*engine, 2);
    eng::clear_log_lines();
    open_photo_mode();  // no window's photo mode yet
    EXPECT_NE(eng::log_lines().back().find("only a windowed game"), std::string::npos);
    PhotoMode photo;
    open_photo_mode();
    EXPECT_FALSE(photo.frame(*engine, 1.0f / 60));
    engine->input.tap("f12");
    EXPECT_FALSE(photo.frame(*engine, 1.0f / 60));
    EXPECT_FALSE(photo.on());
}

std::string toast(const PhotoMode& p) {
    const eng::Object* t = p.overlay().find("PhotoCanvas/PhotoToast/Label");
    return t ? t->get<eng::Text>()->text : "(no toast shown)";
}

class PhotoTaken : public PhotoLevel {
  protected:
    fs::path dir = fresh_test_dir("photo_taken");
    void TearDown() override {
        unsetenv("XDG_PICTURES_DIR");
        fs::remove_all(dir);
    }
    void take() {
        const std::vector<uint8_t> grey(64 * 48 * 4, 128);
        photo->take(*engine, 64, 48, grey);
    }
};

// The toast says where the photo went, or why it went nowhere; the game plays on.
TEST_P(PhotoTaken, TheToastSaysWhereThePhotoWentOrWhyNot) {
    setenv("XDG_PICTURES_DIR", (dir / "pictures").c_str(), 1);
    open();
    take();
    ASSERT_EQ(std::distance(fs::directory_iterator(dir / "pictures" / "Pawmont"), {}), 1);
    const fs::path written = fs::directory_iterator(dir / "pictures" / "Pawmont")->path();
    EXPECT_EQ(toast(*photo), "Photo saved to " + written.string());

    // A file where the folder should be: no folder can be made there.
    std::ofstream(dir / "blocked") << "not a folder";
    setenv("XDG_PICTURES_DIR", (dir / "blocked").c_str(), 1);
    eng::clear_log_lines();
    take();
    const std::string said = "cannot make the folder " + (dir / "blocked" / "Pawmont").string();
    EXPECT_EQ(toast(*photo).rfind("Photo not saved: " + said, 0), 0) << toast(*photo);
    ASSERT_FALSE(eng::log_lines().empty());
    EXPECT_NE(eng::log_lines().back().find("photo: not saved: " + said), std::string::npos);
    EXPECT_TRUE(photo->on());
}

INSTANTIATE_TEST_SUITE_P(HouseOne, PhotoTaken, testing::Values(Level{0, 1}), level_name);

}  // namespace
