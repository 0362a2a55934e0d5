/*
 * Turns a co_await on a wait into a wake condition in the routine's promise, which
 * Scene::run_routines() tests on later passes before it resumes the routine.
 */
#include "engine/routine.h"

#include "engine/time.h"

namespace eng {

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    const Time& t = time();
    p.wake = kind;
    switch (kind) {
        case WakeKind::Scaled:
            p.wake_at = t.time + seconds;
            break;
        case WakeKind::Real:
            p.wake_at = t.real_time + seconds;
            break;
        case WakeKind::Frame:
            p.wake_frame = t.frame + 1;
            break;
        case WakeKind::Now:
            break;
    }
}

}  // namespace eng
