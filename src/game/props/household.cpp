/*
 * Drives the household parts by easing or by direct calculation. Switches and blinds flip a flag
 * on a push, and their Update eases the moving part toward the pose that flag asks for. The clock
 * and the pendulum compute their angles afresh from the time and keep no progress of their own.
 * The fish and the fridge light draw random values whenever a short timer runs out.
 */
#include "game/props/household.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/random.h"
#include "core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/mesh_renderer.h"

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
        // Begins in the pose of the stored state, so a switch that starts on does not swing into
        // place.
        currentRotation = isOn ? openedRotation : closedRotation;
        myTransform->setParent(transform().parent(), true);
    } else if (type == Type::Push) {
        openedPosition = transform().find("Open");
        closedPosition = transform().find("Closed");
        if (openedPosition) openedPosition->setParent(transform().parent(), true);
        if (closedPosition) closedPosition->setParent(transform().parent(), true);
    }
    // Brings the bulb in line with isOn before the first push.
    Adjust();
}

void LightSwitch::Update() {
    if (!myTransform) return;
    const float dt = Time::deltaTime();
    if (type == Type::Toggle) {
        currentRotation = props::ease(currentRotation, isOn ? openedRotation : closedRotation, 5, dt);
        myTransform->setEulerAngles(currentRotation);
    } else if (type == Type::Push) {
        // Without the marker for this state the button stays where it is.
        Transform* to = isOn ? openedPosition.get() : closedPosition.get();
        if (to) myTransform->setPosition(props::ease(myTransform->position(), to->position(), 5, dt));
    }
}

void LightSwitch::PushButton() {
    isOn = !isOn;
    Adjust();
}

void LightSwitch::Adjust() {
    // The bulb changes at once, while the moving part is still easing.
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
    // Reads the angles again when the number of slats has changed, so the index below stays within
    // angles_.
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
    // Open blinds switch off the parent's collider, closed ones switch it back on.
    if (auto* col = parent->gameObject()->getComponent<Collider>()) col->setEnabled(!open);
}

void Clock::Start() {
    h = transform().find("H");
    m = transform().find("M");
    s = transform().find("S");
}

void Clock::Update() {
    const double t = Platform::localTimeOfDay();
    // The remainder is taken in double, before the angle is narrowed to float. At 15:30 the hour
    // hand gets 15.5 * 30 = 465, which becomes 105, and the minute hand 5580, which becomes 180.
    auto turn = [](Transform* hand, double degrees) {
        if (hand) hand->setLocalRotation(math::angleAxis(float(std::fmod(degrees, 360.0)), Vec3(0, 1, 0)));
    };
    turn(h.get(), t / 3600.0 * hoursToDegrees);
    turn(m.get(), t / 60.0 * minutesToDegrees);
    // Seconds share the minutes' factor, as both have 60 steps of 6 degrees in a turn.
    turn(s.get(), t * minutesToDegrees);
}

void Pendulum::Update() {
    Transform* parent = transform().parent();
    if (!parent) return;
    // Swings the parent between 175 and 185 degrees, once in about 3.14 seconds, and overwrites
    // its other local angles with 0.
    parent->setLocalEulerAngles(Vec3(0, 180 + 5 * std::sin(2 * Time::timeAsDouble()), 0));
}

namespace {
// Spherical interpolation of two points as vectors from the origin: the direction by angle, the
// length linearly.
Vec3 slerpPoint(const Vec3& a, const Vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a), lb = glm::length(b);
    // A point at the origin has no direction, so the straight line is used.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vec3 da = a / la, db = b / lb;
    const float angle = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
    Vec3 dir = da;
    // For nearly equal directions sin(angle) is close to 0 and the division would be unstable, so
    // da is kept.
    if (angle > 1e-5f) dir = (da * std::sin((1 - t) * angle) + db * std::sin(t * angle)) / std::sin(angle);
    return glm::normalize(dir) * (la + (lb - la) * t);
}
} // namespace

void Fish::Start() {
    startPosition = transform().position();
    targetPosition = startPosition;
}

void Fish::Update() {
    const float dt = Time::deltaTime();
    if (wait > 0) {
        wait -= dt;
        transform().setPosition(slerpPoint(transform().position(), targetPosition, dt * speed));
        // Looking at a point the fish already occupies would give no direction.
        if (glm::length(targetPosition - transform().position()) > 1e-4f) transform().lookAt(targetPosition);
        return;
    }
    wait = Random::range(0.2f, 0.5f);
    speed = Random::range(0.3f, 0.5f);
    distance = Random::range(0.5f, 1.0f);
    const float r1 = Random::value(), r2 = Random::value(), r3 = Random::value();
    // Measured from the start, not the present place, so the targets never drift away. At distance
    // 1 they lie within 0.5 in x, 0.25 in y and 1 in z.
    targetPosition = startPosition +
                     Vec3((r1 - 0.5f) * distance, (r2 - 0.5f) * distance * 0.5f, (r3 - 0.5f) * distance * 2);
}

void FridgeLight::Start() {
    if (auto* r = getComponent<Renderer>()) mat = r->material();
    // Hidden until the first flicker step sets a size, about 0.2 seconds later.
    transform().setLocalScale(Vec3(0));
}

void FridgeLight::Update() {
    const float dt = Time::deltaTime();
    if (delay > 0) {
        delay -= dt;
    } else {
        delay = 0.1f;
        RaycastHit hit;
        // The beam ends 0.1 short of what the ray hits: a hit at 0.6 gives 0.5, and no hit gives
        // the full 1.
        maxLength_ =
            Physics::raycast(transform().position(), transform().up(), 1, Physics::DefaultRaycastLayers, hit)
                ? hit.distance - 0.1f
                : 1;
    }
    if (flicker < 0.2f) {
        flicker += dt;
        return;
    }
    tint = Random::range(0.9f, 1.0f);
    if (mat) mat->setColor("_TintColor", Color{0.5f, 0.5f, 0.5f, tint * 0.25f});
    // The length varies only between 97% and 100%, as tint lies between 0.9 and 1.
    transform().setLocalScale(Vec3(1, maxLength_ * (tint * 0.3f + 0.7f), 1));
    flicker = Random::range(0.0f, 0.1f);
}
