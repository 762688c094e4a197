// The hunter, the laser alarm and the sewer's trap in the game scene: he walks his basement
// rounds on the baked navigation mesh, hunts the player who comes down into his zone and kills;
// the beam across the upper corridor sounds when the player walks through it; the teddy in the
// cell springs the trap when it is taken, not when the player only comes near.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/enemies/clown.h"
#include "game/enemies/patrolling_enemy.h"
#include "game/props/house_fixture.h"

namespace nh::test {
namespace {

// Counts the game-overs the player is sent.
struct GameOverCount : Behaviour {
    NH_COMPONENT(GameOverCount);
    int count = 0;
    void EndGame() { ++count; }
    static void Describe(ComponentInfo<GameOverCount>& c) { c.NH_MESSAGE(EndGame); }
};

class ThreatsScene : public HouseScene {
protected:
    void SetUp() override {
        registerComponent<GameOverCount>("GameOverCount");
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
    auto* feet = named("/Hunter/Feet")->getComponent<AudioSource>();
    auto step = [&] { return feet->isPlaying() && feet->clip ? feet->clip->name : std::string(); };
    const Vec3 start = hunter->transform().position();
    world.run(6);
    EXPECT_GT(glm::length(hunter->transform().position() - start), 2.0f) << "he walks his rounds";
    EXPECT_FALSE(enemy->isChasing());
    EXPECT_EQ(step().rfind("enemyWalk", 0), 0u) << "his boots as he walks: " << step();

    auto* pc = player->getComponent<PlayerControl>();
    const int lives = pc->lives();
    // Into the zone, a few metres from him, standing still.
    const Vec3 h = hunter->transform().position();
    const Vec3 spot = named("/Markers/enemyWaypoint3")->transform().position();
    const Vec3 toward = glm::length(spot - h) > 1e-3f ? glm::normalize(spot - h) : Vec3(1, 0, 0);
    walk(h + toward * 3.5f + Vec3(0, 0.1f, 0), Vec3(0), 0.2);
    EXPECT_TRUE(enemy->isChasing());
    EXPECT_EQ(step().rfind("enemyRun", 0), 0u) << "running at the player: " << step();
    world.run(4);
    EXPECT_TRUE(pc->isDead() || enemy->isStopped());
    EXPECT_EQ(step(), "") << "silent over the kill";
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

TEST_F(ThreatsScene, TheHuntersStepsKeepTimeWithHisLegs) {
    // Two steps to a cycle of each gait: a step clip lasts half of the state's clip.
    GameObject* hunter = named("/Hunter");
    ASSERT_TRUE(hunter);
    auto* steps = hunter->getComponent<CharacterFootstepAudio>();
    auto* anim = named("/Hunter/Model")->getComponent<Animator>();
    ASSERT_TRUE(steps && anim && steps->animator.get() == anim);
    ASSERT_NE(steps->audioSource.get(), hunter->getComponent<AudioSource>())
        << "his howl has a source of its own";
    for (const auto& [state, clips] :
         {std::pair{steps->walkState, steps->walkClips}, {steps->runState, steps->runClips}}) {
        SCOPED_TRACE(state);
        const AnimatorState* s = nullptr;
        for (const AnimatorState& a : anim->states)
            if (a.name == state) s = &a;
        ASSERT_TRUE(s && s->clip);
        ASSERT_FALSE(clips.empty());
        for (const auto& clip : clips) EXPECT_NEAR(clip->lengthSeconds() * 2, s->clip->length, 0.01);
    }
    for (const char* silent : {"scream", "attack"})
        EXPECT_NE(std::find(steps->idleStates.begin(), steps->idleStates.end(), silent),
                  steps->idleStates.end());
}

TEST_F(ThreatsScene, TakingTheTeddyInTheCellSpringsTheTrapOnce) {
    auto* logic = named("/Scene")->getComponent<GameLogic>();
    GameObject* teddy = named("/TrapItem");
    auto* cell = named("/CellDoorHinge/CellDoor")->getComponent<Interact>();
    GameObject* clown = named("/Clown");
    ASSERT_TRUE(logic && teddy && cell && clown);
    const Vec3 sewerSpot = named("/Markers/clownSewer")->transform().position();
    auto* pc = player->getComponent<PlayerControl>();
    const int lives = pc->lives();
    auto* gameOver = player->addComponent<GameOverCount>();
    cell->Toggle(); // ajar, then open
    cell->Toggle();
    world.run(2);
    ASSERT_EQ(cell->state, Interact::State::Open);

    // In through the cell door, up to the teddy and round it: coming near springs nothing.
    const Vec3 t = teddy->transform().position();
    const float floor = t.y - 0.15f + 0.08f;
    walk({-5.0f, floor, -2.3f}, Vec3(-kWalk, 0, 0), 0.6);
    walk(player->transform().position(), Vec3(0, 0, -kWalk * 0.5f), 0.5);
    EXPECT_LT(glm::length(Vec3(t.x, 0, t.z) -
                          Vec3(player->transform().position().x, 0, player->transform().position().z)),
              1.3f);
    EXPECT_FALSE(logic->isTrapped);
    EXPECT_EQ(cell->state, Interact::State::Open);
    EXPECT_GT(glm::length(clown->transform().position() - sewerSpot), 1.0f);
    EXPECT_FALSE(pc->isDead());

    // Taken, aimed at and pressed: the door slams, the clown stands outside it and, this close,
    // the game is over.
    pc->setEnabled(true);
    for (int i = 0; i < 10; ++i) {
        const Vec3 d = t - Camera::main()->transform().position();
        pc->type().field("rotationX")->set(pc, Value(double(std::atan2(d.x, d.z) * math::Rad2Deg)));
        pc->type()
            .field("rotationY")
            ->set(pc, Value(double(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * math::Rad2Deg)));
        world.step();
    }
    pc->InteractWithObject();
    EXPECT_TRUE(pc->HasItem(teddy));
    EXPECT_TRUE(logic->isTrapped);
    EXPECT_NEAR(glm::length(clown->transform().position() - sewerSpot), 0, 1e-3f);
    world.run(2);
    EXPECT_EQ(cell->state, Interact::State::Closed);
    EXPECT_FALSE(logic->isTrapped) << "reaching the clown disarms it";
    EXPECT_EQ(gameOver->count, 1);
    EXPECT_EQ(pc->lives(), lives) << "a game-over, not a death";
    // Nothing springs it again: the teddy is gone from the cell.
    world.run(2);
    EXPECT_FALSE(logic->isTrapped);
    EXPECT_EQ(gameOver->count, 1);
}

} // namespace
} // namespace nh::test
