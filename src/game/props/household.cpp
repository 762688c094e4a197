#include "game/props/household.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/time.h"
#include "engine/physics/collider.h"
#include "engine/platform/platform.h"

using namespace nh;

namespace props {
float ease(float value, float target, float rate, float dt) {
    return value + (target - value) * std::clamp(rate * dt, 0.0f, 1.0f);
}
Vec3 ease(const Vec3& value, const Vec3& target, float rate, float dt) {
    return value + (target - value) * std::clamp(rate * dt, 0.0f, 1.0f);
}
} // namespace props

void LightSwitch::Start() {
    myTransform = transform().find("Move");
    if (!myTransform) log::warning("LightSwitch " + transform().path() + " has no child \"Move\"");
    if (type == Type::Toggle && myTransform) {
        closedRotation = myTransform->eulerAngles();
        openedRotation = closedRotation + Vec3(60, 0, 0);
        currentRotation = isOn ? openedRotation : closedRotation;
        myTransform->setParent(transform().parent(), true);
    } else if (type == Type::Push) {
        openedPosition = transform().find("Open");
        closedPosition = transform().find("Closed");
        if (openedPosition) openedPosition->setParent(transform().parent(), true);
        if (closedPosition) closedPosition->setParent(transform().parent(), true);
    }
    Adjust();
}

void LightSwitch::Update() {
    if (!myTransform) return;
    const float dt = Time::deltaTime();
    if (type == Type::Toggle) {
        currentRotation = props::ease(currentRotation, isOn ? openedRotation : closedRotation, 5, dt);
        myTransform->setEulerAngles(currentRotation);
    } else if (type == Type::Push) {
        Transform* to = isOn ? openedPosition.get() : closedPosition.get();
        if (to) myTransform->setPosition(props::ease(myTransform->position(), to->position(), 5, dt));
    }
}

void LightSwitch::PushButton() {
    isOn = !isOn;
    Adjust();
}

void LightSwitch::Adjust() {
    if (bulbLight) bulbLight->setActive(isOn);
}

void Blinds::Start() {
    angles_.assign(slat.size(), Vec3(0));
    for (size_t i = 0; i < slat.size(); ++i)
        if (slat[i]) angles_[i] = slat[i]->localEulerAngles();
}

Vec3 Blinds::target() const {
    if (type == Type::Horizontal) return open ? Vec3(0, 100, 0) : Vec3(0, 180, 0);
    return open ? Vec3(0, 0, 10) : Vec3(0, 0, 90);
}

void Blinds::Update() {
    const Vec3 to = target();
    const float dt = Time::deltaTime();
    if (angles_.size() != slat.size()) Start();
    for (size_t i = 0; i < slat.size(); ++i) {
        if (!slat[i]) continue;
        angles_[i] = props::ease(angles_[i], to, 1, dt);
        slat[i]->setLocalEulerAngles(angles_[i]);
    }
}

void Blinds::PushButton() {
    open = !open;
    Transform* parent = transform().parent();
    if (!parent) return;
    if (auto* col = parent->gameObject()->getComponent<Collider>()) col->setEnabled(!open);
}

void Clock::Start() {
    h = transform().find("H");
    m = transform().find("M");
    s = transform().find("S");
}

void Clock::Update() {
    const double t = Platform::localTimeOfDay();
    auto turn = [](Transform* hand, double degrees) {
        if (hand) hand->setLocalRotation(math::angleAxis(float(std::fmod(degrees, 360.0)), Vec3(0, 1, 0)));
    };
    turn(h.get(), t / 3600.0 * hoursToDegrees);
    turn(m.get(), t / 60.0 * minutesToDegrees);
    turn(s.get(), t * minutesToDegrees);
}

void Pendulum::Update() {
    Transform* parent = transform().parent();
    if (!parent) return;
    parent->setLocalEulerAngles(Vec3(0, 180 + 5 * std::sin(2 * Time::timeAsDouble()), 0));
}
