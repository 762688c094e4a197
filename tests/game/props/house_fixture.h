#pragma once
// The game scene's house loaded with physics and navigation, and a body of the player's size to
// walk through it: the fixture of the house's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/registry.h"
#include "content/scene_loader.h"
#include "content/scene_navigation.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_service.h"
#include "game/openables/interact.h"
#include "game/player/player_control.h"
#include "support/world.h"

namespace nh::test {

// Below this the girls lose sight of the player.
constexpr float kHiddenBelow = -4.9f;

// Walks its character at a steady velocity under gravity, the way the player walks with the
// stick held.
struct Walker : Behaviour {
    Vec3 velocity{0};
    float fall = 0;
    void Update() override {
        auto* cc = getComponent<CharacterController>();
        const float dt = Runtime::current().deltaTime();
        fall = cc->isGrounded() ? -1.0f : fall - 9.81f * dt;
        cc->Move(Vec3(velocity.x, fall, velocity.z) * dt);
    }
};

class HouseScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::registerAllComponents(); }

    // The player's own controls stay off unless a test climbs ladders with the stick.
    bool playerControl = false;

    void SetUp() override { load(); }

    // Loads the scene; `start` places the player (feet, heading in degrees) before it wakes.
    void load(const Vec3* start = nullptr, float heading = 0) {
        world.runtime.addService(std::make_unique<PhysicsService>());
        nav = world.runtime.addService(std::make_unique<NavigationService>());
        const std::string scenes = std::string(NH_SOURCE_DIR) + "/scenes";
        content::SceneLoader loader(world.runtime, scenes + "/templates");
        content::LoadErrors errors;
        ASSERT_TRUE(loader.loadFile(scenes + "/game.json", errors)) << errors.text();
        for (auto* r : world.runtime.roots())
            if (r->name == "Player") player = r;
        ASSERT_TRUE(player);
        // The walks below move the player's body themselves.
        player->getComponent<PlayerControl>()->setEnabled(playerControl);
        if (start) {
            player->transform().setPosition(*start);
            player->transform().setRotation(math::angleAxis(heading, Vec3(0, 1, 0)));
        }
        for (auto* r : std::vector<GameObject*>(world.runtime.roots())) world.runtime.bringToLife(r);
        world.step();
    }

    // Unbolts and unlocks every door and swings it open, as a player who has been round the house.
    void openEveryDoor() {
        auto doors = world.runtime.findObjectsOfType<Interact>();
        for (Interact* i : doors)
            if (i->gameObject()->name == "Bolt") i->Toggle();
        for (Interact* i : doors) {
            if (i->type != Interact::Type::Vertical) continue;
            i->lockedWith.reset();
            i->Toggle();
            i->Toggle();
            ASSERT_EQ(i->state, Interact::State::Open) << i->gameObject()->path();
        }
        world.run(4);
    }

    // Places the player's body, walks it for `seconds` and says where it ended.
    Vec3 walk(const Vec3& from, const Vec3& velocity, double seconds) {
        auto* walker = player->getComponent<Walker>();
        if (!walker) walker = player->addComponent<Walker>();
        player->transform().setPosition(from);
        walker->velocity = velocity;
        walker->fall = 0;
        world.run(seconds);
        walker->velocity = Vec3(0);
        return player->transform().position();
    }

    // Bakes the scene's navigation from its static colliders, as the game does.
    void bake() {
        auto* settings = world.runtime.findObjectOfType<content::NavMeshSettings>(true);
        ASSERT_TRUE(settings);
        ASSERT_TRUE(nav->bake(content::staticColliderGeometry(world.runtime), settings->buildSettings()));
    }

    GameObject* named(const std::string& path) { return world.runtime.findByPath(path); }

    World world;
    NavigationService* nav = nullptr;
    GameObject* player = nullptr;
};

constexpr float kWalk = 2.925f; // full stick: 1.3 x 2.25 units a second

} // namespace nh::test
