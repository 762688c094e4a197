// What happens around the player's feet: climbing a caught ladder, riding "Moving" platforms,
// pushing ajar doors by walking into them, and the camera bob with the ladder's step sounds.
#include <cmath>

#include "core/time.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/ui/fixed_joystick.h"
#include "game/openables/interact.h"
#include "game/player/functions.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
constexpr float pushOverTopSeconds = 0.3f;
constexpr float halfPi = 1.5707964f;
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;
constexpr float bobRate = 5.85f; // radians per second: one cycle in about 1.07 s

// A NaN component counts as standing still.
bool nonZero(float v) {
    return !std::isnan(v) && v != 0;
}
} // namespace

bool PlayerControl::ladderBranch() {
    if (!fixedJoystick) return false;
    const float climb = fixedJoystick->Vertical();
    moveDirection = Vec3(0, climb, 0);
    if (castRay(transform().position(), transform().forward(), 1, ladderLayer)) {
        const float turn = math::clamp01(Time::deltaTime() * 5);
        transform().setRotation(
            glm::slerp(transform().rotation(), hitObject()->transform().rotation(), turn));
        if (!UpdateLook(false, true)) return false;
        // The look goes on from the ladder's facing once the player steps off.
        rotationX = transform().eulerAngles().y;
        moveDirection = transform().transformDirection(Vec3(0, climb, 0));
        ladderDelay = pushOverTopSeconds;
    } else {
        // Past the top: the walking branch pushes the player over the edge for ladderDelay.
        onLadder = false;
    }
    if (moveDirection.y < 0 &&
        castRay(transform().position(), -transform().up(), 0.5f, Physics::DefaultRaycastLayers)) {
        // Climbing down, the feet reached the floor: no push.
        onLadder = false;
        ladderDelay = 0;
    }
    return true;
}

void PlayerControl::movingPlatforms() {
    Transform* parent = nullptr;
    if (castRay(transform().position(), Vec3(0, -1, 0), 1.5f, Physics::DefaultRaycastLayers) &&
        hitObject()->compareTag("Moving"))
        parent = &hitObject()->transform();
    if (transform().parent() != parent) transform().setParent(parent);
}

void PlayerControl::doorPush() {
    if (std::fabs(moveDirection.x) <= 0.2f && std::fabs(moveDirection.z) <= 0.2f) return;
    Vec3 direction = transform().transformDirection(moveDirection);
    const float length = glm::length(direction);
    direction = length > 0.00001f ? direction / length : Vec3(0);
    if (!castRay(transform().position(), direction, 3, defaultLayer)) return;
    GameObject* door = hitObject();
    if (door->compareTag("Interact") && isPushableAjarDoor(*door)) door->sendMessage("Toggle");
}

bool PlayerControl::isPushableAjarDoor(GameObject& door) const {
    auto* i = door.getComponent<Interact>();
    return i && i->type == Interact::Type::Vertical && i->state == Interact::State::Ajar;
}

void PlayerControl::cameraBobAndLadderSteps() {
    const bool moving =
        nonZero(moveDirection.x) || (onLadder && nonZero(moveDirection.y)) || nonZero(moveDirection.z);
    Vec3 bobTarget;
    if (moving) {
        if (bobTimer >= twoPi) {
            bobTimer = 0;
            moveSound = 0;
            takeStep();
        } else {
            bobTimer += Time::deltaTime() * bobRate;
            if ((bobTimer < halfPi && moveSound == 0) || (bobTimer > pi && moveSound == 1)) takeStep();
        }
        bobTarget = Vec3(std::cos(bobTimer) * 0.26f, std::fabs(std::sin(bobTimer) * 0.65f) - 0.334f, 0);
    } else {
        bobTimer = halfPi;
        moveSound = 1;
        bobTarget = Vec3(0, 0.05f, 0);
    }
    cameraBob = math::lerp(cameraBob, bobTarget, math::clamp01(Time::deltaTime()));
}

void PlayerControl::takeStep() {
    // Walking on floors makes no step sound; a ladder without a valid number has none either.
    if (onLadder && ladderSound >= 0 && size_t(ladderSound) < surfaceSound.size())
        Functions::PlaySound(surfaceSound[size_t(ladderSound)], feetSource.get(), 0.3f, 0.1f);
    ++moveSound;
}
