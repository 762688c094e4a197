/*
 * Collects input events as they arrive and turns them into a snapshot once per frame. feed passes
 * an event to the onFeed listeners, then updates the fingers, keys, sticks or queued presses;
 * frameBegin builds touches_ from the fingers and moves the queued presses into this frame's
 * flags. Touches and presses therefore change only in frameBegin, while keys and sticks read as
 * last fed. The right stick's look finger skips feed, so listeners do not hear of it.
 */
#include "engine/input/input_service.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "core/screen.h"

namespace nh {

namespace {

// Works on the stick's length rather than per axis, which keeps the direction. With a zone of 0.2,
// length 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and a corner of (1, 1) is held to length 1. The
// negated test sends NaN to zero too.
Vec2 withoutDeadZone(Vec2 v) {
    float len = glm::length(v);
    if (!(len > InputService::StickDeadZone)) return Vec2(0);
    // Rescaled so the stick still reaches 1 at the rim.
    float scaled = std::min(1.0f, (len - InputService::StickDeadZone) / (1 - InputService::StickDeadZone));
    return v * (scaled / len);
}

const char* phaseName(Touch::Phase p) {
    switch (p) {
    case Touch::Phase::Began:
        return "began";
    case Touch::Phase::Moved:
        return "moved";
    case Touch::Phase::Stationary:
        return "stationary";
    case Touch::Phase::Ended:
        return "ended";
    case Touch::Phase::Canceled:
        return "canceled";
    }
    return "?";
}

} // namespace

// A finger's phases: Began in the first frame after it went down, at the point where it went
// down; then Moved or Stationary; Ended or Canceled once, in the first frame after it lifted. A
// finger that goes down and up between two frames still reports Began, and Ended a frame later,
// so a quick tap is never lost. Its id is free again after the Ended frame.
void InputService::frameBegin(Runtime&) {
    // Comes before the loop so that a look finger put down now reports Began in this same frame.
    driveLookFinger();
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        // Movement before the first report is held over: down at (100, 100) and moved to (130,
        // 100) gives Began at (100, 100), then a delta of (30, 0) a frame later.
        if (f.began) {
            t.phase = Touch::Phase::Began;
            t.position = f.downPos;
            f.reported = f.downPos;
            f.began = false;
        } else {
            t.position = f.pos;
            t.deltaPosition = f.pos - f.reported;
            f.reported = f.pos;
            if (f.lifted) {
                t.phase = f.canceled ? Touch::Phase::Canceled : Touch::Phase::Ended;
                f.ended = true;
            } else
                t.phase = t.deltaPosition != Vec2(0) ? Touch::Phase::Moved : Touch::Phase::Stationary;
        }
        touches_.push_back(t);
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });

    // Several presses between two frames merge into one.
    interactThisFrame_ = interactQueued_;
    pauseThisFrame_ = pauseQueued_;
    interactQueued_ = pauseQueued_ = false;
}

// Skips lifted fingers, so a raw id can go down again while its old finger still waits to report
// Ended; the two then have different ids.
InputService::Finger* InputService::activeFinger(int64_t rawId) {
    for (Finger& f : fingers_)
        if (f.rawId == rawId && !f.lifted) return &f;
    return nullptr;
}

// With ids 0 and 2 in the list this gives 1. Lifted fingers still count until frameBegin removes
// them.
int InputService::lowestFreeId() const {
    for (int id = 0;; ++id) {
        bool used =
            std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
        if (!used) return id;
    }
}

void InputService::downFinger(int64_t rawId, Vec2 px) {
    // A second down without an up in between (a lost event) is read as a move.
    if (Finger* f = activeFinger(rawId)) {
        f->pos = px;
        return;
    }
    Finger f;
    f.rawId = rawId;
    f.id = lowestFreeId();
    f.downPos = f.pos = f.reported = px;
    fingers_.push_back(f);
}

void InputService::moveFinger(int64_t rawId, Vec2 px) {
    if (Finger* f = activeFinger(rawId)) f->pos = px;
}

void InputService::liftFinger(int64_t rawId) {
    if (Finger* f = activeFinger(rawId)) f->lifted = true;
}

void InputService::cancelFingers() {
    // A finger that had already lifted keeps its Ended.
    for (Finger& f : fingers_)
        if (!f.lifted) f.lifted = f.canceled = true;
    // The look finger was canceled as well; clearing the flag lets a stick still held put down a
    // new one at the anchor.
    padLookDown_ = false;
}

