/*
 * Subscribes to the sight component's events and answers them with sound, animation and spawned
 * prefabs. A touch goes furthest: OnTouch checks that the player can be caught, takes the touch
 * flag, hides and freezes the player and starts killPlayer, which plays the death out on a timer
 * and then gives the flag back. The flag and the time of the last cue are static, so one girl's
 * kill holds off the others and one girl's cue keeps theirs silent.
 */
#include "game/enemies/enemy_demo.h"

#include "core/runtime.h"
#include "core/time.h"
#include "engine/anim/animation.h"
#include "engine/physics/character_controller.h"
#include "game/audio/sound_manager.h"
#include "game/enemies/character_footstep_audio.h"
#include "game/enemies/suspense.h"
#include "game/flow/fade_controller.h"
#include "game/player/player_control.h"

using namespace nh;

namespace Sightline {

namespace {
// Drops the height difference so that bodies turn without tilting. Points directly above each
// other give no direction, and get the identity rotation.
Quat flatLook(const Vec3& from, const Vec3& to) {
    Vec3 d(to.x - from.x, 0, to.z - from.z);
    if (glm::length(d) < 1e-6f) return Quat(1, 0, 0, 0);
    return math::lookRotation(d);
}

// The sound is chosen by member pointer, and its coroutine runs on the sound manager, not on the
// girl. Without a manager nothing plays.
void playManaged(SoundManager::Sound SoundManager::*sound, bool autoScaleVolume, float maxVolumeScale) {
    if (SoundManager* sm = SoundManager::Instance())
        sm->startCoroutine(sm->CRPlaySound(sm->*sound, autoScaleVolume, maxVolumeScale));
}
} // namespace

EnemyDemo::~EnemyDemo() = default;

void EnemyDemo::Start() {
    anim = Ref<Animator>(getComponentInChildren<Animator>(true));
    onTouchOngoing = false;
    // Shared by every girl, and it outlives the scene: a time from an earlier run's clock would
    // keep the first sighting of this one silent.
    lastTimePlayedSound = -1;
    agent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    enemy = Ref<EnemyLOS>(getComponent<EnemyLOS>());
    if (!enemy) return;
    // The handlers capture a Ref and test it, so an event that comes after this component is gone
    // does nothing.
    Ref<EnemyDemo> self(this);
    subscribed_ = enemy;
    handlers_[0] = enemy->onDeath.add([self] {
        if (self) self->OnDeath();
    });
    handlers_[1] = enemy->onSeeTarget.add([self](VisionTarget* t) {
        if (self) self->OnSeen(t);
    });
    handlers_[2] = enemy->onTouchTarget.add([self](VisionTarget* t) {
        if (self) self->OnTouch(t);
    });
    handlers_[3] = enemy->onDetectTarget.add([self](VisionTarget* t) {
        if (self) self->OnDetect(t);
    });
}

void EnemyDemo::OnDestroy() {
    // Handlers come off the component they were added to, in the slots Start filled; nothing to do
    // if Start found no sight component.
    if (!subscribed_) return;
    subscribed_->onDeath.remove(handlers_[0]);
    subscribed_->onSeeTarget.remove(handlers_[1]);
    subscribed_->onTouchTarget.remove(handlers_[2]);
    subscribed_->onDetectTarget.remove(handlers_[3]);
    subscribed_.reset();
}

void EnemyDemo::OnSeen(VisionTarget*) {
    const float now = Time::time();
    // -1 means no cue so far. After a cue at 100 s, sightings by any girl stay silent until 120 s.
    if (lastTimePlayedSound == -1 || now - lastTimePlayedSound >= soundFreq) {
        lastTimePlayedSound = now;
        suspense* s = suspense::instance();
        if (!s) return;
        s->play();
    }
    if (exclama_prefab) Instantiate(exclama_prefab.get(), &transform());
}

void EnemyDemo::OnDetect(VisionTarget*) {
    if (anim) anim->Play("Run");
}

void EnemyDemo::OnTouch(VisionTarget* target) {
    if (onTouchOngoing || !playerT || !enemy) return;
    GameObject* player = playerT->gameObject();
    auto* marker = player->getComponent<VisionTarget>();
    auto* pc = player->getComponent<PlayerControl>();
    if (!marker || !pc) return;
    // Measured to the player's own transform, whatever the sight component counted as a touch. It
    // repeats its report while the player stays in reach, so a refusal here holds for this frame
    // only.
    if (glm::length(playerT->position() - transform().position()) >= 1.5f) return;
    if (!marker->visible || !enemy->CanSeeVisionTarget(target, 0, 0)) return;
    // A player already dead, or in an ending, is left alone: the touch would freeze and hide a
    // player whom no kill follows.
    if (pc->isDead() || pc->hasEndingStarted()) return;

    // Taken before the routine starts, as the touch reports go on during its waits and would start
    // a second kill. Hiding the marker also makes CanSeeVisionTarget fail for every girl.
    onTouchOngoing = true;
    marker->visible = false;
    if (agent) agent->setStopped(true);
    facePlayer();
    pc->blockPlayer();
    if (auto* mover = player->getComponent<CharacterController>()) mover->setEnabled(false);
    startCoroutine(&EnemyDemo::killPlayer);
}

void EnemyDemo::facePlayer() {
    if (playerT) transform().setRotation(flatLook(transform().position(), playerT->position()));
}

// Counted from the touch: at 0.15 s both turn to face each other and she strikes, at 0.4 s the
// camera blow and the blood, at 0.65 s the hit sound, at 1.65 s the fade, at 3.15 s the player's
// Kill, and at 3.65 s she is released.
Routine EnemyDemo::killPlayer() {
    co_await seconds(0.15);
    PlayerControl* pc = playerT ? playerT->gameObject()->getComponent<PlayerControl>() : nullptr;
    if (pc) pc->prepareToDie(flatLook(playerT->position(), transform().position()));
    facePlayer();
    if (anim) anim->Play("Hit");
    if (auto* steps = getComponent<CharacterFootstepAudio>()) steps->PauseFootstepsForSeconds(2);
    playManaged(&SoundManager::preDeath, true, 0.9f);
    co_await seconds(0.25);

    if (pc && pc->cameraPapa)
        if (auto* blow = pc->cameraPapa->gameObject()->getComponent<Animation>()) blow->Play();
    if (pc) pc->ShowBloodWhenHit();
    co_await seconds(0.25);

    playManaged(&SoundManager::hit, true, 0.9f);
    co_await seconds(1);

    FadeController::Instance()->FadeOut(0.75f);
    co_await seconds(1.5);

    pc = playerT ? playerT->gameObject()->getComponent<PlayerControl>() : nullptr;
    if (pc) pc->Kill(3.5f);
    co_await seconds(0.5);

    if (agent) agent->setStopped(false);
    onTouchOngoing = false;
    if (anim) anim->Play("Idle");
    // Entering Patrol forgets the seen player and switches her patrol component back on.
    if (enemy) enemy->ChangeState(EnemyLOSState::Patrol);
}

void EnemyDemo::OnDeath() {
    if (death_fx_prefab)
        Instantiate(death_fx_prefab.get(), transform().position() + Vec3(0, 0.5f, 0),
                    death_fx_prefab->transform().rotation());
}

} // namespace Sightline
