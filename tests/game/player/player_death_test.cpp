// Death and lives: the lives and day arithmetic, the dead state, the revival with its pose, fade
// and doors, the guards against stale and second kills, the fall out of the level, the collapse
// and the blood overlay.
#include <algorithm>
#include <cmath>

#include "ending_fixture.h"
#include "engine/tween/tween_service.h"
#include "game/flow/toilet_counter.h"
#include "game/openables/openables_fixture.h"

namespace nh::test {
namespace {

// One simulated frame. Timers can only run out on a frame, so the tests allow one or two of these
// around a wait.
constexpr double frameTime = 1.0 / 60.0;

// Reads the player's count of look fingers from its dumped state. The -1 for a field that is not
// found matches no expected count, so a renamed field fails the tests and does not pass as 0.
int lookTouches(const EndingWorld& s) {
    for (auto& [name, v] : s.pc->type().dumpState(s.pc))
        if (name == "lookTouches") return int(v.as<int64_t>());
    return -1;
}
// Angle in degrees between two unit rotations. The absolute value treats q and -q as the same
// rotation, and the cap at 1 keeps rounding from giving acos an argument that yields NaN.
float angleBetween(const Quat& a, const Quat& b) {
    return 2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))) * math::Rad2Deg;
}
float distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

// Plays whole games. With 3 lives the deaths leave 2, 1 and 0: the first two wake on Day 2 and Day
// 3, and the third loads the menu.
TEST(PlayerLives, EachDeathWakesOnTheNextDayUntilTheLastEndsInTheMenu) {
    for (int lives : {1, 3, 5}) {
        SCOPED_TRACE(lives);
        EndingWorld s({}, lives);
        s.open();
        for (int k = 1; k <= lives; ++k) {
            SCOPED_TRACE(k);
            s.pc->Kill(3.5f);
            const double killedAt = s.now();
            EXPECT_TRUE(s.dead());
            EXPECT_EQ(s.lives(), lives - k);
            if (k == lives) {
                // The last death says so at once, and the menu comes after the respawn time.
                EXPECT_TRUE(s.messageShown());
                EXPECT_EQ(s.message(), "Game Over ");
                s.until(killedAt, 3.5 - frameTime);
                EXPECT_TRUE(s.loads.empty());
                s.until(killedAt, 3.6);
                // Fatal, since the next lines read the first entry: the scene number and the time
                // of the load.
                ASSERT_EQ(s.loads.size(), 1u);
                EXPECT_EQ(s.loads[0].first, 1);
                EXPECT_NEAR(s.loads[0].second - killedAt, 3.5, 2 * frameTime);
                break;
            }
            EXPECT_FALSE(s.messageShown());
            s.until(killedAt, 3.5 - frameTime);
            EXPECT_TRUE(s.dead());
            // Day k + 1 at 3.5 s plus at most one frame.
            s.until(killedAt, 3.5 + frameTime);
            EXPECT_FALSE(s.dead());
            EXPECT_TRUE(s.messageShown());
            EXPECT_EQ(s.message(), "Day " + std::to_string(k + 1));
            // One door along per day.
            for (int d = 0; d < 5; ++d) EXPECT_EQ(s.doors[size_t(d)]->activeSelf(), d == k) << d;
            // Hidden by hand, so that the check for no message after the next death does not see
            // this day's line.
            s.dayText->setActive(false);
            s.run(4); // past the grace against stale kills
        }
    }
}

TEST(PlayerDeadState, IgnoresTheControlsAndCountsDown) {
    EndingWorld s({.playerAt = {0, 3, 0}});
    s.open();
    // Puts a look finger down first, so that the death has one to let go.
    s.frame({PlayerWorld::touch(0, Touch::Phase::Began, {600, 300})});
    EXPECT_EQ(lookTouches(s), 1);
    s.pc->Kill(3.5f);
    // The look finger is let go and the look cleared.
    EXPECT_EQ(lookTouches(s), 0);
    EXPECT_EQ(s.get<Vec2>("lookPos"), Vec2(0));
    const Vec3 at = s.position();
    const float yaw = s.get<float>("rotationX");
    for (int i = 0; i < 30; ++i) {
        // A fresh finger drags through all 30 frames, yet each frame only takes one frame time off
        // the respawn time, about 0.5 s in all.
        const float before = s.get<float>("respawnTime");
        s.frame(
            {PlayerWorld::touch(1, i == 0 ? Touch::Phase::Began : Touch::Phase::Moved, {650, 300}, {50, 0})});
        EXPECT_NEAR(before - s.get<float>("respawnTime"), frameTime, 1e-5);
    }
    // No look, no fall, no aim while dead.
    EXPECT_EQ(s.position(), at);
    EXPECT_EQ(s.get<float>("rotationX"), yaw);
    EXPECT_EQ(lookTouches(s), 0);
}

