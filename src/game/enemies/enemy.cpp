/*
 * Carries out standing requests: MoveTo and FaceToward only store a goal and a multiplier, which
 * hold until replaced. FixedUpdate works toward the move goal, through the navigation agent if
 * pathfinding is on and otherwise by stepping the body itself. Update turns her toward the face
 * goal, but leaves turning alone while the agent has a path.
 */
#include "game/enemies/enemy.h"

#include <algorithm>
#include <cmath>

#include "core/runtime.h"
#include "core/time.h"

using namespace nh;

namespace Sightline {

namespace {
std::vector<Enemy*>& enemyList() {
    static std::vector<Enemy*> list;
    return list;
}

Vec3 unit(const Vec3& v) {
    const float l = glm::length(v);
    return l <= 1e-5f ? Vec3(0) : v / l;
}
} // namespace

Enemy::~Enemy() {
    unlist();
}

// Both goals start at her own place and heading, so she stands still until the first request.
void Enemy::Awake() {
    if (!listed_) enemyList().push_back(this);
    listed_ = true;
    rigid = Ref<Rigidbody>(getComponent<Rigidbody>());
    nav_agent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    move_vect = Vec3(0);
    current_target = transform().position();
    current_rot_target = transform().position() + transform().forward();
    rotate_val = 0;
}

void Enemy::OnDestroy() {
    unlist();
}

// Called from OnDestroy and again from the destructor; the flag makes the second call do nothing.
void Enemy::unlist() {
    if (!listed_) return;
    auto& l = enemyList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    listed_ = false;
}

const std::vector<Enemy*>& Enemy::GetAll() {
    return enemyList();
}

void Enemy::MoveTo(const Vec3& pos, float mult) {
    current_target = pos;
    current_mult = mult;
}

void Enemy::FaceToward(const Vec3& pos, float mult) {
    current_rot_target = pos;
    current_rot_mult = mult;
}

bool Enemy::pathing() const {
    return use_pathfind && nav_agent && nav_agent->isActiveAndEnabled() && nav_agent->hasPath();
}

Vec3 Enemy::GetMoveTarget() const {
    return pathing() ? nav_agent->steeringTarget() : current_target;
}

void Enemy::FixedUpdate() {
    const Vec3 from = rigid ? rigid->position() : transform().position();
    const Vec3 v = current_target - from;
    const float l = glm::length(v);
    // Speed falls off inside the last unit: 0.5 from the goal, with speed 2 and multiplier 1, she
    // moves at 1 unit a second.
    move_vect = unit(v) * move_speed * current_mult * std::min(l, 1.0f);

    if (use_pathfind && nav_agent) {
        const float speed = current_mult * move_speed;
        if (speed != sentSpeed_) {
            nav_agent->speed = speed;
            sentSpeed_ = speed;
        }
        // A chase moves the goal a little every step; only a real change is worth a new plan.
        if (!sent_ || glm::length(current_target - sentDestination_) > 0.05f) {
            // A refused destination leaves sent_ false, so it is tried again on the next step.
            sent_ = nav_agent->setDestination(current_target);
            sentDestination_ = current_target;
        }
        return;
    }
    const Vec3 to = from + move_vect * Time::deltaTime();
    if (rigid)
        rigid->movePosition(to);
    else
        transform().setPosition(to);
}

void Enemy::Update() {
    rotate_val = 0;
    if (pathing()) return;
    Vec3 d = current_rot_target - transform().position();
    d.y = 0;
    const float len = glm::length(d);
    if (len <= 0.1f) return;
    const Quat from = transform().rotation();
    const Quat goal = math::lookRotation(d / len);
    // A quaternion and its negative are the same rotation, hence fabs; a rounding above 1 would
    // make acos return NaN.
    const float cosHalf = std::min(1.0f, std::fabs(glm::dot(from, goal)));
    const float angle = 2 * std::acos(cosHalf) * math::Rad2Deg;
    const float step = rotate_speed * current_rot_mult * Time::deltaTime();
    Quat to = goal;
    float turned = angle;
    if (angle > step && angle > 1e-4f) {
        // At 120 degrees a second and a 0.02 s frame the step is 2.4 degrees, or 0.04 of a 60
        // degree turn.
        to = glm::slerp(from, goal, step / angle);
        turned = step;
    }
    rotate_val = turned;
    face_vect = d / len;
    transform().setRotation(to);
}

void Enemy::Kill() {
    // Listeners run first, while the object still exists.
    onDeath.invoke();
    Destroy(gameObject());
}

} // namespace Sightline
