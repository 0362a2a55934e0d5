// The autoplay bot: plays a level scene with a player's inputs only. It
// holds the joystick towards the nearest intact breakable that the level's
// objectives still need, switches running on with the run button, jumps
// with the jump button when it is stuck on something low, and lets the
// dog's attack volume do the breaking by running into things. It sees the
// level through rays, as a player sees the screen. On the way it eats when
// its health runs low and takes any booster it passes.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/driver.h"
#include "engine/animal/animal_controller.h"
#include "engine/animal/joystick.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "level/booster.h"
#include "level/eat_trigger.h"
#include "level/gameplay_handler.h"
#include "level/level_manger.h"
#include "level/object_breaking_detection.h"
#include "level/objectives.h"
#include "level/score_of_breaking_object.h"
#include "progress/keys.h"
#include "scenes/scenes.h"

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr float kGiveUp = 12;  // seconds on one target before trying another
constexpr float kHungry = 30;  // health below which the next stop is the food
constexpr float kPassing = 3;  // a booster this near is worth the detour

class Autoplay : public Driver {
  public:
    void before_frame(eng::Engine& e) override;
    bool finished() const override { return finished_; }
    int exit_code() const override { return !finished_ ? 4 : failed_ ? 3 : 0; }
    std::string summary(eng::Engine& e) const override;

  private:
    eng::Object* pick_target(eng::Engine& e, eng::Object* dog);
    eng::Object* detour(eng::Engine& e, const Gameplay_Handler& gh, eng::Object* dog);
    Vec2 steer(eng::Engine& e, eng::Object* dog, eng::Object* target, Vec2 want);
    // Clicks the active button of that name, kept in `found` for next time.
    void click(eng::Engine& e, const char* name, eng::Ref<eng::Button>& found);

    bool finished_ = false;
    bool failed_ = false;
    // Times count from the level's start: the first frame the bot sees it,
    // which is its first frame when the bot is there from the level's load
    // (--autoplay, or a script's autoplay right after wait-scene).
    const Gameplay_Handler* level_ = nullptr;
    double level_start_ = 0;
    double finished_at_ = 0;
    eng::Ref<eng::Object> target_;
    // The level's run and jump buttons, kept: a search of the scene by name
    // makes room on the heap, and the bot clicks them often.
    eng::Ref<eng::Button> run_button_, jump_button_;
    double target_since_ = 0;
    std::map<const eng::Object*, double> skipped_;  // target -> until when
    Vec3 last_pos_{0};
    double last_check_ = 0;
    double escape_until_ = 0;
    float escape_turn_ = 90;
    int stuck_count_ = 0;
    // Lists filled afresh each frame, kept for their room.
    std::vector<ObjectBreakingDetection*> breakables_;
    std::vector<Eat_Trigger*> meals_;
    std::vector<booster*> boosters_;
    std::vector<eng::Object*> candidates_;
};

bool in_level_scene(eng::Engine& e) { return is_level_scene(e.scenes.current()); }

eng::Object* active_dog(Gameplay_Handler& gh) {
    for (auto& d : gh.Dog)
        if (d && d->active_in_hierarchy()) return d.get();
    return nullptr;
}

Vec2 planar(Vec3 v) { return {v.x, v.z}; }

