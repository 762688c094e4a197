/*
 * Connects coroutine suspension to the runtime. Each awaiter records in the shared RoutineState
 * what the routine waits for, and the runtime reads that record to decide when to resume it.
 */
#include "core/routine.h"

#include <exception>

#include "core/log.h"
#include "core/runtime.h"

namespace nh {

void Routine::promise_type::unhandled_exception() {
    // The game's logic has no exceptions; one escaping a routine ends that routine only.
    try {
        // Rethrowing the current exception lets the handlers below tell its type.
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        log::error("routine ended by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // Emptying the source leaves one owner, so the frame is destroyed once.
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    auto& ps = parent.promise().state;
    // The child runs at once up to its first wait. If it could not start, the parent also carries
    // on.
    RoutineHandle h = Runtime::current().startRoutine(ps->owner, std::move(child));
    if (!h.running()) return false; // finished in its first step: carry on at once
    ps->wait = RoutineState::Wait::Routine;
    ps->awaited = h.state();
    return true;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
    auto& st = h.promise().state;
    st->wait = RoutineState::Wait::Routine;
    st->awaited = s;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Runtime& rt = Runtime::current();
    auto& st = h.promise().state;
    st->wait = realTime ? RoutineState::Wait::RealTime : RoutineState::Wait::GameTime;
    // The deadline is absolute: 0.5 seconds asked at time 2.0 is due at 2.5.
    st->until = (realTime ? rt.unscaledTime() : rt.time()) + seconds;
    st->frame = rt.frameCount();
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
    auto& st = h.promise().state;
    st->wait = RoutineState::Wait::NextFrame;
    st->frame = Runtime::current().frameCount();
}

} // namespace nh
