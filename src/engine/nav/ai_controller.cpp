/*
 * Decides when the object's NavAgent gets its next destination and leaves the walking to the
 * agent. Both modes share wait_: seeking, it spaces out the orders even while the agent walks;
 * wandering, it runs down only after arrival.
 */
#include "engine/nav/ai_controller.h"

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_area.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/time.h"

namespace eng {

void AiController::on_enable() { wait_ = 0; }

void AiController::on_disable() {
    if (NavAgent* agent = object()->get<NavAgent>()) agent->stop();
}

void AiController::on_update() {
    NavAgent* agent = object()->get<NavAgent>();
    if (!agent || !agent->active_and_enabled()) return;
    if (mode == Mode::Seek && target) {
        wait_ -= delta_time();
        if (wait_ > 0) return;
        agent->set_destination(target->position());
        wait_ = 0.5f;
        return;
    }
    if (!agent->arrived()) return;
    if (wait_ > 0) {  // a pause at each stop
        wait_ -= delta_time();
        return;
    }
    const Vec3 here = object()->position();
    NavArea* area = agent->nav_area();
    // Without an area the goal is the present spot, so the agent has already arrived and only the
    // pauses repeat.
    agent->set_destination(area ? area->random_point(random(), here, wander_radius) : here);
    wait_ = random().range(pause_min, pause_max);
}

}  // namespace eng
