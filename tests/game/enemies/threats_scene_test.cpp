// The hunter and the laser alarm in the game scene: he walks his basement rounds on the baked
// navigation mesh, hunts the player who comes down into his zone and kills; the beam across the
// upper corridor sounds when the player walks through it.
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "game/enemies/patrolling_enemy.h"
#include "game/props/house_fixture.h"

namespace nh::test {
namespace {

class ThreatsScene : public HouseScene {
protected:
    void SetUp() override {
        world.runtime.addService(std::make_unique<AudioService>());
        load();
    }
};

TEST_F(ThreatsScene, TheHunterPatrolsHuntsAndKillsInTheBasement) {
    bake();
    GameObject* hunter = named("/Hunter");
    ASSERT_TRUE(hunter);
    auto* enemy = hunter->getComponent<Enemy>();
    ASSERT_TRUE(enemy);
    ASSERT_EQ(enemy->points.size(), 6u);
    const Vec3 start = hunter->transform().position();
    world.run(6);
    EXPECT_GT(glm::length(hunter->transform().position() - start), 2.0f) << "he walks his rounds";
    EXPECT_FALSE(enemy->isChasing());

    auto* pc = player->getComponent<PlayerControl>();
    const int lives = pc->lives();
    // Into the zone, a few metres from him, standing still.
    const Vec3 h = hunter->transform().position();
    const Vec3 spot = named("/Markers/enemyWaypoint3")->transform().position();
    const Vec3 toward = glm::length(spot - h) > 1e-3f ? glm::normalize(spot - h) : Vec3(1, 0, 0);
    walk(h + toward * 3.5f + Vec3(0, 0.1f, 0), Vec3(0), 0.2);
    EXPECT_TRUE(enemy->isChasing());
    world.run(4);
    EXPECT_TRUE(pc->isDead() || enemy->isStopped());
    world.run(4);
    EXPECT_EQ(pc->lives(), lives - 1);
}

TEST_F(ThreatsScene, TheLaserAlarmSoundsWhenThePlayerWalksThroughIt) {
    GameObject* beam = named("/LaserAlarm");
    ASSERT_TRUE(beam);
    auto* source = beam->getComponent<AudioSource>();
    ASSERT_TRUE(source && source->clip);
    EXPECT_FALSE(source->isPlaying());
    const Vec3 at = beam->transform().position();
    // Walking along the corridor (east) through the beam.
    const Vec3 end = walk({at.x - 2, at.y - 0.9f, at.z}, Vec3(kWalk, 0, 0), 1.6);
    EXPECT_GT(end.x, at.x + 1) << "walked through: " << end.x << " " << end.y << " " << end.z;
    EXPECT_TRUE(source->isPlaying());
}

} // namespace
} // namespace nh::test
