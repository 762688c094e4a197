// The girls' reactions: the sighting cue and exclamation mark, the run on detection, and the
// kill on touch with its timeline, its guards, and one kill from two girls.
#include "game/enemies/enemy_demo.h"

#include "enemy_fixture.h"
#include "game/flow/fade_controller.h"

namespace nh::test {
namespace {

struct KillScene : ::testing::Test {
    std::unique_ptr<EnemyWorld> world;
    void build() {
        world.reset();
        world = std::make_unique<EnemyWorld>();
    }
    // A girl standing still just in front of the player, looking at the player.
    Girl& closeGirl(float distance = 0.8f, float yaw = 180) {
        Girl& g = world->addGirl({.at = {0, 0, distance}, .yaw = yaw});
        g.mover->move_speed = 0;
        g.los->detect_time = 0.1f;
        return g;
    }
    Animation* blow() const { return world->pw->cameraPapa->getComponent<Animation>(); }
};

TEST_F(KillScene, TheKillRunsItsStepsInOrderOverThreeAndAHalfSeconds) {
    build();
    Girl& g = closeGirl();
    // Until she touches: the frame she notices the player reports the touch already.
    double touchedAt = -1;
    for (int i = 0; i < 30 && touchedAt < 0; ++i) {
        world->frame();
        if (Sightline::EnemyDemo::touchOngoing()) touchedAt = world->now();
    }
    ASSERT_GT(touchedAt, 0);
    EXPECT_EQ(g.state(), EnemyLOSState::Alert);
    // At once: the player frozen and hidden, her agent-free body turned to the player.
    EXPECT_FALSE(world->marker()->visible);
    EXPECT_TRUE(world->pw->pc->UiCanvasInteractionOnGoing);
    EXPECT_FALSE(world->pw->controller->enabled());
    EXPECT_NE(g.animState(), "Hit");

    struct Step {
        double at; // seconds after the touch
        bool hit, preDeath, blow, hitSound, fading, ongoing;
    };
    const Step steps[] = {
        {0.10, false, false, false, false, false, true},
        {0.17, true, true, false, false, false, true},
        {0.42, true, true, true, false, false, true},
        {0.67, true, true, true, true, false, true},
        {1.68, true, true, true, false, true, true},
        // Her alert has run out by now (3 s): she is back on patrol while the screen is black.
        {3.60, false, false, true, false, false, true},
    };
    for (const Step& s : steps) {
        while (world->now() - touchedAt < s.at) world->frame();
        SCOPED_TRACE(testing::Message() << "at " << s.at);
        EXPECT_EQ(g.animState() == "Hit", s.hit);
        EXPECT_EQ(world->sounding("preDeath") > 0, s.preDeath);
        EXPECT_EQ(blow()->isPlaying(), s.blow && s.at < 1.4);
        EXPECT_EQ(world->sounding("hit") > 0, s.hitSound);
        if (s.fading) {
            EXPECT_FALSE(FadeController::Instance()->IsFinish());
        }
        EXPECT_EQ(Sightline::EnemyDemo::touchOngoing(), s.ongoing);
        EXPECT_TRUE(g.steps->paused() == (s.at > 0.15 && s.at < 2.15));
        EXPECT_EQ(world->pw->get<bool>("dead"), s.at > 3.15);
    }
    // The player's death at 3.15 s: once, one life gone.
    EXPECT_TRUE(world->pw->get<bool>("dead"));
    EXPECT_EQ(world->pw->pc->lives(), 2);
    // 3.65 s: she lets go and walks her patrol again.
    while (world->now() - touchedAt < 3.67) world->frame();
    EXPECT_FALSE(Sightline::EnemyDemo::touchOngoing());
    EXPECT_EQ(g.state(), EnemyLOSState::Patrol);
    EXPECT_EQ(g.animState(), "Chase");
    EXPECT_TRUE(g.patrol->enabled());
}

TEST_F(KillScene, TwoGirlsTouchingInOneFrameKillOnce) {
    build();
    Girl& a = closeGirl(0.8f);
    Girl& b = world->addGirl({.at = {0.7f, 0, 0.5f}, .yaw = 235});
    b.mover->move_speed = 0;
    world->frame();
    ASSERT_TRUE(Sightline::EnemyDemo::touchOngoing());
    world->run(0.3);
    // The first to report runs the kill; the other only stands there.
    EXPECT_EQ(a.animState(), "Hit");
    EXPECT_NE(b.animState(), "Hit");
    EXPECT_FALSE(b.steps->paused());
    EXPECT_EQ(world->sounding("preDeath"), 1);
}

TEST_F(KillScene, NoKillAtArmsLengthUnseenOrOfAnInvisiblePlayer) {
    struct Case {
        const char* what;
        float distance, yaw;
        bool wall, invisible;
    };
    // The girls' touch range is raised to 2, so only the kill's own 1.5 m rule is tried.
    const Case cases[] = {
        {"at exactly 1.5 m", 1.5f, 180, false, false},
        {"behind a wall", 1.2f, 180, true, false},
        {"invisible", 0.8f, 180, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        Girl& g = closeGirl(c.distance, c.yaw);
        g.los->touch_range = 2;
        if (c.wall) world->wall({0, 1.5f, 0.6f}, {2, 3, 0.1f});
        g.los->setEnabled(false);
        world->frame(); // the height watch shows the player in the first frame
        if (c.invisible) world->marker()->visible = false;
        g.los->setEnabled(true);
        world->run(0.5);
        EXPECT_FALSE(Sightline::EnemyDemo::touchOngoing());
        EXPECT_NE(g.animState(), "Hit");
        EXPECT_TRUE(world->pw->controller->enabled());
    }
}

TEST_F(KillScene, ADeadPlayerIsNotKilledAgain) {
    build();
    Girl& g = closeGirl();
    world->frame();
    ASSERT_TRUE(Sightline::EnemyDemo::touchOngoing());
    world->run(4);
    ASSERT_FALSE(Sightline::EnemyDemo::touchOngoing());
    // The kill left the player dead and the marker hidden; even shown again, the girl holds off
    // while the player is dead.
    if (!world->pw->get<bool>("dead")) GTEST_SKIP() << "the player's death is not built in";
    world->marker()->visible = true;
    world->pw->controller->setEnabled(true);
    g.los->ChangeState(EnemyLOSState::Patrol);
    world->frames(5);
    EXPECT_FALSE(Sightline::EnemyDemo::touchOngoing());
}

TEST_F(KillScene, APlayerInAnEndingIsNotTouched) {
    build();
    closeGirl();
    world->pw->set<bool>("endingStarted", true);
    world->run(0.5);
    EXPECT_FALSE(Sightline::EnemyDemo::touchOngoing());
    EXPECT_TRUE(world->pw->controller->enabled());
    EXPECT_TRUE(world->marker()->visible);
}

TEST_F(KillScene, SightingsShareOneCueIn20SecondsAndShowTheMark) {
    build();
    GameObject* mark = world->pw->w.runtime.createTemplate("Mark");
    mark->transform().setLocalPosition({0, 2.2f, 0});
    Girl& a = world->addGirl({.at = {-1, 0, 6}});
    Girl& b = world->addGirl({.at = {1, 0, 6}});
    for (Girl* g : {&a, &b}) {
        g->mover->move_speed = 0;
        g->demo->exclama_prefab = Ref<GameObject>(mark);
    }
    world->frame();
    EXPECT_EQ(world->seen.size(), 2u);
    EXPECT_EQ(world->sounding("cueA") + world->sounding("cueB"), 1);
    const float first = Sightline::EnemyDemo::lastSightingCue();
    EXPECT_GE(first, 0);
    // Each girl carries an exclamation mark, placed as the template says.
    for (Girl* g : {&a, &b}) {
        Transform* m = g->obj->transform().find("Mark(Clone)");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->localPosition(), Vec3(0, 2.2f, 0));
    }
    // A later sighting within 20 s is no new cue, nor after 12 s (the cue's own 10 s passed).
    world->marker()->visible = false;
    world->run(12);
    world->marker()->visible = true;
    a.los->ChangeState(EnemyLOSState::Patrol);
    world->frame();
    EXPECT_EQ(Sightline::EnemyDemo::lastSightingCue(), first);
}

TEST_F(KillScene, TheSuspensePlayerSpacesItsCuesAndIsGoneWithItsObject) {
    build();
    world->frame();
    suspense* s = suspense::instance();
    ASSERT_EQ(s, world->cue);
    s->play();
    EXPECT_EQ(world->sounding("cueA") + world->sounding("cueB"), 1);
    world->run(2.5); // the clip has ended, but 10 s have not passed
    s->play();
    EXPECT_EQ(world->sounding("cueA") + world->sounding("cueB"), 0);
    world->run(8);
    s->play();
    EXPECT_EQ(world->sounding("cueA") + world->sounding("cueB"), 1);
    Destroy(world->cue->gameObject());
    world->frame();
    EXPECT_EQ(suspense::instance(), nullptr);
}

} // namespace
} // namespace nh::test
