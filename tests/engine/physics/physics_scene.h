#pragma once
// A runtime with the physics service and helpers that build small scenes of boxes, characters
// and bodies; Recorder writes down every physics callback its object receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "support/world.h"

namespace nh::test {

struct Recorder : Behaviour {
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject()->name); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject()->name); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit " + c.gameObject()->name);
        collisions.push_back(c);
    }
};

// Walks its character controller at `velocity` under gravity, as a player script would.
struct Walker : Behaviour {
    Vec3 velocity{0};
    float fall = 0;
    std::vector<bool> grounded;
    void Update() override {
        auto* cc = getComponent<CharacterController>();
        float dt = Runtime::current().deltaTime();
        fall = cc->isGrounded() ? -1.0f : fall - 9.81f * dt;
        cc->Move(Vec3(velocity.x, fall, velocity.z) * dt);
        grounded.push_back(cc->isGrounded());
    }
};

struct PhysicsScene : ::testing::Test {
    World world;
    PhysicsService* physics = world.runtime.addService(std::make_unique<PhysicsService>());

    GameObject* box(const std::string& name, const Vec3& at, const Vec3& size, int layer = 0,
                    bool trigger = false, GameObject* parent = nullptr) {
        GameObject* o = world.object(name, parent);
        o->layer = layer;
        o->transform().setPosition(at);
        auto* b = o->addComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }
    GameObject* floor() { return box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // Feet at `at`; the capsule (2 m by 0.5 m) above them.
    GameObject* player(const Vec3& at, GameObject* parent = nullptr) {
        GameObject* o = world.object("Player", parent);
        o->transform().setPosition(at);
        o->addComponent<CharacterController>()->center = {0, 1, 0};
        return o;
    }
};

} // namespace nh::test
