// The clown and the scene's cues in the player's small world: every marker an empty object, the
// clown with its six clips and footsteps, the doors and window as openables set by hand.
#include <gtest/gtest.h>

#include <functional>

#include "core/random.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_service.h"
#include "game/enemies/clown.h"
#include "game/enemies/enemies_components.h"
#include "game/player/player_fixture.h"
#include "game/props/household.h"
#include "support/log_recorder.h"

namespace nh::test {
namespace {

// Counts the messages the cues send.
struct CueRecorder : Behaviour {
    // Describe below registers Close and EndGame as messages, so the counters go up when the cues
    // send them to the object that carries this recorder.
    NH_COMPONENT(CueRecorder);
    int closes = 0, endGames = 0;
    void Close() { ++closes; }
    void EndGame() { ++endGames; }
    static void Describe(ComponentInfo<CueRecorder>& c) { c.NH_MESSAGE(Close).NH_MESSAGE(EndGame); }
};

// Builds one complete scene per instance, and the tests then change its public pointers by hand. A
// test that needs fresh cue state, such as a cue that has not fired yet, makes a new ClownWorld.
struct ClownWorld {
    std::unique_ptr<PlayerWorld> pw;
    GameObject* scene = nullptr;
    GameLogic* logic = nullptr;
    Clown* clown = nullptr;
    GameObject* clownObj = nullptr;
    Animation* anim = nullptr;
    CharacterFootstepAudio* steps = nullptr;
    Blinds* blind = nullptr;
    Interact *window = nullptr, *study = nullptr, *cell = nullptr;
    CueRecorder *cellRec = nullptr, *playerRec = nullptr;
    GameObject *ladderBathroom = nullptr, *ladderStudy = nullptr, *key = nullptr;
    AudioSource* rain = nullptr;

    // Makes an empty object at the given place and returns its transform, so a marker can be moved
    // or read later through the logic's own reference.
    Ref<Transform> spot(const char* name, Vec3 at) {
        GameObject* o = pw->w.object(name);
        o->transform().setPosition(at);
        return Ref<Transform>(&o->transform());
    }

