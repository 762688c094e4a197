// The touch look: one finger on the right half of the screen turns the body (yaw) and the
// camera (pitch), at the sensitivity the settings slider stores.
#include "core/runtime.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/time.h"
#include "engine/input/input.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_service.h"
#include "game/player/functions.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
const char* const sensitivityKey = "Sensitivity";

// 0 on the slider gives 2, the middle 4, the right end 6.
float sensitivityOf(float sliderValue) {
    return (1 - sliderValue) * -4 + 6;
}
} // namespace

bool PlayerControl::setUpSensitivity() {
    if (!slidSen) return false;
    Settings& settings = Settings::current();
    if (settings.hasKey(sensitivityKey)) {
        slidSen->setValue(settings.getFloat(sensitivityKey));
        // Read back: the slider pulls a stored value into its range.
        actualsensitivity = sensitivityOf(slidSen->value());
    } else {
        slidSen->setValue(0.5f);
        actualsensitivity = sensitivityCst;
    }
    return true;
}

void PlayerControl::ValueSensitivitySliderChanged() {
    if (!slidSen) return;
    const float value = slidSen->value();
    Settings::current().setFloat(sensitivityKey, value);
    actualsensitivity = sensitivityOf(value);
}

std::vector<Touch> PlayerControl::frameTouches() const {
    // Touches that began on a control (the joystick, a button) belong to the interface.
    if (auto* ui = Runtime::current().service<UiService>()) return ui->gameTouches();
    return Input::touches();
}

void PlayerControl::GetInput() {
    lookPos = Vec2(0);
    const int halfWidth = Screen::width() / 2;
    const std::vector<Touch> touches = frameTouches();
    for (const Touch& touch : touches) {
        const bool tracked = !myTouch.empty() && touch.fingerId == myTouch.front().fingerId;
        if (touch.phase == Touch::Phase::Began && touch.position.x > float(halfWidth) && myTouch.empty())
            myTouch.push_back(touch);
        if (touch.phase == Touch::Phase::Moved && tracked)
            lookPos = touch.deltaPosition * Time::deltaTime() * 2.0f;
        if (touch.phase == Touch::Phase::Ended && tracked) myTouch.erase(myTouch.begin());
    }
}

bool PlayerControl::UpdateLook(bool x, bool y) {
    if (x) {
        rotationX += lookPos.x * actualsensitivity;
        rotationX = Functions::ClampAngle(rotationX, -360, 360);
        xQuaternion = math::angleAxis(rotationX, Vec3(0, 1, 0));
        transform().setLocalRotation(originalRotation * xQuaternion);
    }
    if (y) {
        rotationY += lookPos.y * actualsensitivity;
        rotationY = Functions::ClampAngle(rotationY, -70, 70);
        // About the left axis, so that a positive pitch and an upward drag look up.
        yQuaternion = math::angleAxis(rotationY, Vec3(-1, 0, 0));
        Transform* camera = mainCamera();
        if (!camera) return false;
        // The camera rides the body, which already carries the start rotation; its own start
        // pose is the base, or a player placed turned would look off to the side.
        camera->setLocalRotation(mainCameraInitialRotation * yQuaternion);
    }
    return true;
}

PlayerControl::Place PlayerControl::place() const {
    return {transform().position(), rotationX, rotationY};
}

void PlayerControl::applyPendingPlace() {
    if (!pendingPlace) return;
    const Place p = *pendingPlace;
    pendingPlace.reset();
    if (transform().parent()) transform().setParent(nullptr);
    transform().setPosition(p.position);
    rotationX = p.yaw;
    rotationY = p.pitch;
    lookPos = Vec2(0);
    UpdateLook(true, true);
}
