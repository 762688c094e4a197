// The state-machine animator on a small girl-like fixture: a model child holding the machine
// and a limb its clips move. States switch by name, identifiers come from the full path, time
// runs at the animator's and the state's speed and stops with the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animator.h"
#include "support/log_recorder.h"

namespace nh {
namespace {

// The animator sits on Model, not on Girl, so the clips' path "Body/Arm" is resolved from Model.
// The world is declared before the objects because their initialisers use it. "Run" with its speed
// of 2 and "Hit", which does not loop, are the two states that differ from the rest.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        animator = model->addComponent<Animator>();
        // Length 2 throughout, so a tenth-second frame is 0.05 of a cycle at speed 1.
        animator->states = {{"Idle", test::slideClip("Stand", 2, "Body/Arm"), 1, true},
                            {"Chase", test::slideClip("Walk", 2, "Body/Arm"), 1, true},
                            {"Run", test::slideClip("Run", 2, "Body/Arm"), 2, true},
                            {"Hit", test::slideClip("Hit", 2, "Body/Arm"), 1, false}};
    }
    // Returned by value: a result kept in a variable is a snapshot and does not follow later
    // switches or steps.
    AnimatorStateInfo info() const { return animator->GetCurrentAnimatorStateInfo(0); }

    test::AnimWorld world;
    GameObject* girl = world.object("Girl");
    GameObject* model = world.object("Model", girl);
    GameObject* body = world.object("Body", model);
    GameObject* arm = world.object("Arm", body);
    Animator* animator = nullptr;
};

TEST(AnimatorHash, IsThirtyTwoBitFnv1a) {
    struct Case {
        const char* text;
        uint32_t hash;
    };
    for (auto [text, hash] :
         std::vector<Case>{{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}})
        EXPECT_EQ(Animator::StringToHash(text), int32_t(hash)) << '"' << text << '"';
    // The whole text is hashed, so a full path and a short name give different identifiers and
    // cannot stand in for each other.
    EXPECT_NE(Animator::StringToHash("Base Layer.Chase"), Animator::StringToHash("Chase"));
}

TEST_F(AnimatorTest, FoundInTheParentsChildren) {
    EXPECT_EQ(girl->getComponentInChildren<Animator>(), animator);
}

TEST_F(AnimatorTest, CurrentStateIdentifiersAfterEachSwitch) {
    for (std::string name : {"Chase", "Run", "Idle", "Hit"}) {
        animator->Play(name);
        // No step lies between Play and this read: the switch shows at once.
        AnimatorStateInfo s = info();
        EXPECT_EQ(s.fullPathHash, Animator::StringToHash("Base Layer." + name)) << name;
        EXPECT_EQ(s.shortNameHash, Animator::StringToHash(name)) << name;
        EXPECT_TRUE(s.IsName(name)) << name;
        EXPECT_TRUE(s.IsName("Base Layer." + name)) << name;
        // The name asked for must belong to another state, so "Run" is tested against "Chase" and
        // the others against "Run".
        EXPECT_FALSE(s.IsName(name == "Run" ? "Chase" : "Run")) << name;
        EXPECT_EQ(animator->currentStateName(), name);
        // The length is the clip's own. It stays 2 for "Run" too, although that state plays at
        // speed 2 and takes one second.
        EXPECT_FLOAT_EQ(s.length, 2);
    }
}

TEST_F(AnimatorTest, PlayTakesTheFullPathToo) {
    animator->Play("Base Layer.Run");
    EXPECT_EQ(animator->currentStateName(), "Run");
    // HasState is given the hash of the full path, layer name included.
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Base Layer.Hit")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Base Layer.Scream")));
}

TEST_F(AnimatorTest, DefaultState) {
    struct Case {
        std::string defaultState;
        std::string entered;
        int warnings;
    };
    for (auto [defaultState, entered, warnings] :
         std::vector<Case>{{"", "Idle", 0}, {"Chase", "Chase", 0}, {"Dance", "Idle", 1}}) {
        // A new recorder for each case keeps one case's warning out of the next count.
        test::LogRecorder logs;
        GameObject* o = world.object("Other" + defaultState, girl);
        auto* other = o->addComponent<Animator>();
        other->states = animator->states;
        other->defaultState = defaultState;
        // No step has run, so asking for the name is enough to put the machine in its starting
        // state. The states must be assigned before this. "Dance" is not among them: the first
        // state is entered instead, with one warning.
        EXPECT_EQ(other->currentStateName(), entered) << defaultState;
        EXPECT_EQ(logs.count(LogLevel::Warning), warnings) << defaultState;
    }
}

