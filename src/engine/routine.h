// Resumable routines, as C++20 coroutines.
//
//   eng::Routine blink() {
//       co_await eng::wait(1.0f);       // one second of scaled game time
//       co_await eng::wait_real(0.5f);  // half a second of real time
//       co_await eng::next_frame();
//   }
//   start_routine(blink());             // from a component
//
// A routine belongs to the object that started it and ends when that object
// is deactivated or destroyed. It runs at once up to its first wait.
#pragma once

#include <coroutine>
#include <exception>

namespace eng {

enum class WakeKind { Now, Scaled, Real, Frame };

class Routine {
  public:
    struct promise_type {
        WakeKind wake = WakeKind::Now;
        double wake_at = 0;
        unsigned long long wake_frame = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    Handle h_;
};

struct WaitAwaiter {
    WakeKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Seconds of scaled game time: frozen while the time scale is 0.
inline WaitAwaiter wait(float seconds) { return {WakeKind::Scaled, seconds}; }
// Seconds of real time, whatever the time scale.
inline WaitAwaiter wait_real(float seconds) { return {WakeKind::Real, seconds}; }
// Resume on the next frame.
inline WaitAwaiter next_frame() { return {WakeKind::Frame, 0}; }

}  // namespace eng
