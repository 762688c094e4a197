/*
 * Drives a girl between remembered points by alternating two phases: heading for or turning to the
 * current point, then waiting there. Start fixes the points, Update issues movement and facing
 * orders to the Enemy mover, and the end of a wait calls advance to choose the next point. Once
 * alerted is set she stops walking her route and only turns to random directions between waits.
 */
#include "game/enemies/enemy_patrol.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "core/time.h"

using namespace nh;

namespace Sightline {

void EnemyPatrol::Start() {
    anim = Ref<Animator>(getComponentInChildren<Animator>(true));
    play("Chase");
    enemy = Ref<Enemy>(getComponent<Enemy>());
    start_pos = transform().position();
    path_list.clear();
    if (type != EnemyPatrolType::FacingOnly) path_list.push_back(transform().position());
    // Positions are copied once, so moving a target later does not change the route. Empty entries
    // are skipped.
    for (auto& t : patrol_targets)
        if (t) path_list.push_back(t->transform().position());
    // Index 0 is her own starting place on a walking route, so she sets off for the first target
    // instead.
    current_path = path_list.size() >= 2 ? 1 : 0;
    started_ = true;
}

void EnemyPatrol::OnEnable() {
    // The first enabling comes before Start, which plays the walk itself.
    if (!started_) return;
    anim = Ref<Animator>(getComponentInChildren<Animator>(true));
    play("Chase");
}

void EnemyPatrol::play(const char* state) {
    if (anim) anim->Play(state);
}

Vec3 EnemyPatrol::RandomFacing() const {
    const float r = Random::range(0.0f, 360.0f) * math::Deg2Rad;
    return transform().position() + Vec3(std::cos(r), 0, std::sin(r));
}

void EnemyPatrol::checkFacing(const Vec3& point) {
    Vec3 u = point - transform().position();
    u.y = 0;
    const float l = glm::length(u);
    u = l <= 1e-5f ? Vec3(0) : u / l;
    // Within about 8 degrees counts as facing. A point straight above or below flattens to zero
    // and never does.
    if (glm::dot(transform().forward(), u) > 0.99f) {
        waiting = true;
        wait_timer = 0;
    }
}

void EnemyPatrol::advance() {
    const int n = int(path_list.size());
    if (n == 0) return;
    if (type == EnemyPatrolType::Loop) {
        current_path = (current_path + 1) % n;
    } else {
        // Reverses at either end: three points starting at 1 give 1, 2, 1, 0, 1. With a single
        // point the step leaves the range and the clamp below brings it back to 0.
        if (current_path < 1 || current_path >= n - 1) path_rewind = !path_rewind;
        current_path += path_rewind ? -1 : 1;
    }
    current_path = std::clamp(current_path, 0, n - 1);
}

void EnemyPatrol::Update() {
    if (!enemy) return;
    wait_timer += Time::deltaTime();
    if (!waiting && alerted) {
        enemy->FaceToward(rand_facing, 1);
        checkFacing(rand_facing);
    }
    const bool haveTarget = current_path >= 0 && size_t(current_path) < path_list.size();
    if (type == EnemyPatrolType::FacingOnly && !waiting && !alerted) {
        // A guard displaced by more than half a unit walks back to her post before she resumes
        // turning.
        if (glm::length(transform().position() - start_pos) > 0.5f) {
            enemy->MoveTo(start_pos, speed_mult);
            enemy->FaceToward(start_pos, 1);
        } else if (haveTarget) {
            play("Idle");
            const Vec3 point = path_list[size_t(current_path)];
            enemy->FaceToward(point, 1);
            checkFacing(point);
        }
    }
    if (type != EnemyPatrolType::FacingOnly && !waiting && !alerted && haveTarget) {
        const Vec3 t = path_list[size_t(current_path)];
        enemy->MoveTo(t, speed_mult);
        enemy->FaceToward(enemy->GetMoveTarget(), 1);
        const Vec3 d = t - transform().position();
        // Arrival ignores height, so a point placed above or below her pivot can still be reached.
        if (std::hypot(d.x, d.z) < 0.1f) {
            waiting = true;
            wait_timer = 0;
            play("Idle");
        }
    }
    if (waiting && wait_timer > wait_time) {
        advance();
        rand_facing = RandomFacing();
        waiting = false;
        play("Chase");
        wait_timer = 0;
    }
}

} // namespace Sightline