Vec2 rotate(Vec2 v, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void Autoplay::click(eng::Engine& e, const char* name, eng::Ref<eng::Button>& found) {
    if (!found || !found->active_and_enabled()) {
        eng::Object* o = e.scene.find(name);
        found = o ? o->get<eng::Button>() : nullptr;
    }
    if (found) found->click();
}

eng::Object* Autoplay::pick_target(eng::Engine& e, eng::Object* dog) {
    const Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    const Level_Manger* lm = Level_Manger::instance.get();
    if (!gh || !lm) return nullptr;
    const auto [chapter, level] = gh->playing();
    const ObjectiveKind* row = objectives_of(chapter, level);
    if (!row) return nullptr;
    eng::Object* best = nullptr;
    float best_d = 1e9f;
    e.scene.find_all(breakables_);
    for (ObjectBreakingDetection* b : breakables_) {
        eng::Object* o = b->object();
        auto* shape = o->get<eng::MeshCollider>();
        auto* score = o->get<ScoreOfBreakingObject>();
        if (!o->active_in_hierarchy() || !shape || !shape->enabled() || !score) continue;
        const BreakableKind* kind = breakable_kind(score->name);
        if (!kind) continue;
        bool needed = false;
        for (int i = 0; i < 3; ++i)
            needed =
                needed || (row[i].counter == kind->counter && *kind->counter < lm->*row[i].target);
        if (!needed) continue;
        if (auto it = skipped_.find(o); it != skipped_.end() && it->second > e.time.real_time)
            continue;
        const float d = glm::length(planar(o->position() - dog->position()));
        if (d < best_d) best_d = d, best = o;
    }
    return best;
}

// Food when hungry, else an unspent booster close by, else nothing. A meal
// counts once the dog stands at the bowl: it then walks off to come back for
// the next one.
eng::Object* Autoplay::detour(eng::Engine& e, const Gameplay_Handler& gh, eng::Object* dog) {
    const double now = e.time.real_time;
    auto nearest = [&](const std::vector<eng::Object*>& candidates, float within) {
        eng::Object* best = nullptr;
        float best_d = within;
        for (eng::Object* o : candidates) {
            if (!o->active_in_hierarchy()) continue;
            if (auto it = skipped_.find(o); it != skipped_.end() && it->second > now) continue;
            const float d = glm::length(planar(o->position() - dog->position()));
            if (d < best_d) best_d = d, best = o;
        }
        return best;
    };
    if (gh.playerHealth < kHungry) {
        e.scene.find_all(meals_);
        candidates_.clear();
        for (Eat_Trigger* f : meals_) candidates_.push_back(f->object());
        if (eng::Object* meal = nearest(candidates_, 1e9f)) {
            if (glm::length(planar(meal->position() - dog->position())) < 0.6f)
                skipped_[meal] = now + 4;
            return meal;
        }
    }
    e.scene.find_all(boosters_);
    candidates_.clear();
    for (booster* b : boosters_)
        if (auto* box = b->object()->get<eng::BoxCollider>(); box && box->enabled())
            candidates_.push_back(b->object());
    return nearest(candidates_, kPassing);
}

// Whether the dog's body can go `len` along `dir` at knee and chest height,
// with a ray down each side; hitting the target itself is fine.
bool clear(eng::Engine& e, eng::Object* dog, eng::Object* target, Vec2 dir, float len) {
    const Vec3 d(dir.x, 0, dir.y);
    const Vec3 side = glm::normalize(glm::cross(d, Vec3(0, 1, 0))) * 0.3f;
    for (float h : {0.35f, 0.75f})
        for (const Vec3& off : {Vec3(0), side, -side}) {
            const Vec3 from = dog->position() + Vec3(0, h, 0) + off;
            auto hit = e.physics->raycast(from, from + d * len, ~0u, dog);
            if (!hit) continue;
            const eng::Object* o = hit->collider->object();
            if (target && (o == target || o->is_descendant_of(target))) continue;
            if (o->tag == "breakable") continue;  // the attack volume clears those
            return false;
        }
    return true;
}

Vec2 Autoplay::steer(eng::Engine& e, eng::Object* dog, eng::Object* target, Vec2 want) {
    const float dist = glm::length(want);
    if (dist < 1e-3f) return {0, 0};
    const Vec2 dir = want / dist;
    const float look = std::min(dist, 1.6f);
    if (e.time.real_time < escape_until_) return rotate(dir, escape_turn_);
    for (float turn :
         {0.f, 20.f, -20.f, 40.f, -40.f, 60.f, -60.f, 85.f, -85.f, 115.f, -115.f, 150.f, -150.f}) {
        const Vec2 d = rotate(dir, turn);
        if (clear(e, dog, target, d, look)) return d;
    }
    return rotate(dir, 180);
}

void Autoplay::before_frame(eng::Engine& e) {
    if (finished_ || !in_level_scene(e)) return;
    Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    if (!gh) return;
    if (gh != level_) level_ = gh, level_start_ = e.time.real_time;
    const auto after = [&] {
        return " after " + std::to_string(int(e.time.real_time - level_start_)) + " s";
    };
    if (gh->Levelcomplete && gh->Levelcomplete->active_self()) {
        finished_ = true;
        finished_at_ = e.time.real_time;
        eng::log("autoplay: level complete" + after() + ", score " +
                 std::to_string(gh->scoreCount));
        return;
    }
    if (gh->Levelfailed && gh->Levelfailed->active_self()) {
        finished_ = failed_ = true;
        finished_at_ = e.time.real_time;
        eng::log("autoplay: level failed" + after());
        return;
    }
    eng::Object* dog = active_dog(*gh);
    eng::Joystick* stick = gh->joystick ? gh->joystick->get<eng::Joystick>() : nullptr;
    // Hidden controls cannot be touched: wait, as a player would.
    if (!dog || !stick || !gh->joystick->active_in_hierarchy()) return;
    if (auto* c = dog->get<eng::AnimalController>(); c && !c->running())
        click(e, "RunButton", run_button_);

    const double now = e.time.real_time;
    eng::Object* target = detour(e, *gh, dog);
    if (!target) target = pick_target(e, dog);
    if (target != target_.get()) {
        target_ = target;
        target_since_ = now;
    }
    if (!target) {
        stick->release();
        return;
    }
    if (now - target_since_ > kGiveUp) {
        skipped_[target] = now + 20;  // try the others first
        target_ = nullptr;
        return;
    }

    // Stuck: barely moved for a second while pushing on.
    if (now - last_check_ >= 1.0) {
        if (glm::length(planar(dog->position() - last_pos_)) < 0.3f && now > escape_until_) {
            ++stuck_count_;
            escape_turn_ = (stuck_count_ % 2) ? 100.0f : -100.0f;
            escape_until_ = now + 0.8;
            click(e, "JumpButton", jump_button_);
        }
        last_pos_ = dog->position();
        last_check_ = now;
    }
    const Vec2 d = steer(e, dog, target, planar(target->position() - dog->position()));
    stick->set_axis(d);
}

// "house level 1: complete after 9 s of game time, score 240, coins 500".
std::string Autoplay::summary(eng::Engine& e) const {
    const int seconds = int((finished_ ? finished_at_ : e.time.real_time) - level_start_);
    const std::string after = " after " + std::to_string(seconds) + " s of game time";
    Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    if (!in_level_scene(e) || !gh) return "autoplay: no level was played" + after;
    // The level the scene shows, whatever was stored.
    int level = 0;
    for (size_t i = 0; i < gh->level.size() && !level; ++i)
        if (gh->level[i] && gh->level[i]->active_self()) level = int(i) + 1;
    const std::string result = !finished_ ? "neither complete nor failed"
                               : failed_  ? "failed"
                                          : "complete";
    return e.scenes.name(e.scenes.current()) + " level " + std::to_string(level) + ": " + result +
           after + ", score " + std::to_string(gh->scoreCount) + ", coins " +
           std::to_string(progress::read(keys::XP));
}

}  // namespace

std::unique_ptr<Driver> make_autoplay_driver() { return std::make_unique<Autoplay>(); }