TEST_F(AnimatorTest, NoStatesMeansAnEmptyInfo) {
    // Cleared before the first step or query, so the machine has not entered a state that could
    // linger.
    animator->states.clear();
    world.step(3);
    // A hash of 0 stands for having no current state.
    EXPECT_EQ(info().fullPathHash, 0);
    EXPECT_FALSE(info().IsName(""));
    EXPECT_EQ(animator->currentStateName(), "");
}

TEST_F(AnimatorTest, NormalizedTimeFollowsSpeedsAndStopsAtTimeScaleZero) {
    struct Case {
        const char* state;
        float animatorSpeed;
        float timeScale;
        float expected; // after five frames of 0.1 s
    };
    // Five frames are 0.5 s, and 0.5 / 2 = 0.25 of a cycle. The animator's speed, the state's
    // speed and the time scale multiply: "Run" at animator speed 2 covers 0.5 * 2 * 2 = 2 s, one
    // full cycle, which reads 1.0 and not 0.
    for (auto c : std::vector<Case>{{"Chase", 1, 1, 0.25f},
                                    {"Run", 1, 1, 0.5f}, // the state's speed 2
                                    {"Chase", 0.5f, 1, 0.125f},
                                    {"Run", 2, 1, 1.0f},
                                    {"Chase", 1, 0.5f, 0.125f},
                                    {"Chase", 1, 0, 0}}) {
        // The explicit time 0 forces a restart. The last two cases both play "Chase", and without
        // it the final one would keep the 0.125 of the case before instead of showing 0.
        animator->Play(c.state, 0, 0);
        // Speed and time scale outlive a case, so both are set every time.
        animator->speed = c.animatorSpeed;
        world.runtime.setTimeScale(c.timeScale);
        world.step(5);
        EXPECT_NEAR(info().normalizedTime, c.expected, 1e-4)
            << c.state << " x" << c.animatorSpeed << " scale " << c.timeScale;
    }
}

TEST_F(AnimatorTest, PausedAnimatorHoldsItsPose) {
    animator->Play("Chase");
    world.step(4);
    Vec3 before = arm->transform().localPosition();
    world.runtime.setTimeScale(0);
    world.step(10);
    // Exact equality is meant: with no time passing, the pose must not drift at all.
    EXPECT_EQ(arm->transform().localPosition(), before);
    world.runtime.setTimeScale(1);
    world.step(1);
    // Four frames and one more make 0.5 s, well inside the two-second cycle, so x cannot have
    // wrapped back and "greater" is a sound test.
    EXPECT_GT(arm->transform().localPosition().x, before.x);
}

TEST_F(AnimatorTest, PlayStartsAnotherStateFromItsBeginning) {
    animator->Play("Chase");
    world.step(6);
    animator->Play("Run");
    // Switching resets the time at once, before any step. Two frames at speed 2 then cover 0.4 s
    // of 2, which is 0.2.
    EXPECT_EQ(info().normalizedTime, 0);
    world.step(2);
    EXPECT_NEAR(info().normalizedTime, 0.2f, 1e-4);
    // Called every frame, the current state plays on.
    animator->Play("Run");
    world.step(1);
    EXPECT_NEAR(info().normalizedTime, 0.3f, 1e-4);
    // With a time given it restarts there.
    animator->Play("Run", 0, 0);
    EXPECT_EQ(info().normalizedTime, 0);
    // Layer -1 is accepted here as well as 0, and the time is a fraction of the clip, so 0.5 means
    // halfway through.
    animator->Play("Run", -1, 0.5f);
    EXPECT_NEAR(info().normalizedTime, 0.5f, 1e-6);
}

TEST_F(AnimatorTest, RefusedPlaysLeaveTheStateAlone) {
    animator->Play("Chase");
    world.step(2);
    struct Case {
        std::string state;
        int layer;
    };
    // "Scream" is not a state, and "Run" is one but layer 1 does not exist. No step runs in the
    // loop, so the time must stay at the 0.1 that two frames gave "Chase".
    for (auto [state, layer] : std::vector<Case>{{"Scream", 0}, {"", -1}, {"Run", 1}}) {
        test::LogRecorder logs;
        animator->Play(state, layer);
        EXPECT_EQ(animator->currentStateName(), "Chase") << state << " on " << layer;
        EXPECT_NEAR(info().normalizedTime, 0.1f, 1e-4);
        EXPECT_EQ(logs.count(LogLevel::Warning), 1) << state << " on " << layer;
    }
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).fullPathHash, 0);
}

