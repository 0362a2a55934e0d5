// A level made with the game's own builders, small enough to reason about:
// the sound manager, the level HUD, the coin and effect templates, one level
// (a floor) with the targets a test asks for, and the real dog standing on
// it at the origin, facing +z.
#pragma once

#include <map>
#include <string>

#include "engine/anim/animator.h"
#include "engine/animal/joystick.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "level/booster.h"
#include "level/broken_counters.h"
#include "level/gameplay_handler.h"
#include "level/level_manger.h"
#include "level/pickup_handler.h"
#include "scenes/breakable_builder.h"
#include "scenes/common.h"
#include "scenes/dog_builder.h"
#include "scenes/level_content.h"
#include "scenes/level_hud.h"
#include "scenes/level_scene.h"
#include "support/test_support.h"

class MiniLevel : public EngineTest {
  protected:
    // Set before SetUp runs (in the constructor of a derived fixture).
    std::map<std::string, int> targets;
    bool with_dog = true;
    // The stored chapter and level. A chapter with no objectives (say 9)
    // keeps the objective routine from completing the level under a test's
    // feet; a level out of range would play as level 1.
    int stored_level = 1;
    int stored_chapter = 0;

    Gameplay_Handler* gh = nullptr;
    Level_Manger* lm = nullptr;
    eng::Object* level = nullptr;
    eng::Object* dog = nullptr;
    eng::Object* coin = nullptr;
    eng::Object* coinfx = nullptr;

    void SetUp() override {
        BrokenCounters::clear_all();
        BrokenCounters::PreviousNameofBreakingObject = "null";
        BrokenCounters::sameObjectBreakingCount = 0;
        booster::booster_check = false;
        pickup_handler::tongue = false;
        engine->settings->set_int("chapter", stored_chapter);
        engine->settings->set_int(stored_chapter == 1 ? "Levelselectedjoy" : "Levelselected",
                                  stored_level);
        eng::Scene& s = scene();
        s.begin_build();
        build_sound_manager(s);
        level = s.create("Level1");
        level->set_active(false);
        lm = level->add<Level_Manger>();
        lm->player_spawn = s.create("PlayerSpawn", level);
        for (auto& [field, n] : targets) set_target(field, n);
        LevelData room;
        room.room.size = {20, 20};
        build_level_content(s, level, room);
        eng::Object* templates = s.create("Templates");
        coin = build_coin_template(s, templates);
        coinfx = build_coinfx_template(s, templates);
        gh = s.create("Gameplay_Handler")->add<Gameplay_Handler>();
        gh->level = {level, level, level, level, level};  // one room for all five levels
        gh->coin = coin;
        gh->playerHealth = 100;
        gh->decreasePerMinute = 0;
        gh->hit = eng::silent_clip("hit", 0.2f);
        gh->breakinSounds = {eng::silent_clip("break", 0.2f)};
        if (with_dog) {
            dog = build_dog(s, nullptr, "Dog", 0);
            gh->Dog = {dog};
        }
        build_level_hud(s, *gh);
        wire_dogs(*gh, coinfx);
        s.end_build();
        frames(1);
    }

    void set_target(const std::string& field, int n) {
        int Level_Manger::*f = target_field(field);
        ASSERT_NE(f, nullptr) << field << " is no target";
        lm->*f = n;
    }

    // A breakable of the game's own making, standing in the level.
    eng::Object* breakable(const std::string& kind, eng::Vec3 at, int score = 10) {
        scene().begin_build();
        eng::Object* o = build_breakable(scene(), level, kind, at, 0, score);
        scene().end_build();
        return o;
    }

    int plays_of(const std::string& clip) {
        int n = 0;
        for (auto& p : recorded_sound(*engine).played) n += p.clip == clip;
        return n;
    }
};