TEST(PlayerRevival, RestoresTheStartPoseFreesThePlayerAndFadesIn) {
    EndingWorld s;
    s.open();
    // The pose to come back to is taken after the opening; everything below is moved away from it,
    // so a part that the revival forgets shows up.
    const Vec3 start = s.position();
    const Quat startRot = s.player->transform().rotation();
    const Quat cameraRot = s.camera->transform().localRotation();
    // Wander off, look up and get caught by a girl: she hides the marker and the mover.
    s.place(start + Vec3(5, 0, 3));
    s.player->transform().setRotation(math::euler(0, 70, 0));
    s.camera->transform().setLocalRotation(math::euler(-30, 0, 0));
    s.cameraPapa->transform().setLocalPosition({0, -1, 0.2f});
    s.marker->visible = false;
    s.controller->setEnabled(false);
    s.pc->blockPlayer();
    s.pc->prepareToDie(math::euler(0, -90, 0));
    // The camera is already level here, before the kill: prepareToDie undoes the look up by
    // itself.
    EXPECT_LT(angleBetween(s.camera->transform().localRotation(), cameraRot), 1e-3f);
    s.pc->Kill(3.5f);
    const double killedAt = s.now();
    s.until(killedAt, 3.5 + frameTime);
    ASSERT_FALSE(s.dead());
    EXPECT_LT(distance(s.position(), start), 1e-4f);
    EXPECT_LT(angleBetween(s.player->transform().rotation(), startRot), 1e-3f);
    EXPECT_LT(angleBetween(s.camera->transform().localRotation(), cameraRot), 1e-3f);
    EXPECT_EQ(s.cameraPapa->transform().localPosition(), Vec3(0));
    // The stored look angles must return to 0 along with the pose, or they would disagree with it.
    EXPECT_EQ(s.get<float>("rotationX"), 0);
    EXPECT_EQ(s.get<float>("rotationY"), 0);
    EXPECT_TRUE(s.controller->enabled());
    // The controls come back at once; the girls see the player only once the fade has ended.
    EXPECT_FALSE(s.pc->UiCanvasInteractionOnGoing);
    EXPECT_TRUE(s.mainControlUI->activeSelf());
    EXPECT_EQ(s.playing("startBell"), 1);
    EXPECT_GT(s.fadeAlpha(), 0.9f);
    EXPECT_FALSE(s.marker->visible);
    // Brackets the end of the fade, counted from the revival: the marker is still hidden at 1.4 s
    // and shown by 1.6 s.
    s.run(1.4);
    EXPECT_FALSE(s.marker->visible);
    s.run(0.2);
    EXPECT_TRUE(s.marker->visible);
    EXPECT_LT(s.fadeAlpha(), 0.01f);
}

TEST(PlayerRevival, ADeathOnAMovingPlatformWakesInTheScene) {
    EndingWorld s;
    s.open();
    const Vec3 start = s.position();
    GameObject* lift = s.box("Lift", {0, 3, 0}, {3, 0.2f, 3});
    lift->tag = "Moving";
    // The lift is raised and turned, so a start pose applied relative to it would put the player
    // somewhere else in the world. The revival has to detach the player as well.
    lift->transform().setRotation(math::euler(0, 90, 0));
    s.player->transform().setParent(&lift->transform());
    s.pc->Kill(3.5f);
    s.until(s.now(), 3.5 + frameTime);
    EXPECT_EQ(s.player->transform().parent(), nullptr);
    EXPECT_LT(distance(s.position(), start), 1e-4f);
}

TEST(PlayerKillGuards, OneDeathCostsOneLife) {
    struct Case {
        const char* what;
        bool prepareAfterRevival; // a new killer turns the player on the new day
        double lateKillAfter;     // seconds after the revival
        int livesLeft;
    };
    // The first death always takes 3 lives to 2. One second after the revival a bare kill is taken
    // for a leftover and ignored, but one announced by prepareToDie counts and leaves 1. After 4
    // seconds a bare kill counts too.
    for (Case c : {Case{"a second killer's kill lands on the new day", false, 1.0, 2},
                   Case{"a new killer after the revival kills", true, 1.0, 1},
                   Case{"a kill long after the revival kills", false, 4.0, 1}}) {
        SCOPED_TRACE(c.what);
        EndingWorld s;
        s.open();
        s.pc->prepareToDie(math::euler(0, 0, 0));
        s.pc->Kill(3.5f);
        // A second killer while dead: ignored, and its turn does not move the dead player.
        const Quat pose = s.player->transform().rotation();
        // The 120 degrees differ from the first killer's turn, so a turn that was obeyed would
        // show in the pose.
        s.pc->prepareToDie(math::euler(0, 120, 0));
        s.pc->Kill(3.5f);
        EXPECT_EQ(s.lives(), 2);
        EXPECT_LT(angleBetween(s.player->transform().rotation(), pose), 1e-3f);
        s.until(s.now(), 3.5 + frameTime);
        ASSERT_FALSE(s.dead());
        s.run(c.lateKillAfter);
        // Must come before the kill: this call is what marks the killer as a new one.
        if (c.prepareAfterRevival) s.pc->prepareToDie(math::euler(0, 0, 0));
        s.pc->Kill(3.5f);
        EXPECT_EQ(s.lives(), c.livesLeft);
    }
}