TEST_F(AnimatorTest, ClipPoseAtMidpointsOfLoopingAndHeldStates) {
    struct Case {
        const char* state;
        int frames;
        float armX;   // slides 1 unit a second
        float armYaw; // 45 degrees a second
        float normalized;
    };
    // Normalized time keeps counting while the pose wraps or holds. After 25 frames, 2.5 s,
    // "Chase" shows the pose at 0.5 s (x 0.5, yaw 22.5) and "Hit" the one at 2 s, yet both report
    // 1.25. "Run" covers a full second of its clip in five frames.
    for (auto c : std::vector<Case>{{"Chase", 10, 1, 45, 0.5f},
                                    {"Chase", 25, 0.5f, 22.5f, 1.25f}, // wrapped into the second cycle
                                    {"Run", 5, 1, 45, 0.5f},
                                    {"Hit", 25, 2, 90, 1.25f}}) { // held at its end
        animator->Play(c.state, 0, 0);
        world.step(c.frames);
        EXPECT_NEAR(arm->transform().localPosition().x, c.armX, 1e-4) << c.state << " " << c.frames;
        // The arc cosine is very steep near 1: a dot product one float step below 1 already reads
        // as about 0.04 degrees, hence the wide tolerance.
        EXPECT_NEAR(test::angleBetween(arm->transform().localRotation(), math::euler(0, c.armYaw, 0)), 0,
                    0.05)
            << c.state << " " << c.frames;
        EXPECT_NEAR(info().normalizedTime, c.normalized, 1e-4);
        // Wrapped in a std::string so that the text is compared and not two pointers.
        EXPECT_EQ(info().loop, std::string(c.state) != "Hit");
    }
}

TEST_F(AnimatorTest, ReenabledMachineBeginsAgainInItsDefaultState) {
    animator->Play("Run");
    world.step(3);
    animator->setEnabled(false);
    // Taken after disabling, so the next check shows that later frames leave the arm where it was.
    Vec3 held = arm->transform().localPosition();
    world.step(3);
    EXPECT_EQ(arm->transform().localPosition(), held);
    animator->setEnabled(true);
    // Enabling forgets "Run" and returns to the first state at time 0, without waiting for a step.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(info().normalizedTime, 0);
}

TEST_F(AnimatorTest, InactiveObjectLeavesTheService) {
    EXPECT_EQ(world.service->playerCount(), 1u);
    // Switching off the parent is enough, and the service's count changes at once in both
    // directions. Destruction, below, is checked after a step.
    girl->setActive(false);
    EXPECT_EQ(world.service->playerCount(), 0u);
    girl->setActive(true);
    EXPECT_EQ(world.service->playerCount(), 1u);
    world.runtime.destroy(model);
    world.step();
    EXPECT_EQ(world.service->playerCount(), 0u);
}

TEST_F(AnimatorTest, ClipEventsGoToTheAnimatorsObject) {
    // The counter goes on Model beside the animator, not on the arm that the clip moves.
    auto* counter = model->addComponent<test::EventCounter>();
    auto clip = test::slideClip("Steps", 1, "Body/Arm");
    clip->addEvent(0.25f, "Step");
    clip->addEvent(0.75f, "Step");
    animator->states.push_back({"Walk", clip, 1, true});
    animator->Play("Walk");
    world.step(20); // two cycles
    // Two events a cycle over two cycles make 4. Neither event lies at a cycle's end or on a
    // multiple of the 0.1 s frame, so rounding in the summed time cannot add or lose one.
    EXPECT_EQ(counter->steps, 4);
}

TEST_F(AnimatorTest, DumpShowsStateAndNormalizedTime) {
    animator->Play("Run");
    world.step(2);
    ValueRecord r = animator->type().dumpState(animator);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].first, "state");
    EXPECT_EQ(r[0].second.as<std::string>(), "Run");
    // Two frames at the state's speed of 2 cover 0.4 s of a 2 s clip: the second entry is a
    // fraction of the cycle, not seconds.
    EXPECT_NEAR(r[1].second.as<double>(), 0.2, 1e-5);
}

TEST_F(AnimatorTest, StatesReadFromSceneDataNameTheirClipAsset) {
    auto walk = test::slideClip("SceneWalk", 2, "Body/Arm");
    const FieldInfo* states = animator->type().field("states");
    ASSERT_NE(states, nullptr);
    // Keys are the names of a state's fields. The clip is handed over as a pointer to the base
    // Asset and the speed as a double; setting the field converts both.
    ValueRecord chase{{"name", std::string("Chase")},
                      {"clip", std::shared_ptr<Asset>(walk)},
                      {"speed", 0.5},
                      {"loop", false}};
    states->set(animator, Value(ValueArray{Value(chase)}));
    // Setting the field replaces the whole list, so the fixture's four states are gone.
    ASSERT_EQ(animator->states.size(), 1u);
    // The state points to the same clip object, not to a copy of it.
    EXPECT_EQ(animator->states[0].clip, walk);
    EXPECT_FLOAT_EQ(animator->states[0].speed, 0.5f);
    EXPECT_FALSE(animator->states[0].loop);
}

} // namespace
} // namespace nh
