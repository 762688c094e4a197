/*
 * Unlock raises a flag, and the next Update starts the animate routine, which animateCalled keeps
 * from starting twice. The routine moves the pivot, lets the body fall, disables lockedObject and
 * destroys the whole padlock. Start has to find all the parts first, or Unlock does nothing.
 */
#include "game/openables/lock.h"

#include "core/log.h"
#include "core/runtime.h"
#include "core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

using namespace nh;

namespace {
// The slide lasts about 1.1 seconds: 22 steps with a wait of 0.05 after each.
constexpr int slideSteps = 22;
constexpr double slideWait = 0.05;
constexpr float slideRate = 2;
constexpr int tipSteps = 2;
constexpr double tipWait = 0.1;
constexpr float tipRate = 10;
constexpr double fallSeconds = 0.25;

// The share of the remaining way one step covers; it depends on the current frame's length, not on
// the wait between steps.
float fraction(float rate) {
    return math::clamp01(rate * Time::deltaTime());
}
} // namespace

void Lock::Start() {
    animateCalled = false;
    openedRotation = Vec3(0, 0, 180);
    Transform* pivot = transform().find("Pivot");
    Transform* open = pivot ? pivot->find("Open") : nullptr;
    std::string missing;
    if (!pivot)
        missing = "a child \"Pivot\"";
    else if (!open)
        missing = "a child \"Open\" under its \"Pivot\"";
    else if (!lockedObject)
        missing = "its lockedObject";
    else if (!getComponent<Rigidbody>())
        missing = "a Rigidbody";
    if (!missing.empty()) {
        log::warning("Lock " + gameObject()->path() + ": needs " + missing + "; it is left inert");
        inert = true;
        return;
    }
    myTransform = Ref<Transform>(pivot);
    openedPosition = Ref<Transform>(open);
    // Left under the pivot, the marker would move along with it and the slide would never get
    // nearer.
    open->setParent(&transform());
}

void Lock::Unlock() {
    if (inert) return;
    unlocked = true;
    gameObject()->tag = "Untagged";
}

void Lock::Update() {
    if (unlocked && !animateCalled) {
        animateCalled = true;
        startCoroutine(&Lock::animate);
    }
}

Routine Lock::animate() {
    for (int i = 0; i < slideSteps; ++i) {
        // Tested again at each step, since either object may have gone during the wait.
        if (!myTransform || !openedPosition) co_return;
        const Vec3 at = myTransform->position();
        myTransform->setPosition(at + (openedPosition->position() - at) * fraction(slideRate));
        co_await seconds(slideWait);
    }
    if (!myTransform) co_return;
    currentRotation = myTransform->eulerAngles();
    for (int i = 0; i < tipSteps; ++i) {
        if (!myTransform) co_return;
        // In frames of 0.02 seconds each step covers 0.2 of the way: an angle of 0 heading for 180
        // goes to 36, then 64.8.
        currentRotation += (openedRotation - currentRotation) * fraction(tipRate);
        myTransform->setEulerAngles(currentRotation);
        co_await seconds(tipWait);
    }
    auto* body = getComponent<Rigidbody>();
    if (!body) co_return;
    // From here physics moves the body, so the padlock falls during the wait before it is
    // destroyed.
    body->isKinematic = false;
    if (lockedObject) lockedObject->setEnabled(false);
    co_await seconds(fallSeconds);
    Destroy(gameObject());
}
