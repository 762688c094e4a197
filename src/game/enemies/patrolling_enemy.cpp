/*
 * Runs an enemy that patrols, chases and kills. Trigger zones switch the chase on and off through
 * SetChasePlayer; Update then steers the agent each frame either to the player or along the
 * waypoints. Coming close enough hands control to the killPlayer coroutine, and the stop flag
 * keeps Update out until that sequence has finished and the patrol resumes.
 */
#include "game/enemies/patrolling_enemy.h"

#include <utility>

#include "core/log.h"
#include "core/random.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {

Quat flatLook(const Vec3& from, const Vec3& to) {
    Vec3 d(to.x - from.x, 0, to.z - from.z);
    // Points on the same vertical line give no direction to look along, so the identity rotation
    // is returned.
    if (glm::length(d) < 1e-6f) return Quat(1, 0, 0, 0);
    return math::lookRotation(d);
}

bool isPlayer(Collider& other) {
    GameObject* o = other.gameObject();
    return o && o->compareTag("Player");
}

PlayerControl* playerOf(const Ref<Transform>& t) {
    return t ? t->gameObject()->getComponent<PlayerControl>() : nullptr;
}

} // namespace

void Enemy::Start() {
    shufflePoints();
    agent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (!agent) return;
    agent->autoBraking = false;
    stop = false;
    GotoNextPoint();
}

void Enemy::shufflePoints() {
    const int n = int(points.size());
    // Each slot swaps with itself or a later one. The upper bound n must be exclusive, or the
    // index would run past the end.
    for (int i = 0; i < n; ++i) std::swap(points[size_t(i)], points[size_t(Random::range(i, n))]);
}

void Enemy::GotoNextPoint() {
    if (!agent) return;
    agent->speed = 1;
    if (points.empty()) return;
    // Wraps a stale index in case the list has become shorter. Afterwards destPoint names the
    // point after the one being walked to: with three points, heading for 2 stores 0.
    destPoint %= int(points.size());
    // A waypoint removed from the scene is skipped: the patrol goes on with the next.
    if (const Ref<Transform>& p = points[size_t(destPoint)]) agent->setDestination(p->position());
    destPoint = (destPoint + 1) % int(points.size());
}

void Enemy::play(const char* state) {
    if (auto* a = getComponentInChildren<Animator>(true)) a->Play(state);
}

void Enemy::SetChasePlayer(bool input) {
    // When a chase ends, the agent first finishes its way to the player's last position; Update
    // picks a waypoint only after that.
    chasePlayer = input;
    play("walk");
}

void Enemy::facePlayer() {
    if (playerT) transform().setRotation(flatLook(transform().position(), playerT->position()));
}

void Enemy::Update() {
    if (stop || !agent) return;
    if (chasePlayer) {
        if (!playerT) return;
        const Vec3 at = playerT->position();
        agent->setDestination(at);
        const float d = glm::length(at - transform().position());
        // Tested before the run distance, which also covers this range. At 3 units she runs; at 6
        // she keeps her current speed.
        if (d < killDistance) {
            beginKill();
            return;
        }
        if (d < runDistance) {
            agent->speed = 3;
            play("run");
        }
        return;
    }
    // While a path is still being computed its remaining distance is not consulted, so a fresh
    // destination is not skipped.
    if (!agent->pathPending() && agent->remainingDistance() < 0.5f) GotoNextPoint();
}

void Enemy::beginKill() {
    PlayerControl* pc = playerOf(playerT);
    if (!pc) return;
    // A dead player or one in an ending is walked past: freezing them would leave a player
    // whom no kill follows.
    if (pc->isDead() || pc->hasEndingStarted()) return;
    // Set before the coroutine starts, so later frames cannot begin a second kill.
    stop = true;
    agent->setStopped(true);
    agent->setVelocity(Vec3(0));
    facePlayer();
    killPoint = playerT->position();
    pc->blockPlayer();
    startCoroutine(&Enemy::killPlayer);
}

// Takes about 8.65 seconds: 0.15 before the scream, 2.5 before the blow, 5 of gliding and 1 of
// rest. The player is looked up again after the waits because the reference may have emptied
// meanwhile.
Routine Enemy::killPlayer() {
    co_await seconds(0.15);
    play("scream");
    if (auto* source = getComponent<AudioSource>(); source && screamSound) source->PlayOneShot(screamSound);
    if (PlayerControl* pc = playerOf(playerT))
        pc->prepareToDie(flatLook(playerT->position(), transform().position()));
    facePlayer();
    co_await seconds(2.5);

    play("attack");
    if (playerT) killPoint = playerT->position();
    if (PlayerControl* pc = playerOf(playerT)) pc->Kill(3.5f);
    for (int i = 0; i < 50; ++i) {
        co_await seconds(0.1);
        const Vec3 at = transform().position();
        const Vec3 to = killPoint - at;
        const float left = glm::length(to);
        // Moves at most 0.75 units per step: from 2 units away the gap goes 1.25, 0.5, then 0. The
        // snap also avoids dividing by zero.
        transform().setPosition(left <= 0.75f ? killPoint : at + to * (0.75f / left));
    }
    co_await seconds(1);

    // With the chase off, a new hunt needs another SetChasePlayer(true).
    SetChasePlayer(false);
    shufflePoints();
    if (agent) {
        agent->setStopped(false);
        agent->speed = 1;
    }
    stop = false;
}

void PlayerLocationWatchDog::OnTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    log::info("Player entered");
    if (enemy) enemy->SetChasePlayer(true);
}

void PlayerLocationWatchDog::OnTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    log::info("Player exit");
    if (enemy) enemy->SetChasePlayer(false);
}

void lazerAlarm::OnTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    if (auto* source = getComponent<AudioSource>()) source->Play();
}
