/*
 * Accumulates time and derives the platform's place from it alone, so no rounding builds up in the
 * position.
 */
#include "game/props/platform_mover.h"

#include <algorithm>
#include <cmath>

#include "core/time.h"

using namespace nh;

void PlatformMover::Start() {
    elapsed_ = 0;
    transform().setLocalPosition(pointA);
}

void PlatformMover::Update() {
    elapsed_ += Time::deltaTime();
    transform().setLocalPosition(positionAt(elapsed_));
}

Vec3 PlatformMover::positionAt(double t) const {
    const double distance = glm::length(pointB - pointA);
    // The negated test also catches a speed that is not a number.
    if (!(speed > 0) || distance < 1e-6 || !std::isfinite(t)) return pointA;
    const double travel = distance / speed;
    const double wait = std::max(0.0, double(pause));
    // With distance 4, speed 2 and pause 1 a cycle lasts 6 seconds; t = 4 is halfway back.
    const double phase = std::fmod(std::max(0.0, t), 2 * (travel + wait));
    if (phase < travel) return glm::mix(pointA, pointB, float(phase / travel));
    if (phase < travel + wait) return pointB;
    if (phase < 2 * travel + wait) return glm::mix(pointB, pointA, float((phase - travel - wait) / travel));
    return pointA;
}
