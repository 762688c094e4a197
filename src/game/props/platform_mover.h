#pragma once
// Carries a platform back and forth between two local positions at a steady speed, waiting a
// while at each end. Riders stand on it as its children, so they go along with its transform.
#include "core/describe.h"

class PlatformMover : public nh::Behaviour {
    NH_COMPONENT(PlatformMover);

public:
    nh::Vec3 pointA{0};
    nh::Vec3 pointB{0};
    float speed = 1; // units per second
    float pause = 1; // seconds at each end

    void Start() override;
    void Update() override;

    // Where the platform is `t` seconds after leaving pointA: out to pointB, a pause, back, a
    // pause, and again. A platform that cannot travel (no speed, both points the same) stays at
    // pointA.
    nh::Vec3 positionAt(double t) const;

private:
    double elapsed_ = 0;

public:
    static void Describe(nh::ComponentInfo<PlatformMover>& c) {
        c.NH_FIELD(pointA).NH_FIELD(pointB).NH_FIELD(speed).NH_FIELD(pause).state([](const PlatformMover& m) {
            return nh::ValueRecord{{"elapsed", m.elapsed_}};
        });
    }
};
