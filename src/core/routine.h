#pragma once
// Timed routines: coroutines of a component that wait for game seconds, real seconds, the next
// frame or another routine. The runtime resumes them after the per-frame steps; they end when
// they finish, are stopped, or their object is deactivated or destroyed.
#include <memory>
#include <string>

#include "core/coro.h"
#include "core/ref.h"

namespace nh {

class Component;

struct RoutineState {
    enum class Wait { None, NextFrame, GameTime, RealTime, Routine };
    coro::coroutine_handle<> handle;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    std::string name; // set when started by name
    Wait wait = Wait::None;
    double until = 0;
    unsigned long long frame = 0;
    std::shared_ptr<RoutineState> awaited;
    bool running = false; // inside resume()
    bool finished = false;
    bool stopRequested = false;

    bool alive() const { return !finished && !stopRequested; }
};

// What a routine method returns. Not yet running until handed to startCoroutine (or awaited).
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    explicit operator bool() const { return bool(h_); }

    // `co_await Child()` starts the child on the same component and waits until it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle h_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

// A started routine. Harmless to keep or stop after the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool running() const { return s_ && s_->alive(); }
    explicit operator bool() const { return bool(s_); }
    const std::shared_ptr<RoutineState>& state() const { return s_; }

    struct Awaiter {
        std::shared_ptr<RoutineState> s;
        bool await_ready() const noexcept { return !s || !s->alive(); }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{s_}; }

private:
    std::shared_ptr<RoutineState> s_;
};

struct WaitSeconds {
    double seconds;
    bool realTime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Game seconds: they stand still while the time scale is 0.
inline WaitSeconds seconds(double s) {
    return WaitSeconds{s, false};
}
// Unscaled seconds: they run on while the game is paused.
inline WaitSeconds realSeconds(double s) {
    return WaitSeconds{s, true};
}
inline WaitNextFrame nextFrame() {
    return {};
}

} // namespace nh