TEST(PlayerKillGuards, NoKillerKillsOnceTheEndingHasBegun) {
    EndingWorld s;
    s.pc->bombPlaced = true;
    s.open();
    s.pc->startPhoneCall();
    const Vec3 at = s.position();
    // Tries the collapse, the turn, the direct kill and both messages in a row; once the call has
    // started none may cost a life or move the player.
    s.pc->fallDown();
    s.pc->prepareToDie(math::euler(0, 90, 0));
    s.pc->Kill(3.5f);
    s.player->sendMessage("Kill", MessageArg(2.0f));
    s.player->sendMessage("EndGame");
    // Longer than the 0.175 s in which the collapse test sees the body go down, so a collapse that
    // had started would show in the position.
    s.run(0.5);
    EXPECT_FALSE(s.dead());
    EXPECT_EQ(s.lives(), 3);
    EXPECT_EQ(s.position(), at);
}

// Two parties can notice the same fall, the player and the scene's logic. Whichever kills first,
// the result must be one life, one sound and one fade.
TEST(PlayerFall, FallingOutOfTheLevelIsOneDeathWithOneSoundAndOneFade) {
    for (bool sceneLogicFirst : {false, true}) {
        SCOPED_TRACE(sceneLogicFirst);
        EndingWorld s;
        s.open();
        // Beside the floor and 0.05 above the height of -15 where the fall counts, so it is
        // crossed within a few frames.
        s.place({60, -14.95f, 0});
        if (sceneLogicFirst) {
            // The scene's own fall cue kills first; the player still gives the fall its sound and fade.
            while (s.position().y >= -15) s.frame();
            s.player->sendMessage("Kill", MessageArg(3.5f));
        }
        while (!s.pc->UiCanvasInteractionOnGoing) s.frame();
        // Timed from the frame in which the player reacts to the fall; in the second case the kill
        // came a little earlier.
        const double fellAt = s.now();
        EXPECT_TRUE(s.dead());
        EXPECT_EQ(s.lives(), 2);
        EXPECT_EQ(s.playing("hit"), 1);
        EXPECT_GT(s.fadeAlpha(), 0);
        // The player stays dead below the limit for another half second, which must not set off
        // the sound or the kill again.
        s.run(0.5);
        EXPECT_EQ(s.playing("hit"), 1);
        EXPECT_EQ(s.lives(), 2);
        s.until(fellAt, 1.05);
        EXPECT_GE(s.fadeAlpha(), 1);
        s.until(fellAt, 3.5 + 2 * frameTime);
        EXPECT_FALSE(s.dead());
        EXPECT_EQ(s.message(), "Day 2");
        EXPECT_GT(s.position().y, 0);
        // Shows that the revived player is not killed a second time by the same fall.
        s.run(0.5);
        EXPECT_EQ(s.lives(), 2);
    }
}

// The two heights show that the drop is relative: 0.08 ends at -1.32 and 12 ends at 10.6.
TEST(PlayerCollapse, FallDownLowersTheBodyByOnePointFourWhateverItsHeight) {
    for (float y : {0.08f, 12.0f}) {
        EndingWorld s({.playerAt = {0, y, 0}});
        s.frame();
        // Blocked controls also stop gravity, so the change in height comes from the collapse
        // alone, which matters most for the player at 12.
        s.pc->blockPlayer();
        const float before = s.position().y;
        s.pc->fallDown();
        s.run(0.075);
        // Part of the way down after 0.075 s: the body sinks over several frames and does not
        // jump.
        EXPECT_LT(s.position().y, before - 0.3f);
        EXPECT_GT(s.position().y, before - 1.1f);
        s.run(0.1);
        EXPECT_NEAR(s.position().y, before - 1.4f, 1e-4f);
    }
}

