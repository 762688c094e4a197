/*
 * Static front for game code: each query looks up the current runtime's input service afresh and
 * passes the question on. With no runtime or no service the answers are an empty touch list, zero
 * axes or false, so callers need no check of their own.
 */
#include "engine/input/input.h"

#include <string>

#include "core/log.h"
#include "core/runtime.h"
#include "engine/input/input_service.h"

namespace nh {

InputService* Input::service() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->service<InputService>() : nullptr;
}

const std::vector<Touch>& Input::touches() {
    // Returned by reference, so it must outlive the call; const and static, it stays empty.
    static const std::vector<Touch> none;
    InputService* s = service();
    return s ? s->touches() : none;
}

int Input::touchCount() {
    return int(touches().size());
}

Touch Input::getTouch(int i) {
    const auto& all = touches();
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (i < 0 || i >= int(all.size())) {
        log::error("Input::getTouch(" + std::to_string(i) + "): only " + std::to_string(all.size()) +
                   " touches");
        return {};
    }
    return all[size_t(i)];
}

Vec2 Input::keyboardAxes() {
    InputService* s = service();
    return s ? s->keyboardAxes() : Vec2(0);
}

Vec2 Input::moveAxes() {
    InputService* s = service();
    return s ? s->moveAxes() : Vec2(0);
}

Vec2 Input::lookAxes() {
    InputService* s = service();
    return s ? s->lookAxes() : Vec2(0);
}

bool Input::interactPressed() {
    InputService* s = service();
    return s && s->interactPressed();
}

bool Input::pausePressed() {
    InputService* s = service();
    return s && s->pausePressed();
}

bool Input::keyHeld(Key k) {
    InputService* s = service();
    return s && s->keyHeld(k);
}

} // namespace nh
