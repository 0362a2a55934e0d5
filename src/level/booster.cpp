/*
 * Both ways in end in the same boost routine: the trigger starts it at once, while showreward only
 * asks for the video and completeReward follows when the ads service signals completion. That
 * signal is connected only while the component is enabled.
 */
#include "level/booster.h"

#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/ads.h"
#include "engine/time.h"
#include "level/pickup_effects.h"
#include "services/mediation_settings.h"

void booster::on_enable() {
    subscription_ = eng::ads().rewarded_completed.connect([this] { completeReward(); });
}

void booster::on_disable() {
    eng::ads().rewarded_completed.disconnect(subscription_);
    subscription_ = 0;
}

void booster::on_trigger_begin(eng::Collider& other) {
    if (other.object()->tag != "Animal") return;
    start_routine(boost());
    spend(*object());
}

void booster::showreward() {
    eng::ads().request_rewarded(MediationSettings::rewardedAdUnitId);
    eng::ads().show_rewarded();
}

void booster::completeReward() {
    start_routine(boost());
    if (auto* mr = object()->get<eng::MeshRenderer>()) mr->set_enabled(false);
}

eng::Routine booster::boost() {
    eng::set_time_scale(1.5f);
    if (effect) effect->set_active(true);
    // While this is set, ObjectBreakingDetection also breaks on a solid hit by the dog.
    booster_check = true;
    co_await eng::wait(50.0f);
    booster_check = false;
    if (effect) effect->set_active(false);
    eng::set_time_scale(1.0f);
}
