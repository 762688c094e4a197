// SDL's events in the service's terms: fingers with normalised coordinates become pixels from
// the bottom-left corner, the left mouse button becomes one more finger, and keys, gamepads and
// window focus become the desktop controls.
#include <SDL.h>

#include <algorithm>
#include <map>
#include <utility>

#include "core/screen.h"
#include "engine/input/input_service.h"

namespace nh {

struct InputService::SdlState {
    // An entry lasts from a finger's down to its up or a loss of focus, so each new press draws a
    // new raw id.
    std::map<std::pair<int64_t, int64_t>, int64_t> fingerRaw; // (touch device, finger) -> raw id
    // Far above any id a script feeds, so the two never meet.
    int64_t nextRaw = int64_t(1) << 40;
    // True between a left press and its release; motion without it is mere hovering and feeds
    // nothing.
    bool mouseDown = false;
    // Zero until setWindowSize is called; mouse points then count as pixels.
    int windowW = 0, windowH = 0;
    // An axis event carries one axis but the service takes both, so the other one is remembered
    // here.
    Vec2 padMove{0}, padLook{0};
    // Owned handles, opened when a device is added and closed on its removal or in the destructor.
    std::vector<SDL_GameController*> controllers;
};

// Constructor and destructor live here because the unique_ptr needs SdlState complete to create
// and delete it.
InputService::InputService() : sdl_(std::make_unique<SdlState>()) {}

InputService::~InputService() {
    for (SDL_GameController* c : sdl_->controllers) SDL_GameControllerClose(c);
}

void InputService::setWindowSize(int w, int h) {
    sdl_->windowW = w;
    sdl_->windowH = h;
}

void setTouchEmulationHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

namespace {

// Scancodes name physical positions, so W/A/S/D keep their places on any keyboard layout. Other
// keys become Key::Count, which feed drops.
Key keyOf(SDL_Scancode s) {
    switch (s) {
    case SDL_SCANCODE_W:
        return Key::W;
    case SDL_SCANCODE_A:
        return Key::A;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_D:
        return Key::D;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_E:
        return Key::E;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    default:
        return Key::Count;
    }
}

// Sint16 reaches one step further down than up: -32768 / 32767 lies just below -1, hence the
// clamp.
float axisValue(Sint16 v) {
    return std::clamp(float(v) / 32767.0f, -1.0f, 1.0f);
}

Vec2 screenSize() {
    return Vec2(float(Screen::width()), float(Screen::height()));
}

} // namespace

void InputService::handleWindowEvent(const void* sdlEvent) {
    handleSdlEvent(*static_cast<const SDL_Event*>(sdlEvent));
}

// Translates one event and passes it on through the public feeders, so onFeed listeners get it in
// the service's terms. Positions use the screen size at the time of the event.
void InputService::handleSdlEvent(const SDL_Event& e) {
    SdlState& s = *sdl_;
    // SDL's touch y runs downward from 0 to 1: (0.25, 0.25) on an 800x600 screen becomes (200,
    // 450).
    auto fingerPx = [](const SDL_TouchFingerEvent& f) { return Vec2(f.x, 1.0f - f.y) * screenSize(); };
    // Mouse coordinates are in window points, with y down.
    auto mousePx = [&s](int x, int y) {
        Vec2 size = screenSize();
        Vec2 scale(s.windowW > 0 ? size.x / float(s.windowW) : 1.0f,
                   s.windowH > 0 ? size.y / float(s.windowH) : 1.0f);
        return Vec2(float(x) * scale.x, size.y - float(y) * scale.y);
    };

    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = e.tfinger;
        // Touches that SDL makes from the mouse are skipped; the mouse cases below already feed
        // MouseFinger.
        if (f.touchId == SDL_MOUSE_TOUCHID) return;
        auto key = std::make_pair(int64_t(f.touchId), int64_t(f.fingerId));
        auto it = s.fingerRaw.find(key);
        if (e.type == SDL_FINGERDOWN) {
            // A second down for a finger still listed reuses its raw id, and downFinger then
            // treats it as a move.
            if (it == s.fingerRaw.end()) it = s.fingerRaw.emplace(key, s.nextRaw++).first;
            fingerDown(it->second, fingerPx(f));
        } else if (it == s.fingerRaw.end()) {
            return; // its down came before we were listening, or focus was lost since
        } else if (e.type == SDL_FINGERMOTION) {
            fingerMove(it->second, fingerPx(f));
        } else {
            // fingerUp carries no position, so the last point goes in first; after the lift,
            // moveFinger would no longer find the finger.
            fingerMove(it->second, fingerPx(f));
            fingerUp(it->second);
            s.fingerRaw.erase(it);
        }
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        s.mouseDown = true;
        fingerDown(MouseFinger, mousePx(e.button.x, e.button.y));
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !s.mouseDown) return;
        fingerMove(MouseFinger, mousePx(e.motion.x, e.motion.y));
        return;
    case SDL_MOUSEBUTTONUP:
        // Losing focus clears mouseDown, so the late release of a press already canceled is
        // ignored.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !s.mouseDown) return;
        s.mouseDown = false;
        fingerMove(MouseFinger, mousePx(e.button.x, e.button.y));
        fingerUp(MouseFinger);
        return;
    case SDL_KEYDOWN:
        keyDown(keyOf(e.key.keysym.scancode));
        return;
    case SDL_KEYUP:
        keyUp(keyOf(e.key.keysym.scancode));
        return;
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, while the removal event carries an instance id. A failed
        // open gives null and is not listed.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) s.controllers.push_back(c);
        return;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto gone = [&e](SDL_GameController* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
        };
        for (SDL_GameController* c : s.controllers)
            if (gone(c)) SDL_GameControllerClose(c);
        std::erase_if(s.controllers, gone);
        // Without these zeros a stick tilted at the moment of unplugging would keep its last value
        // in the service.
        s.padMove = s.padLook = Vec2(0);
        setGamepadMove(s.padMove);
        setGamepadLook(s.padLook);
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        float v = axisValue(e.caxis.value);
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            s.padMove.x = v;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL's stick y grows downward; the service wants up positive.
            s.padMove.y = -v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            s.padLook.x = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            s.padLook.y = -v;
            break;
        default:
            // Other axes, such as the triggers, leave before anything is fed.
            return;
        }
        setGamepadMove(s.padMove);
        setGamepadLook(s.padLook);
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) pressInteract();
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) pressPause();
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // setFocus(false) cancels the service's fingers, so their raw ids are forgotten too. A
            // later motion or up finds no entry and is ignored until the finger goes down again.
            s.fingerRaw.clear();
            s.mouseDown = false;
            s.padMove = s.padLook = Vec2(0);
            setFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            setFocus(true);
        }
        return;
    // May come along with a window focus event for the same switch; changeFocus ignores the second
    // report.
    case SDL_APP_WILLENTERBACKGROUND:
        s.fingerRaw.clear();
        s.mouseDown = false;
        setFocus(false);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        setFocus(true);
        return;
    default:
        return;
    }
}

} // namespace nh
