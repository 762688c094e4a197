#pragma once
// One thing that happened to the input between two frames, in the service's own terms: what the
// SDL pump, a headless script and the autoplay bot all hand to InputService::feed, and what a
// recording writes down and a replay hands back.
#include <cstdint>

#include "core/math.h"
#include "engine/input/key.h"

namespace nh {

struct InputEvent {
    enum class Kind {
        FingerDown, // finger, position
        FingerMove, // finger, position
        FingerUp,   // finger
        CancelAll,
        KeyDown, // key
        KeyUp,   // key
        PadMove, // position: the left stick, -1..1 each, up positive
        PadLook, // position: the right stick
        Interact,
        Pause,
        Focus, // on
    };

    Kind kind = Kind::CancelAll;
    int64_t finger = 0;
    Vec2 position{0};
    Key key = Key::Count;
    bool on = false;

    static InputEvent fingerDown(int64_t id, Vec2 px) { return {Kind::FingerDown, id, px}; }
    static InputEvent fingerMove(int64_t id, Vec2 px) { return {Kind::FingerMove, id, px}; }
    static InputEvent fingerUp(int64_t id) { return {Kind::FingerUp, id}; }
    static InputEvent keyDown(Key k) { return {Kind::KeyDown, 0, Vec2(0), k}; }
    static InputEvent keyUp(Key k) { return {Kind::KeyUp, 0, Vec2(0), k}; }
    static InputEvent padMove(Vec2 axes) { return {Kind::PadMove, 0, axes}; }
    static InputEvent padLook(Vec2 axes) { return {Kind::PadLook, 0, axes}; }
    static InputEvent focus(bool focused) { return {Kind::Focus, 0, Vec2(0), Key::Count, focused}; }

    bool operator==(const InputEvent&) const = default;
};

// The names the keys have in recordings; Key::Count has none.
const char* keyName(Key k);
// Key::Count for a name that is none of them.
Key keyNamed(const char* name);

} // namespace nh