TEST(PlayerBlood, RedRisesOverASecondHoldsASecondFallsOverASecondThenHides) {
    EndingWorld s;
    s.open();
    s.pc->ShowBloodWhenHit();
    auto* image = s.blood->getComponent<Image>();
    EXPECT_TRUE(s.blood->activeSelf());
    // Starts as fully transparent red, so only alpha has to change during the effect.
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0}));
    const double from = s.now();
    s.until(from, 0.5);
    EXPECT_NEAR(image->color.a, 0.5f, 0.03f);
    EXPECT_EQ(image->color.r, 1);
    EXPECT_EQ(image->color.g, 0);
    s.until(from, 1.5);
    EXPECT_GT(image->color.a, 0.97f);
    // The fall begins about 2 s in, so at 2.55 s it is roughly half done and the overlay is still
    // active.
    s.until(from, 2.55);
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    EXPECT_TRUE(s.blood->activeSelf());
    s.until(from, 3.1);
    EXPECT_FALSE(s.blood->activeSelf());
}

TEST(PlayerRevival, TheNewDayBringsTheUrgeBackInFull) {
    EndingWorld s;
    GameObject* bar = s.w.object("UrgeBar");
    auto* fill = bar->addComponent<Image>();
    // Kept inactive while the counter gets its references and until the game is open, so the
    // counting starts from a known point.
    bar->setActive(false);
    auto* counter = bar->addComponent<ToiletCounter>();
    counter->toiletFillImage = Ref<Image>(fill);
    counter->playerControl = Ref<PlayerControl>(s.pc);
    s.open();
    bar->setActive(true);
    // Uses up part of the 60 seconds; without a refill at the revival this time would be missing
    // from the check below.
    s.run(20);
    s.pc->Kill(3.5f);
    s.until(s.now(), 3.5 + frameTime);
    ASSERT_FALSE(s.dead());
    EXPECT_NEAR(counter->timeLeft(), 60, 0.05);
    EXPECT_TRUE(counter->IsCounting());
}

// Picks the bomb up through a normal press, dies with it in hand, and checks one frame later that
// the pick-up is fully undone.
TEST(PlayerDeadState, TheCarriedBombGoesBackWhereItLayWithItsMarkerShown) {
    OpenablesWorld w;
    const Vec3 home(2, OpenablesWorld::eye, 4);
    Item* bomb = w.item("CarBomb", Item::Type::Carry, home);
    GameObject* marker = w.w.object("BombMarker");
    marker->setActive(false);
    GameObject* spot = w.spot("BombSpot", bomb, {-3, OpenablesWorld::eye, 4}, marker);
    // A second spot for the same bomb, without a marker: every spot has to be hidden again, not
    // just the first.
    GameObject* other = w.spot("OtherSpot", bomb, {-5, OpenablesWorld::eye, 4});
    w.frames(2);
    w.run(0.3);
    w.press(bomb->gameObject());
    ASSERT_EQ(w.get<Ref<Transform>>("carried").get(), &bomb->transform());
    ASSERT_TRUE(spot->activeSelf());
    // Set by hand so that the reset to 0 can be seen. An item on layer 5 offers no interaction
    // button, so a bomb left there could not be picked up again.
    bomb->gameObject()->layer = 5;
    w.pc->Kill(3.5f);
    w.frame();
    EXPECT_EQ(w.get<Ref<Transform>>("carried").get(), nullptr);
    EXPECT_EQ(bomb->transform().parent(), nullptr);
    EXPECT_LT(distance(bomb->transform().position(), home), 1e-4f);
    EXPECT_TRUE(bomb->gameObject()->getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(bomb->gameObject()->layer, 0);
    EXPECT_FALSE(spot->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(marker->activeSelf());
}

TEST(PlayerDeadState, ADeathAtTheKeypadTakesThePanelAwayAndKeepsThePlayerFrozen) {
    EndingWorld s;
    GameObject* panel = s.w.object("KeyPadUI");
    panel->setActive(false);
    s.pc->keyPadUI = Ref<GameObject>(panel);
    s.open();
    s.pc->startKeyPad();
    ASSERT_TRUE(panel->activeSelf());
    s.pc->prepareToDie(math::euler(0, 0, 0));
    s.pc->Kill(3.5f);
    EXPECT_FALSE(panel->activeSelf());
    // Taking the panel away must not give the controls back, as the player is still dead; the
    // revival does that.
    EXPECT_TRUE(s.pc->UiCanvasInteractionOnGoing);
    s.until(s.now(), 3.5 + frameTime);
    EXPECT_FALSE(s.dead());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(s.pc->UiCanvasInteractionOnGoing);
}

TEST(PlayerKillGuards, TheKillMessageWithoutAnArgumentLiesDeadForThreeAndAHalfSeconds) {
    EndingWorld s;
    s.open();
    EXPECT_EQ(s.player->sendMessage("Kill", {}, true), 1);
    EXPECT_TRUE(s.dead());
    EXPECT_FLOAT_EQ(s.get<float>("respawnTime"), 3.5f);
    // A second kill while dead changes nothing: its 2 seconds are ignored and lives stay at 2.
    s.player->sendMessage("Kill", MessageArg(2.0f));
    EXPECT_EQ(s.lives(), 2);
}

} // namespace
} // namespace nh::test
