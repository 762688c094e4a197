/*
 * Decides what a girl does about the markers she can see. Update advances a timer and acts on the
 * current state: Patrol scans for markers, Alert watches the one found until it is time to chase,
 * Chase keeps the follow component supplied with a target, and Confused waits for sight to return
 * or time to run out. ChangeState makes the switches, restarting the timer and enabling the patrol
 * or follow component to suit. Sightings, detection, touches and death go out as events, which
 * other components subscribe to.
 */
#include "game/enemies/enemy_los.h"

#include <algorithm>
#include <cmath>

#include "core/runtime.h"
#include "core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/enemies/enemy_follow.h"
#include "game/enemies/enemy_patrol.h"
#include "game/enemies/enemy_vision.h"

using namespace nh;

namespace Sightline {

const char* stateName(EnemyLOSState s) {
    switch (s) {
    case EnemyLOSState::Patrol:
        return "Patrol";
    case EnemyLOSState::Alert:
        return "Alert";
    case EnemyLOSState::Chase:
        return "Chase";
    case EnemyLOSState::Confused:
        return "Confused";
    }
    return "";
}

EnemyLOS::~EnemyLOS() = default;

void EnemyLOS::Describe(ComponentInfo<EnemyLOS>& c) {
    c.NH_FIELD(vision_angle)
        .NH_FIELD(vision_range)
        .NH_FIELD(vision_height)
        .NH_FIELD(vision_depth)
        .NH_FIELD(touch_range)
        .NH_FIELD(detect_time)
        .NH_FIELD(alerted_time)
        .NH_FIELD(vision_mask)
        .NH_FIELD(follow_time)
        .NH_FIELD(dont_return)
        .NH_FIELD(eye)
        .NH_FIELD(vision_prefab)
        .NH_FIELD(death_fx_prefab)
        .NH_STATE(enemy_patrol)
        .NH_STATE(enemy_follow)
        .NH_STATE(enemy)
        .NH_STATE(state)
        .NH_STATE(seen_character)
        .NH_STATE(vision)
        .NH_STATE(state_timer)
        .NH_STATE(anim)
        .NH_MESSAGE(OnDeath);
}

void EnemyLOS::Start() {
    anim = Ref<Animator>(getComponentInChildren<Animator>(true));
    enemy_patrol = Ref<EnemyPatrol>(getComponent<EnemyPatrol>());
    enemy_follow = Ref<EnemyFollow>(getComponent<EnemyFollow>());
    enemy = Ref<Enemy>(getComponent<Enemy>());
    if (enemy) {
        Ref<EnemyLOS> self(this);
        subscribedMover_ = enemy;
        deathHandler_ = enemy->onDeath.add([self] {
            if (self) self->OnDeath();
        });
    }
    if (vision_prefab) {
        GameObject* copy = Instantiate(vision_prefab.get(), GetEye(), Quat(1, 0, 0, 0));
        copy->transform().setParent(&transform(), true);
        if (auto* v = copy->getComponent<EnemyVision>()) {
            vision = Ref<EnemyVision>(v);
            v->target = Ref<EnemyLOS>(this);
            // The cone takes this girl's own angle and range, so it matches what inSight tests.
            v->vision_angle = vision_angle;
            v->vision_range = vision_range;
        }
    }
    // Comes last, because it enables and disables the patrol and follow components fetched above.
    ChangeState(EnemyLOSState::Patrol);
}

void EnemyLOS::OnDestroy() {
    if (subscribedMover_) subscribedMover_->onDeath.remove(deathHandler_);
    subscribedMover_.reset();
}

// The timer restarts on every call, even for the state she is already in, so the time limits in
// Update count from the latest call. The seen character is forgotten only on entering Patrol;
// Confused keeps it, so that she can pick up the same chase again.
void EnemyLOS::ChangeState(EnemyLOSState s) {
    state = s;
    state_timer = 0;
    anim = Ref<Animator>(getComponentInChildren<Animator>(false));
    switch (s) {
    case EnemyLOSState::Patrol:
        if (anim) anim->Play("Chase");
        seen_character.reset();
        break;
    case EnemyLOSState::Chase:
        if (anim) anim->Play("Run");
        break;
    case EnemyLOSState::Alert:
    case EnemyLOSState::Confused:
        if (anim) anim->Play("Idle");
        break;
    }
    // At most one of the two is on, and in Alert and Confused neither is. Switching the follow
    // component on clears its memory timer and starts its taunts.
    if (enemy_patrol) enemy_patrol->setEnabled(s == EnemyLOSState::Patrol);
    if (enemy_follow) enemy_follow->setEnabled(s == EnemyLOSState::Chase);
}

Vec3 EnemyLOS::GetEye() const {
    return eye ? eye->position() : transform().position();
}

// Passes a target that is in the cone, or closer to the eye than touch_range, provided that no
// other collider blocks the ray. The range is measured flat, with height limited separately: less
// than vision_height above the eye and at most vision_depth below it. Being within touch_range
// replaces the range, height and angle tests, but not the ray.
bool EnemyLOS::inSight(GameObject* obj, float range_offset, float angle_offset, bool withAngle) const {
    const Vec3 e = GetEye();
    const Vec3 p = obj->transform().position();
    const Vec3 d(p.x - e.x, 0, p.z - e.z);
    const float h = glm::length(d);
    bool inCone = h < vision_range + range_offset && p.y - e.y < vision_height && e.y - p.y <= vision_depth;
    if (inCone && withAngle) {
        const Vec3 f = transform().forward();
        const float lengths = glm::length(f) * h;
        // A target straight above or below has no flat direction; its angle stays 0 and counts as
        // dead ahead.
        float a = 0;
        if (lengths >= 1e-15f)
            a = std::acos(std::clamp(glm::dot(f, d) / lengths, -1.0f, 1.0f)) * math::Rad2Deg;
        // The angle is the full width of the cone: 90 lets through targets less than 45 degrees to
        // either side.
        inCone = a < (vision_angle + angle_offset) * 0.5f;
    }
    if (!obj->activeInHierarchy()) return false;
    const bool touching = glm::length(p - e) < touch_range;
    if (!inCone && !touching) return false;

    // The ray runs level at the eye's height and only as far as the target's flat distance, so
    // hitting nothing means that nothing stands between.
    const Vec3 dir = h <= 1e-5f ? Vec3(0) : d / h;
    RaycastHit hit;
    if (!Physics::raycast(e, dir, h, uint32_t(vision_mask), hit)) return true;
    // A hit on the target or on any collider below it (a child's) is seeing it.
    Transform* t = hit.collider ? &hit.collider->transform() : nullptr;
    return t && (t == &obj->transform() || t->isChildOf(&obj->transform()));
}

bool EnemyLOS::CanSeeObject(GameObject* obj, float range_offset, float angle_offset) const {
    return obj && inSight(obj, range_offset, angle_offset, true);
}

// Leaves out the angle, so it also holds for a target behind her. Alert uses it to turn toward
// someone who has stepped out of the cone.
bool EnemyLOS::CouldSeeObject(GameObject* obj, float range_offset) const {
    return obj && inSight(obj, range_offset, 0, false);
}

bool EnemyLOS::CanSeeVisionTarget(VisionTarget* target, float range_offset, float angle_offset) const {
    // Clearing a marker's visible flag hides it from every sight test that goes through here; the
    // kill uses this on the player.
    if (!target || target->destroyed() || !target->visible) return false;
    return CanSeeObject(target->gameObject(), range_offset, angle_offset);
}

// Measured from her own position, not the eye, and with no ray, so a wall does not prevent a
// touch.
bool EnemyLOS::CanTouchObject(GameObject* obj) const {
    return obj && glm::length(obj->transform().position() - transform().position()) < touch_range;
}

// Null clears the target, which makes the follow component fall back on its memory.
void EnemyLOS::setFollowTarget(VisionTarget* t) {
    if (enemy_follow) enemy_follow->target = t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}

void EnemyLOS::sightScan() {
    // A copy: a handler may create or destroy markers.
    const std::vector<VisionTarget*> markers = VisionTarget::GetAll();
    for (VisionTarget* m : markers) {
        if (m == seen_character.get()) continue;
        if (CanSeeVisionTarget(m, 0, 0)) {
            seen_character = Ref<VisionTarget>(m);
            // The state changes before the event goes out, so handlers find her already in Alert.
            // With two markers in sight both raise the event, and the last one stays as the seen
            // character.
            ChangeState(EnemyLOSState::Alert);
            onSeeTarget.invoke(m);
        }
    }
}

// Catches a marker close to her that the cone or the ray missed. It runs after sightScan in the
// same frame and skips the marker found there, so one sighting is not announced twice.
void EnemyLOS::touchScan() {
    const std::vector<VisionTarget*> markers = VisionTarget::GetAll();
    for (VisionTarget* m : markers) {
        if (m == seen_character.get()) continue;
        if (m->visible && CanTouchObject(m->gameObject())) {
            seen_character = Ref<VisionTarget>(m);
            ChangeState(EnemyLOSState::Alert);
            onSeeTarget.invoke(m);
        }
    }
}

// Repeats on every call while a marker is in reach and does not test its visible flag; listeners
// have to filter. The event carries the seen character, whichever marker is near.
void EnemyLOS::touchReport() {
    const std::vector<VisionTarget*> markers = VisionTarget::GetAll();
    for (VisionTarget* m : markers)
        if (CanTouchObject(m->gameObject())) onTouchTarget.invoke(seen_character.get());
}

// The states are tested one after another, not as alternatives: a marker found in Patrol is
// handled as Alert in the same frame, and an Alert that turns into Chase goes on into the Chase
// block.
void EnemyLOS::Update() {
    state_timer += Time::deltaTime();
    if (state == EnemyLOSState::Patrol) {
        sightScan();
        touchScan();
    }
    if (state == EnemyLOSState::Alert) {
        if (!seen_character) {
            ChangeState(EnemyLOSState::Patrol);
            return;
        }
        GameObject* obj = seen_character->gameObject();
        if (enemy && CouldSeeObject(obj, 0)) enemy->FaceToward(obj->transform().position(), 1);
        // With a detect_time of 0.5 and an alerted_time of 3, a player in sight at any moment
        // after half a second is chased, and one who stays hidden until three seconds have passed
        // is given up.
        if (state_timer > detect_time && CanSeeVisionTarget(seen_character.get(), 0, 0) && enemy_follow) {
            ChangeState(EnemyLOSState::Chase);
            setFollowTarget(seen_character.get());
            if (dont_return && enemy_patrol) {
                enemy_patrol->alerted = true;
                enemy_patrol->rand_facing = enemy_patrol->RandomFacing();
            }
            onDetectTarget.invoke(seen_character.get());
        }
        // The state is tested again because the block above may have just started a chase, which
        // must not be reported or ended as an alert.
        if (state == EnemyLOSState::Alert && state_timer > alerted_time) ChangeState(EnemyLOSState::Patrol);
        if (state == EnemyLOSState::Alert) touchReport();
    }
    if (state == EnemyLOSState::Chase) {
        if (!seen_character) {
            ChangeState(EnemyLOSState::Patrol);
            return;
        }
        const bool s = CanSeeVisionTarget(seen_character.get(), 0, 0);
        setFollowTarget(s ? seen_character.get() : nullptr);
        // The timer counts from the start of the chase, not from the loss of sight: once
        // follow_time has passed, the first frame without sight ends the chase.
        if (!s && state_timer > follow_time) ChangeState(EnemyLOSState::Patrol);
        if (!s && enemy_follow && enemy_follow->HasReachedTarget()) ChangeState(EnemyLOSState::Confused);
        touchReport();
        // Leaves a change made here to be acted on in the next frame.
        return;
    }
    if (state == EnemyLOSState::Confused) {
        if (CanSeeVisionTarget(seen_character.get(), 0, 0)) {
            ChangeState(EnemyLOSState::Chase);
            // She hunts what she sees, as when the chase began from alert.
            setFollowTarget(seen_character.get());
        }
        // A chase begun just above has set the timer back to 0, so this does not cancel it.
        if (state_timer > alerted_time) ChangeState(EnemyLOSState::Patrol);
    }
}

// Passes the mover's death on to this component's own listeners, after hiding the cone.
void EnemyLOS::OnDeath() {
    if (vision && vision->gameObject()) vision->gameObject()->setActive(false);
    onDeath.invoke();
}

} // namespace Sightline