    // The order matters: the player's world must exist before objects can be made in it, and the
    // logic's references are filled in before the closing frame runs the scene for the first time.
    ClownWorld() {
        registerComponent<CueRecorder>("CueRecorder");
        pw = std::make_unique<PlayerWorld>(SceneOptions{.difficulty = 0, .enemyCount = 0});
        registerEnemiesComponents();
        pw->w.runtime.addService(std::make_unique<AnimationService>());
        auto& w = pw->w;
        clownObj = w.object("Clown");
        clownObj->transform().setPosition({-30, 0, 27});
        GameObject* model = w.object("Model", clownObj);
        anim = model->addComponent<Animation>();
        anim->playAutomatically = false;
        // The six clips have the same one-second movement of 0.1 and differ only in name, which is
        // what the tests compare through clipName().
        for (const char* n : {"Idle", "IdleLadder", "Chase", "Climb", "Hit", "HitLadder"}) {
            auto c = std::make_shared<AnimationClip>();
            c->name = n;
            c->addPositionKey("", 0, {0, 0, 0});
            c->addPositionKey("", 1, {0, 0.1f, 0});
            anim->clips.push_back(AnimationEntry{n, c, 1, WrapMode::Default});
        }
        auto* src = clownObj->addComponent<AudioSource>();
        src->playOnAwake = false;
        steps = clownObj->addComponent<CharacterFootstepAudio>();
        steps->audioSource = Ref<AudioSource>(src);
        // Only the walk list is filled, so "step" is the one footstep clip a test can expect to
        // hear.
        steps->walkClips = {AudioClip::tone("step", 200, 0.4, 0.5f, 1000)};
        clown = clownObj->addComponent<Clown>();
        clown->player = Ref<Transform>(&pw->player->transform());
        // Straight above the clownBathroom marker, which has the same x and z at height 0, so the
        // climb is a vertical 3.4 units.
        clown->ladderTop = spot("LadderTop", {9.75f, 3.4f, 1});
        clown->chaseSound = AudioClip::tone("laugh", 500, 1, 0.5f, 1000);

        scene = w.object("Scene");
        logic = scene->addComponent<GameLogic>();
        logic->clown = Ref<Transform>(&clownObj->transform());
        logic->clownScript = Ref<Clown>(clown);
        logic->player = Ref<Transform>(&pw->player->transform());
        logic->playerScript = Ref<PlayerControl>(pw->pc);
        logic->clownBathroom = spot("clownBathroom", {9.75f, 0, 1});
        logic->clownRabbit = spot("clownRabbit", {13, 0, 24.5f});
        logic->clownSewer = spot("clownSewer", {-4.4f, -9, -2.3f});
        logic->clownSliding = spot("clownSliding", {1.2f, 0, 13.8f});
        logic->clownStreet = spot("clownStreet", {-24, 0, 2.6f});
        logic->clownStudy = spot("clownStudy", {6.2f, 3.6f, 12.35f});
        logic->rabbitHutch = spot("rabbitHutch", {13, 0, 22});
        logic->diningDoor = spot("diningDoor", {0.7f, 0, 12});
        logic->kitchenDoor = spot("kitchenDoor", {7.1f, 0, 12});
        logic->frontDoor = spot("frontDoor", {-9, 0, 0});
        ladderBathroom = w.object("LadderBathroom");
        ladderStudy = w.object("LadderStudy");
        logic->ladderBathroom = Ref<GameObject>(ladderBathroom);
        logic->ladderStudy = Ref<GameObject>(ladderStudy);
        key = w.object("SlidingKey");
        logic->slidingKey = Ref<GameObject>(key);
        GameObject* b = w.object("Blind");
        blind = b->addComponent<Blinds>();
        logic->bathroomBlind = Ref<Blinds>(blind, blind->lifetime().token());
        auto door = [&](const char* name) {
            GameObject* o = w.object(name);
            auto* i = o->addComponent<Interact>();
            // The tests write state into the openable directly instead of going through the
            // player's interaction.
            i->setEnabled(false);
            return i;
        };
        window = door("BathroomWindow");
        study = door("StudyDoor");
        cell = door("CellDoor");
        // The recorders sit on the cell door's own object and on the player's, because those two
        // are where the trap's messages are counted.
        cellRec = cell->gameObject()->addComponent<CueRecorder>();
        playerRec = pw->player->addComponent<CueRecorder>();
        logic->bathroomWindow = Ref<Interact>(window);
        logic->studyDoor = Ref<Interact>(study);
        logic->cellDoor = Ref<Interact>(cell);
        GameObject* r = w.object("Rain");
        rain = r->addComponent<AudioSource>();
        rain->playOnAwake = false;
        logic->rain = Ref<AudioSource>(rain);
        // One frame has already run when a test body starts, so the logic has seen the starting
        // position once and the rain is already at its lower bound.
        pw->frame();
    }
    Vec3 clownAt() const { return clownObj->transform().position(); }
    // Places the player and runs a single frame, enough for the position cues to be checked once
    // at the new spot.
    void stand(Vec3 at) {
        pw->place(at);
        pw->frame();
    }
};

TEST(ClownCues, AScriptedWalkFiresEachCueOnceInItsPlace) {
    // The slide's waiting time is drawn at random, so the seed keeps this walk the same on every
    // run.
    Random::seed(5);
    ClownWorld cw;
    // Rain first: indoors at the start.
    EXPECT_FLOAT_EQ(cw.rain->volume, 0.2f);

    // Near the dining door without the key: the clown waits by the sliding door.
    cw.stand({0.7f, 0.08f, 10});
    // The player at z 10 is 2 units from the dining door at z 12, inside the 2.5 limit.
    EXPECT_NEAR(glm::length(cw.clownAt() - cw.logic->clownSliding->position()), 0, 1e-4f);
    // At exactly 2.5 the cue does not fire.
    cw.clownObj->transform().setPosition({50, 0, 50});
    // The kitchen door is at z 12, so the player stands at z 9.5. The clown was first moved to x
    // 50, far from the markers, so a cue that fired would show as a jump in x.
    cw.stand(cw.logic->kitchenDoor->position() + Vec3(0, 0, -2.5f) + Vec3(0, 0.08f, 0));
    EXPECT_NEAR(cw.clownAt().x, 50, 1e-4f);

    // The front door: the street.
    cw.stand({-8, 0.08f, 0});
    EXPECT_NEAR(glm::length(cw.clownAt() - cw.logic->clownStreet->position()), 0, 1e-4f);

    // The bathroom blind: the bathroom ladder shows, the clown climbs it.
    cw.stand({8, 0.08f, 1});
    // Setting the flag does nothing until the next frame, when the logic sees the open blind and
    // starts the climb. The clip changes to "Climb" one frame later still, hence the second frame
    // below.
    cw.blind->open = true;
    cw.pw->frame();
    EXPECT_TRUE(cw.logic->appearedAtBathroom);
    EXPECT_TRUE(cw.ladderBathroom->activeSelf());
    EXPECT_FALSE(cw.ladderStudy->activeSelf());
    EXPECT_TRUE(cw.clown->climb);
    cw.pw->frame();
    EXPECT_EQ(cw.clown->clipName(), "Climb");
    const Vec3 c0 = cw.clownAt();
    EXPECT_GT(c0.y, 0.0f);
    EXPECT_LT(c0.y, 0.2f) << "one frame's share of the remaining climb";
    // Since a frame covers a share of what remains, the clown slows near the top. That is why the
    // run is long and the end position is allowed to be 0.1 off.
    cw.pw->run(8);
    EXPECT_FALSE(cw.clown->climb);
    EXPECT_LT(glm::length(cw.clownAt() - cw.clown->ladderTop->position()), 0.1f);
    EXPECT_EQ(cw.clown->clipName(), "Idle");
    // Closing and opening the blind again does nothing more.
    cw.blind->open = false;
    // The frame between closing and opening lets the logic see the blind closed, so the opening
    // after it is a real change and not a continued state.
    cw.pw->frame();
    cw.blind->open = true;
    cw.clownObj->transform().setPosition({50, 0, 50});
    cw.pw->frame();
    EXPECT_NEAR(cw.clownAt().x, 50, 1e-4f);

    // The study door: the study ladder, the clown slides down after 3 to 7 s.
    cw.study->state = Interact::State::Open;
    cw.pw->frame();
    EXPECT_TRUE(cw.ladderStudy->activeSelf());
    EXPECT_FALSE(cw.ladderBathroom->activeSelf());
    EXPECT_TRUE(cw.clown->slide);
    // The delay may already have been counted down in the frame that drew it, so the lower bound
    // gives way by a thirtieth of a second.
    EXPECT_GE(cw.clown->slideDelay, 3 - 1.0f / 30);
    EXPECT_LE(cw.clown->slideDelay, 7.0f);
    const float wait = cw.clown->slideDelay;
    const Vec3 top = cw.clownAt();
    // Stops 0.05 s before the wait ends. The next 2.2 s therefore reach 2.15 s past it, and a drop
    // of 2 instead of 2.15 shows that the slide stops by itself after two seconds.
    cw.pw->run(wait - 0.05);
    EXPECT_NEAR(cw.clownAt().y, top.y, 1e-4f) << "it holds on the ladder";
    EXPECT_EQ(cw.clown->clipName(), "IdleLadder");
    cw.pw->run(2.2);
    EXPECT_NEAR(cw.clownAt().y, top.y - 2, 0.05f) << "two seconds at one unit a second";
    cw.pw->run(0.2);
    EXPECT_FALSE(cw.clown->slide);
    EXPECT_EQ(cw.clown->clipName(), "Idle");

    // The rabbit hutch: the clown appears there and chases.
    cw.stand({13, 0.08f, 20.5f});
    // The player is 1.5 from the hutch, while the clown's marker at z 24.5 is 4 from the player,
    // so the chase begins without a blow in the same frame.
    EXPECT_TRUE(cw.logic->appearedInGarden);
    EXPECT_TRUE(cw.clown->canChase);
    EXPECT_FALSE(cw.clown->hit);
}

// Calls Chase() directly, without a cue, so the pace, the blow and the freeze are tried apart from
// the logic's triggers.
TEST(ClownCues, TheChaseEndsInOneAttackAndTheClownFreezes) {
    ClownWorld cw;
    cw.clownObj->transform().setPosition({0, 0.08f, 12});
    cw.clown->Chase();
    cw.pw->frame();
    EXPECT_EQ(cw.clown->clipName(), "Chase");
    EXPECT_TRUE(cw.steps->stepping()) << "its steps follow the chase";
    // Taken after the first chase frame, so the next second measures steady movement: about 2.5
    // units towards lower z.
    const float z0 = cw.clownAt().z;
    cw.pw->run(1);
    EXPECT_NEAR(z0 - cw.clownAt().z, 2.5f, 0.1f);
    // Five seconds at that pace would cover 12.5 units, which leaves time for the clown to reach
    // the player and for the blow to land.
    cw.pw->run(4);
    EXPECT_TRUE(cw.clown->hit);
    EXPECT_EQ(cw.clown->clipName(), "Hit");
    EXPECT_FALSE(cw.steps->stepping());
    EXPECT_TRUE(cw.pw->pc->isDead());
    EXPECT_EQ(cw.pw->pc->lives(), 2);
    // Frozen for good: a teleport moves it, nothing else does, and it never strikes again.
    cw.logic->TrapPlayer();
    // Read after the teleport to the sewer marker, so the exact comparison ten seconds later
    // covers only what the clown does by itself.
    const Vec3 there = cw.clownAt();
    cw.pw->run(10);
    EXPECT_EQ(cw.clownAt(), there);
    EXPECT_EQ(cw.pw->pc->lives(), 2);
}

TEST(ClownCues, ItsStepsSoundOnlyWhileItChases) {
    // With its footsteps and without: a clown set up with no steps plays the same cues quietly.
    for (bool withSteps : {true, false}) {
        SCOPED_TRACE(withSteps);
        Random::seed(2);
        ClownWorld cw;
        auto* feet = cw.clownObj->getComponent<AudioSource>();
        if (!withSteps) {
            // The frame lets the removal take effect before the phases start. The audio source
            // stays on the clown, so sounding() can still be asked without the footsteps.
            Destroy(cw.steps);
            cw.pw->frame();
        }
        // Created after the setup, so only messages logged during the phases count towards the
        // check at the end.
        LogRecorder log;
        // Compares the clip's name as well, so another sound on this source would not pass for a
        // footstep.
        auto sounding = [&] { return feet->isPlaying() && feet->clip && feet->clip->name == "step"; };
        struct Phase {
            const char* what;
            std::function<void()> cue;
            double seconds;
            const char* clip;
        };
        // The phases run in this order on one clown, and a later one builds on the state the
        // earlier one left: "sliding" needs the slide begun before it, and "struck" needs the
        // chase still on.
        const Phase phases[] = {
            {"idle", [] {}, 1, "Idle"},
            {"climbing", [&] { cw.clown->climb = true; }, 0.5, "Climb"},
            {"waiting to slide",
             [&] {
                 // The climb was set by hand, so it is cleared by hand before the slide takes
                 // over.
                 cw.clown->climb = false;
                 cw.clown->SlideDown();
             },
             1, "IdleLadder"},
            {"sliding", [&] { cw.clown->slideDelay = 0; }, 1, "IdleLadder"},
            {"idle again", [&] { cw.clown->slideDelay = -2.5f; }, 0.5, "Idle"},
            {"chasing",
             [&] {
                 // From 30 units away, one second of chase closes about 2.5, so the clown is still
                 // running when the phase is checked.
                 cw.clownObj->transform().setPosition(cw.pw->position() + Vec3(0, 0, 30));
                 cw.clown->Chase();
             },
             1, "Chase"},
            {"struck", [&] { cw.clownObj->transform().setPosition(cw.pw->position() + Vec3(0, 0, 1)); }, 1,
             "Hit"},
        };
        for (const Phase& p : phases) {
            SCOPED_TRACE(p.what);
            p.cue();
            cw.pw->run(p.seconds);
            EXPECT_EQ(cw.clown->clipName(), p.clip);
            const bool chasing = std::string(p.clip) == "Chase";
            EXPECT_EQ(sounding(), withSteps && chasing);
            if (withSteps) {
                EXPECT_EQ(cw.steps->stepping(), chasing);
                EXPECT_EQ(cw.steps->label(), "") << "no state machine: only its clips drive the steps";
            }
        }
        EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
    }
}

// The player is not moved near the window or the clown, so the open window alone must cause the
// death. It comes between 0.6 and 0.8 s after the first frame.
TEST(ClownCues, TheBathroomWindowKillsOnceWhereverTheClownIs) {
    ClownWorld cw;
    cw.window->state = Interact::State::Open;
    cw.pw->frame();
    EXPECT_TRUE(cw.logic->attacked);
    EXPECT_EQ(cw.clown->clipName(), "HitLadder");
    cw.pw->run(0.6);
    EXPECT_FALSE(cw.pw->pc->isDead());
    cw.pw->run(0.2);
    EXPECT_TRUE(cw.pw->pc->isDead());
    // The window stays open all this time, so a cue that could repeat would cost more lives. The
    // attacked flag marks it as used.
    cw.pw->run(8);
    EXPECT_EQ(cw.pw->pc->lives(), 2);
    // The street cue still turns it, but it stays still.
    const Vec3 at = cw.clownAt();
    cw.stand({-19, 0.08f, 0});
    EXPECT_TRUE(cw.logic->chasedInStreet);
    cw.pw->run(2);
    EXPECT_EQ(cw.clownAt(), at);
}

TEST(ClownCues, TheStreetCueNeedsBothConditions) {
    ClownWorld cw;
    // The ledge's top is at -6, so the player can stand at -5.9 with x already past -18, and only
    // the height condition fails.
    cw.pw->box("Ledge", {-20, -6.5f, 0}, {4, 1, 4});
    cw.stand({-20, -5.9f, 0});
    cw.pw->frames(3);
    EXPECT_FALSE(cw.logic->chasedInStreet) << "below -5";
    cw.stand({-17.9f, 0.08f, 0});
    EXPECT_FALSE(cw.logic->chasedInStreet) << "x not below -18";
    // Now both hold: x is below -18 and the height is above -5. The two earlier positions each
    // broke one of them.
    cw.stand({-18.1f, 0.08f, 0});
    EXPECT_TRUE(cw.logic->chasedInStreet);
}

TEST(ClownCues, RainFadesWithinItsBandAtItsRate) {
    struct Case {
        float z;
        bool indoors;
    };
    // The indoor band lies strictly between z -5 and 12. Both limits themselves count as outdoors.
    const Case cases[] = {{0, true}, {11.9f, true}, {-4.9f, true}, {12, false}, {-5, false}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        // A new world per case, because the volume carries over from frame to frame and would
        // spoil the next case's starting value.
        ClownWorld cw;
        EXPECT_FLOAT_EQ(cw.logic->volume, 0.2f) << "the first frame already sets the lower bound";
        cw.stand({0, 0.08f, c.z});
        cw.pw->run(1.5);
        if (c.indoors) {
            EXPECT_FLOAT_EQ(cw.rain->volume, 0.2f);
        } else {
            // The frame inside stand() also raises the volume, hence the extra sixtieth: 0.2 + 0.2
            // * 1.517 is about 0.503.
            EXPECT_NEAR(cw.rain->volume, 0.2f + 0.2f * (1.5f + 1.0f / 60), 0.01f);
            // Two more seconds would give about 0.9 at that rate, so 0.8 shows the upper bound
            // holding. Back indoors it falls at the same 0.2 a second, to 0.6 after one second.
            cw.pw->run(2);
            EXPECT_FLOAT_EQ(cw.rain->volume, 0.8f);
            cw.stand({0, 0.08f, 5});
            cw.pw->run(1);
            EXPECT_NEAR(cw.rain->volume, 0.6f, 0.01f);
        }
    }
}

TEST(ClownCues, AFallOutOfTheWorldCostsOneLife) {
    ClownWorld cw;
    cw.pw->place({30, -16, 30});
    cw.pw->frames(2);
    EXPECT_TRUE(cw.logic->fell);
    EXPECT_TRUE(cw.pw->pc->isDead());
    // The extra frames give a repeated fall the chance to take a second life, and the count must
    // still be 2.
    cw.pw->frames(30);
    EXPECT_EQ(cw.pw->pc->lives(), 2);
}

TEST(ClownCues, TheTrapClosesTheCellAndEndsTheGameOncePerArming) {
    ClownWorld cw;
    GameObject* item = cw.pw->w.object("TrapItem");
    // The message goes to the item, not to the logic, so this also tries the way from Trap to
    // GameLogic.
    item->addComponent<Trap>();
    item->sendMessage("TrapPlayer", {}, true);
    EXPECT_TRUE(cw.logic->isTrapped);
    EXPECT_EQ(cw.cellRec->closes, 1);
    EXPECT_NEAR(glm::length(cw.clownAt() - cw.logic->clownSewer->position()), 0, 1e-4f);
    cw.pw->frames(5);
    EXPECT_EQ(cw.playerRec->endGames, 0) << "far from the clown";
    // Within 3 of the clown (the test stands it next to the player).
    cw.clownObj->transform().setPosition(cw.pw->position() + Vec3(2.9f, 0, 0));
    // Five frames within range still give one EndGame, because firing clears isTrapped and the
    // trap must be armed again.
    cw.pw->frames(5);
    EXPECT_EQ(cw.playerRec->endGames, 1);
    EXPECT_FALSE(cw.logic->isTrapped);
    // Arming moves the clown to the sewer marker, so it has to come before the clown is put next
    // to the player again.
    item->sendMessage("TrapPlayer", {}, true);
    cw.clownObj->transform().setPosition(cw.pw->position() + Vec3(1, 0, 0));
    cw.pw->frames(5);
    EXPECT_EQ(cw.playerRec->endGames, 2);
}

TEST(ClownCues, AMissingReferenceEndsTheFrameThere) {
    ClownWorld cw;
    cw.logic->frontDoor.reset();
    // An open window sets attacked within one frame in a complete scene, so the flag staying false
    // shows that the logic stopped at the front door before reaching the window.
    cw.window->state = Interact::State::Open;
    cw.pw->frames(3);
    EXPECT_FALSE(cw.logic->attacked) << "the checks after the missing marker do not run";
    EXPECT_FALSE(cw.pw->pc->isDead());
}

TEST(ClownCues, IntroFiguresIdleSlowly) {
    ClownWorld cw;
    GameObject* fig = cw.pw->w.object("Figure");
    auto* a = fig->addComponent<Animation>();
    auto c = std::make_shared<AnimationClip>();
    c->name = "Idle";
    a->clips.push_back(AnimationEntry{"Idle", c, 1, WrapMode::Default});
    fig->addComponent<slowDownClownIntro>();
    cw.pw->frame();
    // Stops the test here if the state is missing, since the next lines read through the pointer.
    // The clip has no keys because only its playing speed is checked.
    ASSERT_TRUE(a->state("Idle"));
    EXPECT_GE(a->state("Idle")->speed, 0.15f);
    EXPECT_LE(a->state("Idle")->speed, 0.3f);
}

} // namespace
} // namespace nh::test
