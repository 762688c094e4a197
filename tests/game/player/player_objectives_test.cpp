// Objectives and endings: the marks by their flags, the pump and the pool, the jerrycan at the
// generator, every branch of the phone call on its timeline, the game-over switch, the pause
// panel with resume and quit, and the poo overlay.
#include "ending_fixture.h"
#include "engine/input/input_service.h"
#include "game/flow/endings.h"

namespace nh::test {
namespace {

// Puts the player controller into a small scripted world, triggers an objective, an ending or a
// pause, and compares the scene with what should follow. Tests build a fresh EndingWorld, call
// open() and then reach the controller directly or by message name. Time advances through the
// world's frame, frames and until calls, so delays are measured from a start read with now().
// Scene changes are read from loads as an index and a time, which is how a return to the menu is
// recognised. The constant is one 60 Hz frame, the margin and tolerance on the phone call's
// timeline.
constexpr double frameTime = 1.0 / 60.0;

TEST(PlayerObjectives, SolvedPuzzleCountsAndTicksTheMarksOfTheFlagsSet) {
    struct Case {
        bool engine, fuses, jarRemoved;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                   Case{false, false, true}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.engine << c.fuses << c.jarRemoved);
        EndingWorld s;
        s.open();
        s.pc->engineStarted = c.engine;
        s.pc->fusesPlaced = c.fuses;
        s.pc->JarRemoved = c.jarRemoved;
        s.pc->SolvedPuzzle();
        // The second call shows that the count rises with each call, even with no flag set, while
        // ticking again leaves the marks as they are.
        s.pc->SolvedPuzzle();
        EXPECT_EQ(s.pc->puzzlesSolved, 2);
        // Marks 0 to 2 follow the three flags in this order, and 3 to 5 must stay unticked. With
        // just the fuses placed, mark 1 alone carries the tick.
        const bool expected[6] = {c.engine, c.fuses, c.jarRemoved, false, false, false};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(s.marks[size_t(i)]->sprite == s.pc->tick, expected[i]) << i;
    }
}

TEST(PlayerObjectives, TheMessageFromADeviceTicksToo) {
    EndingWorld s;
    s.open();
    s.pc->fusesPlaced = true;
    // The method is named by a string, so renaming it would still compile and would show up here.
    EXPECT_EQ(s.player->sendMessage("SolvedPuzzle"), 1);
    EXPECT_EQ(s.marks[1]->sprite, s.pc->tick);
    EXPECT_EQ(s.pc->puzzlesSolved, 1);
}

TEST(PlayerObjectives, FixingThePumpCleansThePoolAndCountsNothing) {
    EndingWorld s;
    s.open();
    s.pc->playerFixedWaterPump();
    EXPECT_EQ(s.pool->sharedMaterial(), s.blue);
    EXPECT_FALSE(s.redPool->activeSelf());
    EXPECT_TRUE(s.bluePool->activeSelf());
    // The pump ticks mark 4 by itself, without going through SolvedPuzzle, which is why the count
    // further down stays 0.
    EXPECT_EQ(s.marks[4]->sprite, s.pc->tick);
    EXPECT_TRUE(s.get<bool>("didPlayerFixedWaterPump"));
    EXPECT_EQ(s.pc->puzzlesSolved, 0);
}

TEST(PlayerObjectives, TheGeneratorTakesAHeldJerrycanOnce) {
    EndingWorld s;
    GameObject* icon = s.w.object("JerryCanIcon");
    s.pc->jerryCanIcon = Ref<GameObject>(icon);
    s.open();
    // Nothing held: no, and the icon stays as it was.
    EXPECT_FALSE(s.pc->interactWithElectricalGenerator());
    EXPECT_TRUE(icon->activeSelf());
    // Filling while no can is carried must change nothing, so the flag is checked before and after
    // the player gets the can.
    s.pc->fillJerryCan();
    EXPECT_FALSE(s.get<bool>("jerryCanFilled"));
    s.set("playerHasJerryCan", true);
    s.pc->fillJerryCan();
    EXPECT_TRUE(s.get<bool>("jerryCanFilled"));
    EXPECT_TRUE(s.pc->interactWithElectricalGenerator());
    EXPECT_FALSE(icon->activeSelf());
    // The accepted can is used up: the same call straight afterwards is refused.
    EXPECT_FALSE(s.pc->interactWithElectricalGenerator());
}

TEST(PlayerObjectives, SatelliteCoordinatesAreKnownOnceSet) {
    EndingWorld s;
    s.open();
    EXPECT_FALSE(s.pc->GetPlayerHasSatCoord());
    EXPECT_EQ(s.player->sendMessage("SetPlayerHasSatCoord"), 1);
    EXPECT_TRUE(s.pc->GetPlayerHasSatCoord());
}

// The phone is taken as the items do it: the call first, then endGame in 5 s unless practising.
void takePhone(EndingWorld& s) {
    s.pc->startPhoneCall();
    // Difficulty 0 is practice. Nothing is queued for it here, so a menu load in that case has to
    // come from startPhoneCall itself.
    if (MenuStatics::difficultyIndex != 0) s.pc->invoke("endGame", 5);
}

struct Moment {
    bool frozen, dialled, escapedText, practiceText, carEnding, menu;
};

TEST(PlayerPhoneCall, EveryBranchOnItsTimeline) {
    struct Case {
        const char* what;
        bool bomb;
        int difficulty;
        double menuAt; // < 0: no menu before 6 s
    };
    // Each sample sits on an event: the call at 0, the fade without a bomb nearly full at 0.5, the
    // dialling at 2, the menu without a bomb at 4.5, the car ending at 5, and at 6 the practice
    // menu or the cleared fade.
    const double times[] = {0, 0.5, 2, 4.5, 5, 6};
    for (Case c : {Case{"bomb placed, difficulty 2", true, 2, -1},
                   Case{"bomb placed, difficulty 4", true, 4, -1}, Case{"bomb placed, practice", true, 0, 6},
                   Case{"no bomb, difficulty 2", false, 2, 4.5}, Case{"no bomb, practice", false, 0, 4.5}}) {
        SCOPED_TRACE(c.what);
        EndingWorld s({.difficulty = c.difficulty});
        // The camera hangs under carEnding, so it becomes active together with the ending. With
        // its tag it is then the one Camera::main() finds once cameraPapa is off.
        GameObject* endCamera = s.w.object("EndCamera", s.carEnding);
        endCamera->tag = "MainCamera";
        endCamera->addComponent<Camera>();
        s.open();
        s.pc->bombPlaced = c.bomb;
        s.set("saveBombObject", Ref<GameObject>(s.bomb));
        // The fifth enemy starts on for difficulty 4 and off otherwise, so the later check catches
        // a call that switches it either way.
        s.pc->enemies[4]->setActive(c.difficulty == 4);
        // The first four are switched on first; if they were already inactive, finding them gone
        // would prove nothing.
        for (int i = 0; i < 4; ++i) s.pc->enemies[size_t(i)]->setActive(true);
        takePhone(s);
        const double t0 = s.now();
        for (double t : times) {
            SCOPED_TRACE(t);
            // Running one frame past t lets an event due exactly at t happen. At 0 no frame runs,
            // so those checks see what startPhoneCall does before it returns.
            if (t > 0) s.until(t0, t + frameTime);
            // With menuAt 4.5 the samples 0, 0.5 and 2 go through the checks below and the fourth
            // ends the case here. With -1 all six samples are checked below.
            if (c.menuAt >= 0 && t >= c.menuAt) {
                // The menu, near the time and only once; nothing of the car ending came first.
                ASSERT_EQ(s.loads.size(), 1u);
                EXPECT_EQ(s.loads[0].first, 1);
                EXPECT_NEAR(s.loads[0].second - t0, c.menuAt, 2 * frameTime);
                break;
            }
            EXPECT_TRUE(s.loads.empty());
            // 0 s: frozen, the first four girls gone, a fifth stays.
            EXPECT_TRUE(s.pc->UiCanvasInteractionOnGoing);
            EXPECT_FALSE(s.mainControlUI->activeSelf());
            for (int i = 0; i < 4; ++i) EXPECT_FALSE(s.enemies[size_t(i)]->activeSelf()) << i;
            EXPECT_EQ(s.enemies[4]->activeSelf(), c.difficulty == 4);
            if (!c.bomb) {
                EXPECT_EQ(s.message(), "The girls escaped...\nyou forgot the bomb!");
                EXPECT_TRUE(s.messageShown() || t >= 4);
                if (t == 0) {
                    EXPECT_EQ(s.playing("policeSiren"), 1);
                    // The fade has already left zero when the call returns, but has barely begun;
                    // half a second later it must be at least 0.95.
                    EXPECT_GT(s.fadeAlpha(), 0);
                    EXPECT_LT(s.fadeAlpha(), 0.1f);
                }
                if (t == 0.5) {
                    EXPECT_GE(s.fadeAlpha(), 0.95f);
                }
                EXPECT_EQ(s.playing("dial911"), 0);
                continue;
            }
            EXPECT_FALSE(s.bomb->activeSelf());
            const bool dialled = t >= 2;
            // Of the sampled times, 2 s alone falls while the dialling sounds; by 4.5 s the clip
            // must be over.
            EXPECT_EQ(s.playing("dial911"), dialled && t < 2.7 ? 1 : 0);
            // With the bomb placed the fade waits for the dialling, so it is just starting at 2 s
            // and full by 4.5 s.
            if (t == 2) {
                EXPECT_GT(s.fadeAlpha(), 0);
                EXPECT_LT(s.fadeAlpha(), 0.1f);
            }
            if (t == 4.5) {
                EXPECT_GE(s.fadeAlpha(), 1);
            }
            if (c.difficulty == 0) {
                // Comparing with dialled checks both directions: the practice message must be
                // absent at 0 and 0.5 s and present from 2 s on.
                EXPECT_EQ(s.messageShown() && s.message() == "End Of Practice", dialled);
                EXPECT_FALSE(s.carEnding->activeSelf());
                continue;
            }
            // From here on it is endGame, queued by takePhone, that acts: clowns and car come on
            // and the player's camera goes off in the same step.
            const bool ending = t >= 5;
            EXPECT_EQ(s.clowns->activeSelf(), ending);
            EXPECT_EQ(s.cameraPapa->activeSelf(), !ending);
            EXPECT_EQ(s.carEnding->activeSelf(), ending);
            if (ending) {
                // The view moves to the car's camera; the fade clears over half a second.
                EXPECT_EQ(Camera::main(), endCamera->getComponent<Camera>());
                if (t == 5) {
                    EXPECT_EQ(s.playing("policeSiren"), 1);
                    EXPECT_GT(s.fadeAlpha(), 0.9f);
                }
                if (t == 6) {
                    EXPECT_LE(s.fadeAlpha(), 0);
                }
            }
        }
    }
}

TEST(PlayerPhoneCall, ASceneChangeDropsThePendingEnd) {
    EndingWorld s;
    s.open();
    takePhone(s);
    const double t0 = s.now();
    // No bomb is placed, so the menu loads at 4.5 s while endGame still waits for 5 s. Running to
    // 6 s passes both times, and the load must have cleared the waiting call.
    s.until(t0, 6);
    ASSERT_EQ(s.loads.size(), 1u);
    EXPECT_NEAR(s.loads[0].second - t0, 4.5, 2 * frameTime);
    EXPECT_EQ(s.w.runtime.pendingInvokeCount(), 0u);
}

TEST(PlayerEndGame, SwitchesToGameOverAndTheNextFrameDecides) {
    // Two lives lead to the respawn branch, none to the menu.
    for (int livesLeft : {2, 0}) {
        SCOPED_TRACE(livesLeft);
        EndingWorld s;
        s.open();
        s.set("remainingLives", livesLeft);
        // EndGame is the game-over switch; endGame, differing just in its first letter, is the car
        // ending queued after the phone call.
        EXPECT_EQ(s.player->sendMessage("EndGame"), 1);
        EXPECT_TRUE(s.dead());
        auto* crosshair = s.pc->cursorR.get();
        EXPECT_EQ(crosshair->material()->mainTexture(), s.pc->cursor[0]);
        EXPECT_FALSE(s.bloodScreen->getComponent<MeshRenderer>()->enabled());
        int gameOver = 0;
        // Counting one-shot voices by clip name catches a sound started twice as well as one that
        // never started.
        for (const VoiceInfo& v : s.audio->voices()) gameOver += v.oneShot && v.clipName == "gameOver";
        EXPECT_EQ(gameOver, 1);
        // The switch itself takes no life and loads nothing yet; the frame below reads the lives
        // and picks the branch.
        EXPECT_EQ(s.lives(), livesLeft);
        s.frame();
        if (livesLeft > 0) {
            // The respawn time was spent: the player wakes at once, lives as they were.
            EXPECT_FALSE(s.dead());
            EXPECT_EQ(s.lives(), livesLeft);
            EXPECT_TRUE(s.messageShown());
        } else {
            ASSERT_EQ(s.loads.size(), 1u);
            EXPECT_EQ(s.loads[0].first, 1);
        }
    }
}

TEST(PlayerPause, PauseStopsTimeAndResumeGivesItBack) {
    EndingWorld s;
    s.open();
    EXPECT_EQ(s.player->sendMessage("pauseGame"), 1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(s.pausePanel->activeSelf());
    EXPECT_FALSE(s.mainControlUI->activeSelf());
    EXPECT_TRUE(s.pc->isPaused());
    const double at = s.now();
    s.frames(30);
    // Exact equality is right here: at time scale 0 the thirty frames add nothing to the clock.
    EXPECT_EQ(s.now(), at);
    s.pc->unPauseGame();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(s.pausePanel->activeSelf());
    EXPECT_TRUE(s.mainControlUI->activeSelf());
    EXPECT_FALSE(s.pc->UiCanvasInteractionOnGoing);
    s.frame();
    EXPECT_GT(s.now(), at);
}

TEST(PlayerPause, PauseThenQuitLoadsTheMenuAtNormalSpeed) {
    EndingWorld s;
    s.open();
    s.pc->pauseGame();
    s.frames(3);
    s.pc->quitGame();
    s.frame();
    ASSERT_EQ(s.loads.size(), 1u);
    EXPECT_EQ(s.loads[0].first, 1);
    // The time scale is global and was 0 during the pause. If quitting left it there, the menu
    // would load with its time standing still.
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(PlayerPause, TheKeyPausesOnlyWhenThePauseButtonCouldBePressed) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing and get
        // the world as an argument.
        void (*before)(EndingWorld&);
        bool pauses;
    };
    for (Case c : {Case{"free", [](EndingWorld&) {}, true},
                   Case{"blocked by a device", [](EndingWorld& s) { s.pc->blockPlayer(); }, false},
                   Case{"dead", [](EndingWorld& s) { s.pc->Kill(3.5f); }, false},
                   Case{"in the ending", [](EndingWorld& s) { s.pc->startPhoneCall(); }, false}}) {
        SCOPED_TRACE(c.what);
        EndingWorld s;
        s.open();
        c.before(s);
        // Read after the setup and before the key, this is the state that resuming has to give
        // back.
        const bool blocked = s.pc->UiCanvasInteractionOnGoing;
        s.input->pressPause();
        s.frame();
        EXPECT_EQ(s.pc->isPaused(), c.pauses);
        EXPECT_EQ(s.pausePanel->activeSelf(), c.pauses);
        EXPECT_EQ(Time::timeScale(), c.pauses ? 0 : 1);
        if (!c.pauses) continue;
        // The same key resumes.
        s.input->pressPause();
        s.frame();
        EXPECT_FALSE(s.pc->isPaused());
        EXPECT_FALSE(s.pausePanel->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(s.pc->UiCanvasInteractionOnGoing, blocked);
    }
}

TEST(PlayerPoo, TheOverlayTakesOneOfItsSpritesAndPulsesRed) {
    EndingWorld s;
    s.open();
    EXPECT_EQ(s.player->sendMessage("ShowPooPoo"), 1);
    auto* image = s.poo->getComponent<Image>();
    EXPECT_TRUE(s.poo->activeSelf());
    bool known = false;
    // Any sprite of the set is accepted, so the test does not depend on which one is picked.
    for (auto& sprite : s.pc->poopooSprites) known = known || image->sprite == sprite;
    EXPECT_TRUE(known);
    // The pulse starts fully transparent, is nearly opaque at 1.5 s and the overlay is off by 3.1
    // s, both measured from the same start.
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0}));
    const double from = s.now();
    s.until(from, 1.5);
    EXPECT_GT(image->color.a, 0.97f);
    EXPECT_TRUE(s.poo->activeSelf());
    s.until(from, 3.1);
    EXPECT_FALSE(s.poo->activeSelf());
}

TEST(PlayerToiletEnding, TheEndingFreezesThePlayerAndNoKillerKillsThen) {
    EndingWorld s;
    GameObject* car = s.w.object("Car");
    GameObject* ending = s.w.object("ToiletEnding");
    // The object stays inactive while its component is added and endCar is set, so the ending
    // begins at the activation after open() and not before.
    ending->setActive(false);
    ending->addComponent<endToilet>()->endCar = Ref<GameObject>(car);
    s.open();
    ending->setActive(true);
    s.frame();
    EXPECT_FALSE(car->activeSelf());
    EXPECT_TRUE(s.pc->hasEndingStarted());
    EXPECT_TRUE(s.pc->UiCanvasInteractionOnGoing);
    // A kill and a pause press are both tried in the ending, and the next frame must show neither
    // took hold.
    s.pc->Kill(2);
    s.input->pressPause();
    s.frame();
    EXPECT_FALSE(s.dead());
    EXPECT_FALSE(s.pc->isPaused());
    s.until(s.now(), 8);
    ASSERT_EQ(s.loads.size(), 1u);
    // This ending loads scene 0, whereas the other endings here load scene 1.
    EXPECT_EQ(s.loads[0].first, 0);
}

} // namespace
} // namespace nh::test
