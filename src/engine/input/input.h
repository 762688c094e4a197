#pragma once
// What game code reads of the input, on the current runtime's input service: this frame's
// touches and the desktop controls. Without an input service there are no touches.
#include <vector>

#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace nh {

class InputService;

class Input {
public:
    static const std::vector<Touch>& touches();
    static int touchCount();
    // Out of range gives an empty touch and a log line.
    static Touch getTouch(int i);

    static Vec2 keyboardAxes();
    // Keys while any is held, else the gamepad's left stick.
    static Vec2 moveAxes();
    static Vec2 lookAxes();
    static bool interactPressed();
    static bool pausePressed();
    static bool keyHeld(Key k);

    static InputService* service();
};

} // namespace nh
