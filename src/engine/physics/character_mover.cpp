#include "engine/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"

namespace nh {

namespace {
constexpr int kSlideIterations = 5;
constexpr int kFallIterations = 4;
constexpr float kTiny = 1e-5f;
// Sweeps stop within a millimetre of contact; backing off a little more keeps the next sweep clear.
constexpr float kBackOff = 1e-4f;
constexpr float kGroundProbe = 0.01f;
constexpr float kStepProbeAhead = 0.05f;
constexpr float kStepProbeRadius = 0.02f;
const Quat kUpright(1, 0, 0, 0);
} // namespace

CharacterMover::CharacterMover(PhysicsWorld& world, const CharacterShape& shape, const Vec3& position)
    : world_(world), shape_(shape), position_(position) {}

ShapeDesc characterCapsule(const CharacterShape& shape, float grow) {
    float r = std::max(shape.radius, 0.01f);
    float h = std::max(shape.height, 2 * r);
    return ShapeDesc::capsule(shape.center, r + grow, h + 2 * grow, 1);
}

float CharacterMover::walkableCos() const {
    return std::cos(std::clamp(shape_.slopeLimit, 0.0f, 90.0f) * math::Deg2Rad) - 1e-4f;
}

void CharacterMover::setPosition(const Vec3& p) {
    if (!math::finite(p)) {
        log::warning("physics: refused a non-finite character position");
        return;
    }
    position_ = p;
    if (body_) world_.setPose(body_, position_, kUpright);
}

float CharacterMover::skin() const {
    return std::clamp(shape_.skinWidth, 0.001f, std::max(shape_.radius, 0.01f));
}

// The swept capsule is the collider grown by the skin, so resting contact leaves that much air.
bool CharacterMover::sweep(const Vec3& motion, SweepHit& hit) {
    return world_.sweep(capsule(skin()), kUpright, position_, position_ + motion, mask_, hit, body_, true);
}

// Something moved into the capsule (a door, another body): push out before moving.
void CharacterMover::depenetrate() {
    for (int i = 0; i < 3; ++i) {
        Vec3 push;
        if (!world_.penetration(capsule(0), position_, kUpright, mask_, body_, push)) return;
        if (glm::length(push) < kTiny) return;
        position_ += push;
    }
}

float CharacterMover::moveUp(float distance, bool jumping) {
    SweepHit hit;
    Vec3 motion(0, distance, 0);
    if (!sweep(motion, hit)) {
        position_ += motion;
        return distance;
    }
    float travel = std::max(hit.distance - kBackOff, 0.0f);
    position_.y += travel;
    if (jumping) flags_ |= CollisionFlags::Above;
    return travel;
}

void CharacterMover::slide(const Vec3& motion) {
    const float walkable = walkableCos();
    Vec3 remaining = motion;
    Vec3 lastNormal(0);
    for (int i = 0; i < kSlideIterations; ++i) {
        float length = glm::length(remaining);
        if (length < kTiny) return;
        SweepHit hit;
        if (!sweep(remaining, hit)) {
            position_ += remaining;
            return;
        }
        Vec3 dir = remaining / length;
        float travel = std::max(hit.distance - kBackOff, 0.0f);
        position_ += dir * travel;
        Vec3 n = hit.normal;
        if (n.y >= walkable)
            flags_ |= CollisionFlags::Below;
        else if (n.y <= -walkable)
            flags_ |= CollisionFlags::Above;
        else
            flags_ |= CollisionFlags::Sides;
        if (n.y < walkable) {
            // Too steep to walk up: for this pass it is a wall.
            Vec3 flat(n.x, 0, n.z);
            if (glm::length(flat) > 1e-3f) n = glm::normalize(flat);
        }
        remaining = dir * (length - travel);
        remaining -= n * glm::dot(remaining, n);
        if (glm::length(lastNormal) > 0 && glm::dot(remaining, lastNormal) < 0) {
            // Wedged between two surfaces: only their crease is left to move along.
            Vec3 crease = glm::cross(lastNormal, n);
            if (glm::length(crease) < 1e-4f) return;
            crease = glm::normalize(crease);
            remaining = crease * glm::dot(remaining, crease);
        }
        // Never slide back against the wish: that is what jitters in corners.
        if (glm::dot(remaining, motion) <= 0) return;
        lastNormal = n;
    }
}

CharacterMover::Landing CharacterMover::moveDown(float distance, float startHeight) {
    Landing landing;
    const float walkable = walkableCos();
    Vec3 remaining(0, -distance, 0);
    for (int i = 0; i < kFallIterations; ++i) {
        float length = glm::length(remaining);
        if (length < kTiny) break;
        SweepHit hit;
        if (!sweep(remaining, hit)) {
            position_ += remaining;
            break;
        }
        Vec3 dir = remaining / length;
        float travel = std::max(hit.distance - kBackOff, 0.0f);
        position_ += dir * travel;
        const Vec3 n = hit.normal;
        flags_ |= n.y > 0 ? CollisionFlags::Below : CollisionFlags::Sides;
        landing = {true, n.y >= walkable, hit.point};
        if (landing.walkable) break;
        // Higher than we began on something steep: a step edge or a slope; move() judges it.
        if (n.y > 0 && position_.y > startHeight + kTiny) break;
        // Too steep to stand on: slide down it.
        remaining = dir * (length - travel);
        remaining -= n * glm::dot(remaining, n);
        if (remaining.y >= 0) break;
    }
    return landing;
}

// A step has a top to stand on just past the edge; a steep slope keeps rising.
bool CharacterMover::stepEdgeAt(const Vec3& point, const Vec3& along) {
    Vec3 ahead = point + along * kStepProbeAhead;
    Vec3 from = ahead + Vec3(0, std::max(shape_.stepOffset, 0.05f), 0);
    Vec3 to = ahead - Vec3(0, 0.05f, 0);
    SweepHit hit;
    if (!world_.sweep(ShapeDesc::sphere(Vec3(0), kStepProbeRadius), kUpright, from, to, mask_, hit, body_))
        return false;
    return hit.normal.y >= walkableCos();
}

// A step may rise at most as far as the capsule was lifted (a low ceiling lifts it less than
// stepOffset), and must have a top to stand on: a rounded capsule riding up a higher edge, or a
// steep slope, is not a step.
bool CharacterMover::climbable(const Landing& landing, const Vec3& before, const Vec3& side, float lifted) {
    const float bottom = before.y + shape_.center.y - capsule(0).height / 2 - skin();
    if (landing.point.y - bottom > lifted + 1e-3f) return false;
    return landing.walkable || stepEdgeAt(landing.point, glm::normalize(side));
}

void CharacterMover::probeGround() {
    SweepHit hit;
    if (sweep(Vec3(0, -kGroundProbe, 0), hit) && hit.normal.y > 0) flags_ |= CollisionFlags::Below;
}

CollisionFlags CharacterMover::move(const Vec3& delta, float dt) {
    if (!math::finite(delta)) {
        log::warning("physics: refused a non-finite character move");
        return CollisionFlags::None;
    }
    const Vec3 start = position_;
    flags_ = CollisionFlags::None;
    depenetrate();
    const float vertical = delta.y;
    const Vec3 side(delta.x, 0, delta.z);
    const bool sideways = glm::length(side) > kTiny;
    if (vertical > 0) {
        moveUp(vertical, true);
        if (sideways) slide(side);
    } else {
        const Vec3 before = position_;
        const float lift = sideways ? std::clamp(shape_.stepOffset, 0.0f, shape_.height) : 0.0f;
        // A long stride can carry the lifted capsule past a step onto the next, too high one:
        // shorter strides find the step in between before we give up stepping.
        bool done = false;
        bool retryFlat = false;
        Vec3 stride = side;
        for (int attempt = 0; attempt < 3 && !done; ++attempt, stride *= 0.5f) {
            position_ = before;
            flags_ = CollisionFlags::None;
            const float lifted = lift > 0 ? moveUp(lift, false) : 0.0f;
            if (sideways) slide(stride);
            Landing landing = moveDown(lifted - vertical, before.y);
            const bool climbed = position_.y > before.y + kTiny;
            done = lifted <= 0 || !landing.hit || !climbed || climbable(landing, before, stride, lifted);
            // The lifted head can strike a lintel or a sloping ceiling the unlifted one passes under.
            retryFlat = done && lifted > 0 && !climbed &&
                        hasFlag(flags_, CollisionFlags::Sides | CollisionFlags::Above);
        }
        if (!done || retryFlat) {
            // Too high or too steep to step onto, or blocked up there: move as if there were no step.
            const Vec3 stepped = position_;
            const CollisionFlags steppedFlags = flags_;
            position_ = before;
            flags_ = CollisionFlags::None;
            slide(side);
            moveDown(-vertical, before.y);
            if (retryFlat && glm::dot(position_ - stepped, side) <= kTiny) {
                position_ = stepped;
                flags_ = steppedFlags;
            }
        }
        if (vertical == 0 && !isGrounded()) probeGround();
    }
    if (body_) world_.setPose(body_, position_, kUpright);
    velocity_ = dt > 0 ? (position_ - start) / dt : Vec3(0);
    return flags_;
}

} // namespace nh
