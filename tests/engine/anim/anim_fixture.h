#pragma once
// A world with the animation service, and small clips whose poses are easy to state.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/describe.h"
#include "engine/anim/anim_components.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_service.h"
#include "support/world.h"

namespace nh::test {

// Counts the named messages animation events send.
class EventCounter : public Behaviour {
    NH_COMPONENT(EventCounter);

public:
    int steps = 0;
    int ends = 0;
    void Step() { ++steps; }
    void End() { ++ends; }
    static void Describe(ComponentInfo<EventCounter>& c) { c.NH_MESSAGE(Step).NH_MESSAGE(End); }
};

// `path` slides along x from 0 to `length` units and turns from 0 to 90 degrees about y over
// `length` seconds, so its pose at time t reads (t, 0, 0) and 90 t / length degrees.
inline std::shared_ptr<AnimationClip> slideClip(const std::string& name, float length,
                                                const std::string& path, WrapMode wrap = WrapMode::Loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    clip->addPositionKey(path, 0, Vec3(0));
    clip->addPositionKey(path, length, Vec3(length, 0, 0));
    clip->addEulerKey(path, 0, Vec3(0));
    clip->addEulerKey(path, length, Vec3(0, 90, 0));
    return clip;
}

// Degrees between two rotations.
inline float angleBetween(const Quat& a, const Quat& b) {
    float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2 * std::acos(std::min(d, 1.0f)) * math::Rad2Deg;
}

struct AnimWorld : World {
    AnimationService* service;
    AnimWorld() {
        dt = 0.1;
        service = runtime.addService(std::make_unique<AnimationService>());
        registerAnimComponents();
        registerComponent<EventCounter>("AnimTestEventCounter");
    }
};

} // namespace nh::test
