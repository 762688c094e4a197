/*
 * Runs while the sight component has this component enabled, which is during a chase. Each frame
 * Update picks a point, the visible target or else the remembered one, and passes it to the mover.
 * When the memory runs out it sends the girl into the Confused state, which disables this
 * component and with it the taunts.
 */
#include "game/enemies/enemy_follow.h"

#include "core/random.h"
#include "core/time.h"
#include "engine/anim/animator.h"
#include "game/audio/sound_manager.h"
#include "game/enemies/enemy_los.h"

using namespace nh;

namespace Sightline {

void EnemyFollow::Start() {
    enemy = Ref<Enemy>(getComponent<Enemy>());
    last_seen_pos = transform().position();
}

void EnemyFollow::OnEnable() {
    // Each hunt starts with a fresh memory: a girl who turned confused when her memory ran out
    // and sees the player again must not give up again in the very next frame.
    memory_timer = 0;
    soundCoroutine = startCoroutine(&EnemyFollow::PeriodicSoundCheck);
}

void EnemyFollow::OnDisable() {
    if (soundCoroutine) stopCoroutine(soundCoroutine);
    soundCoroutine = RoutineHandle();
}

void EnemyFollow::Update() {
    if (!enemy) return;
    Vec3 p = target ? target->transform().position() : last_seen_pos;
    if (!target && last_target && memory_duration > 0.1f) {
        memory_timer += Time::deltaTime();
        if (memory_timer < memory_duration) {
            // While the memory lasts she is led by the player's real position, not the place of
            // the last sighting. With a memory of 4 s she keeps up for 4 s behind a wall, then
            // gives up. A duration of 0.1 or less turns this off.
            p = last_target->transform().position();
            last_seen_pos = p;
        } else {
            if (auto* los = getComponent<EnemyLOS>()) los->ChangeState(EnemyLOSState::Confused);
            if (auto* anim = getComponentInChildren<Animator>(true)) anim->Play("Idle");
        }
    }
    enemy->MoveTo(p, speed_mult);
    // Has to follow MoveTo: without a path the move target is the point just set there.
    enemy->FaceToward(enemy->GetMoveTarget(), 2);
    if (target) {
        last_target = target;
        last_seen_pos = target->transform().position();
        memory_timer = 0;
    }
}

bool EnemyFollow::HasReachedTarget() const {
    const Vec3 goal = target ? target->transform().position() : last_seen_pos;
    return glm::length(transform().position() - goal) < 0.5f;
}

Routine EnemyFollow::PeriodicSoundCheck() {
    for (;;) {
        // One try in five speaks, so a taunt comes after about two and a half minutes of hunting
        // on average.
        co_await seconds(double(Random::range(20, 40)));
        if (Random::value() < 0.2f) {
            if (SoundManager* sm = SoundManager::Instance())
                sm->startCoroutine(sm->CRPlaySound(sm->donotstop, false, 0.3f));
        }
    }
}

} // namespace Sightline