void InputService::feed(const InputEvent& e) {
    using K = InputEvent::Kind;
    // Comes before onFeed, so listeners never see a dropped key, and before keys_ is indexed,
    // where Key::Count would be one past the end.
    if ((e.kind == K::KeyDown || e.kind == K::KeyUp) && (e.key < Key::W || e.key >= Key::Count)) return;
    onFeed(e);
    switch (e.kind) {
    case K::FingerDown:
        downFinger(e.finger, e.position);
        return;
    case K::FingerMove:
        moveFinger(e.finger, e.position);
        return;
    case K::FingerUp:
        liftFinger(e.finger);
        return;
    case K::CancelAll:
        cancelFingers();
        return;
    case K::KeyDown:
        // Auto-repeat arrives as more downs: only the first one presses.
        if (!keys_[int(e.key)]) {
            if (e.key == Key::E || e.key == Key::Space) interactQueued_ = true;
            if (e.key == Key::Escape) pauseQueued_ = true;
        }
        keys_[int(e.key)] = true;
        return;
    case K::KeyUp:
        keys_[int(e.key)] = false;
        return;
    case K::PadMove:
        padMove_ = e.position;
        return;
    case K::PadLook:
        padLook_ = e.position;
        return;
    case K::Interact:
        interactQueued_ = true;
        return;
    case K::Pause:
        pauseQueued_ = true;
        return;
    case K::Focus:
        changeFocus(e.on);
        return;
    }
}

void InputService::changeFocus(bool focused) {
    // A repeated report changes nothing and raises no event.
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) {
        cancelFingers();
        std::fill(std::begin(keys_), std::end(keys_), false);
        padMove_ = padLook_ = Vec2(0);
    }
    // Raised last, so listeners already find the keys released and the sticks centred.
    onFocusChanged(focused);
}

Vec2 InputService::keyboardAxes() const {
    auto held = [this](Key a, Key b) { return keys_[int(a)] || keys_[int(b)]; };
    Vec2 v(0);
    if (held(Key::D, Key::Right)) v.x += 1;
    if (held(Key::A, Key::Left)) v.x -= 1;
    if (held(Key::W, Key::Up)) v.y += 1;
    if (held(Key::S, Key::Down)) v.y -= 1;
    // Opposite keys cancel out; W with D gives (1, 1), shortened to about (0.71, 0.71).
    float len = glm::length(v);
    return len > 1 ? v / len : v;
}

Vec2 InputService::gamepadAxes() const {
    return withoutDeadZone(padMove_);
}
Vec2 InputService::lookAxes() const {
    return withoutDeadZone(padLook_);
}

Vec2 InputService::moveAxes() const {
    Vec2 keys = keyboardAxes();
    // Tests the sum, not the keys: A and D held together cancel to zero, and the stick answers.
    return keys != Vec2(0) ? keys : gamepadAxes();
}

// Called once per frame. The first frame of a tilt only puts the finger down at the anchor; later
// ones move it, by 10 pixels for a look of 0.5 at the default 20. Centring the stick lifts it, and
// the next tilt starts from the anchor again.
void InputService::driveLookFinger() {
    Vec2 look = lookAxes();
    bool wanted = padLookFinger && focused_ && look != Vec2(0);
    if (wanted && !padLookDown_) {
        padLookPos_ = padLookAnchor * Vec2(float(Screen::width()), float(Screen::height()));
        downFinger(PadLookFinger, padLookPos_);
        padLookDown_ = true;
    } else if (wanted) {
        padLookPos_ += look * padLookPixelsPerFrame;
        moveFinger(PadLookFinger, padLookPos_);
    } else if (padLookDown_) {
        liftFinger(PadLookFinger);
        padLookDown_ = false;
    }
}

ValueRecord InputService::dumpState(const Runtime&) const {
    ValueArray list;
    for (const Touch& t : touches_)
        list.push_back(ValueRecord{{"fingerId", int64_t(t.fingerId)},
                                   {"phase", std::string(phaseName(t.phase))},
                                   {"position", t.position},
                                   {"deltaPosition", t.deltaPosition}});
    // With no touches and no movement the record stays empty.
    if (list.empty() && moveAxes() == Vec2(0)) return {};
    return {{"touches", list}, {"moveAxes", moveAxes()}};
}

} // namespace nh

namespace nh {

namespace {
// Indexed by the Key's value, so the order must follow the enum; the assert below catches only a
// wrong count.
const char* const kKeyNames[] = {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "E", "Space", "Escape"};
static_assert(std::size(kKeyNames) == size_t(Key::Count));
} // namespace

const char* keyName(Key k) {
    return k >= Key::W && k < Key::Count ? kKeyNames[int(k)] : nullptr;
}

// Exact, case-sensitive match: "Up" is found at index 4, which is Key::Up.
Key keyNamed(const char* name) {
    for (int i = 0; i < int(Key::Count); ++i)
        if (std::string_view(kKeyNames[i]) == name) return Key(i);
    return Key::Count;
}

} // namespace nh
