// Tweens on a small scene stepped at 1/60 s: midpoints and ends of moves and fades, the
// easings, kills, a paused game and destroyed targets.
#include <gtest/gtest.h>

#include <vector>

#include "core/runtime.h"
#include "core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/log_recorder.h"
#include "support/world.h"

namespace nh {
namespace {

struct TweenFixture : ::testing::Test {
    test::World world;
    // Members are initialised in declaration order, so world has to stay above this line and box.
    // The runtime takes the service over, which leaves this pointer merely borrowed for counting
    // live tweens.
    TweenService* tweens = world.runtime.addService(std::make_unique<TweenService>());
    GameObject* box = world.object("Box");

    // Three different coordinates, so that a move writing the wrong axis shows up.
    void SetUp() override { box->transform().setPosition({1, 2, 3}); }
    Vec3 pos() const { return box->transform().position(); }
    // 60 frames per second of game time.
    void seconds(double s) { world.step(int(s * 60 + 0.5)); }
};

TEST_F(TweenFixture, MoveReachesTheEasedShareAtEachPoint) {
    struct Case {
        Ease ease;
        double at; // share of the duration
        // The part of the distance covered by then. OutQuad at a quarter gives 1 - 0.75 * 0.75 =
        // 0.4375, and InOutQuad there gives 2 * 0.25 * 0.25 = 0.125.
        float share;
    };
    const Case cases[] = {
        {Ease::OutQuad, 0.25, 0.4375f}, {Ease::OutQuad, 0.5, 0.75f},     {Ease::OutQuad, 1.0, 1.0f},
        {Ease::Linear, 0.25, 0.25f},    {Ease::Linear, 0.5, 0.5f},       {Ease::Linear, 1.0, 1.0f},
        {Ease::InQuad, 0.5, 0.25f},     {Ease::InOutQuad, 0.25, 0.125f},
    };
    for (const Case& c : cases) {
        // A move runs from the current position, so x goes back to 1 to keep the distance at 8.
        // OutQuad at half time then expects 1 + 8 * 0.75 = 7.
        box->transform().setPosition({1, 2, 3});
        Tween::moveX(box->transform(), 9, 2).setEase(c.ease);
        seconds(2 * c.at);
        EXPECT_NEAR(pos().x, 1 + 8 * c.share, 1e-4f) << int(c.ease) << " at " << c.at;
        EXPECT_EQ(pos().y, 2);
        EXPECT_EQ(pos().z, 3);
        // A case checked before its full 2 s leaves a live tween behind, which would keep pulling
        // x during the next case.
        Tween::kill(box->transform());
    }
}

TEST_F(TweenFixture, MoveYEndsExactlyAtItsValueAndCompletesOnce) {
    int completed = 0;
    // The player's fall: 1.4 units down in 0.15 s, not snapped to whole units.
    TweenHandle h = Tween::moveY(box->transform(), 0.6f, 0.15f).onComplete([&] { ++completed; });
    // The 0.15 s take 9 frames: after 4 the fall is still under way, and after 6 more it has ended
    // with a frame to spare.
    world.step(4);
    EXPECT_GT(pos().y, 0.6f);
    EXPECT_LT(pos().y, 2.0f);
    EXPECT_NE(pos().y, float(int(pos().y)));
    world.step(6);
    // Compared exactly, since the last step has to land on the given value with no rounding left
    // over from interpolation.
    EXPECT_EQ(pos().y, 0.6f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.isActive());
    world.step(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens->activeCount(), 0u);
}

TEST_F(TweenFixture, OtherCoordinatesMayChangeWhileXMoves) {
    Tween::moveX(box->transform(), 5, 1).setEase(Ease::Linear);
    seconds(0.5);
    // Changes y in mid-move while handing back the tweened x. A move that had stored the whole
    // position at its start would put y back to 2 on the next step.
    box->transform().setPosition({pos().x, 10, 3});
    seconds(0.5);
    EXPECT_NEAR(pos().x, 5, 1e-5f);
    EXPECT_EQ(pos().y, 10);
}

TEST_F(TweenFixture, MovesInWorldSpaceUnderAScaledParent) {
    GameObject* parent = world.object("Parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalScale(Vec3(2));
    GameObject* child = world.object("Child", parent);
    Tween::moveX(child->transform(), 4, 1);
    seconds(1);
    EXPECT_NEAR(child->transform().position().x, 4, 1e-5f);
    // World x 4 under a parent at 10 with scale 2 is (4 - 10) / 2 = -3 locally. Had the tween
    // driven the local coordinate, the child would have ended at world x 10 + 2 * 4 = 18.
    EXPECT_NEAR(child->transform().localPosition().x, -3, 1e-5f);
}

TEST_F(TweenFixture, FadesChangeOnlyTheAlpha) {
    auto* image = box->addComponent<Image>();
    image->color = {1, 0, 0, 1};
    auto* text = box->addComponent<Text>();
    text->color = {0.2f, 0.4f, 0.6f, 0};
    // The two fades overlap. At 0.25 s the linear text fade is halfway; at 1.5 s the image, which
    // set no ease, is at the OutQuad share of 0.75, leaving alpha 0.25.
    Tween::fade(*image, 0, 3);
    Tween::fade(*text, 1, 0.5f).setEase(Ease::Linear);
    seconds(0.25);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-4f);
    seconds(1.25);
    EXPECT_NEAR(image->color.a, 0.25f, 1e-4f) << "ease-out: three quarters of the way at half time";
    EXPECT_EQ(text->color.a, 1);
    seconds(1.5);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0}));
    EXPECT_EQ(text->color, (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(TweenFixture, GenericFadeThroughGetterAndSetter) {
    Color c{0, 0, 0, 1};
    // The lambdas hold c by reference, so the tween must stop once its owner is gone, and the
    // token tells it so. Cleared at half time, it leaves alpha at 1 - 0.5 * 0.5 = 0.75 instead of
    // letting it run on to 0.5.
    auto life = std::make_shared<LifeToken>();
    Tween::fade(
        &c, life, [&] { return c; }, [&](Color v) { c = v; }, 0.5f, 1)
        .setEase(Ease::Linear);
    seconds(0.5);
    EXPECT_NEAR(c.a, 0.75f, 1e-4f);
    life->alive = false;
    seconds(0.5);
    EXPECT_NEAR(c.a, 0.75f, 1e-4f) << "ended with its owner";
}

TEST_F(TweenFixture, KillStopsOnlyThatTargetsTweensWithoutCompleting) {
    GameObject* other = world.object("Other");
    auto* image = box->addComponent<Image>();
    int completed = 0;
    Tween::moveX(box->transform(), 9, 1).onComplete([&] { ++completed; });
    Tween::moveY(box->transform(), 9, 1).onComplete([&] { ++completed; });
    Tween::fade(*image, 0, 1).onComplete([&] { ++completed; });
    Tween::moveX(other->transform(), 9, 1).onComplete([&] { ++completed; });
    seconds(0.5);
    Vec3 at = pos();
    // The result is the number of tweens ended. The fade is not among them although its image sits
    // on the same object, because its target is the image and not the transform; a second kill
    // finds nothing left.
    EXPECT_EQ(Tween::kill(box->transform()), 2);
    EXPECT_EQ(Tween::kill(box->transform()), 0);
    seconds(1);
    EXPECT_EQ(pos(), at);
    EXPECT_EQ(completed, 2) << "the image's fade and the other object's move";
    EXPECT_EQ(other->transform().position().x, 9);
    EXPECT_EQ(image->color.a, 0);
}

TEST_F(TweenFixture, KillByComponentAndByHandle) {
    auto* image = box->addComponent<Image>();
    Tween::fade(*image, 0, 1);
    // Seen through its base class, the image must still match the target that the fade was started
    // with.
    const Component& asComponent = *image;
    EXPECT_EQ(Tween::kill(asComponent), 1);
    TweenHandle h = Tween::moveX(box->transform(), 9, 1);
    h.kill();
    seconds(1);
    EXPECT_EQ(pos().x, 1);
    EXPECT_EQ(image->color.a, 1);
}

TEST_F(TweenFixture, TimeScaleZeroFreezesTweens) {
    int completed = 0;
    Tween::moveX(box->transform(), 9, 1).setEase(Ease::Linear).onComplete([&] { ++completed; });
    seconds(0.5);
    // Frames go on being stepped, but they add no game time: x stays at 1 + 8 * 0.5 = 5 for 180
    // frames, and the remaining half second is played once the scale is back at 1.
    world.runtime.setTimeScale(0);
    seconds(3);
    EXPECT_NEAR(pos().x, 5, 1e-4f);
    EXPECT_EQ(completed, 0);
    world.runtime.setTimeScale(1);
    seconds(0.5);
    EXPECT_NEAR(pos().x, 9, 1e-4f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, DestroyedTargetEndsItsTweenSilently) {
    GameObject* doomed = world.object("Doomed");
    auto* text = box->addComponent<Text>();
    int completed = 0;
    Tween::moveX(doomed->transform(), 9, 1).onComplete([&] { ++completed; });
    TweenHandle fade = Tween::fade(*text, 0, 1).onComplete([&] { ++completed; });
    seconds(0.5);
    // Two ways to lose a target: here the whole object goes, while box below stays and loses just
    // its Text.
    Destroy(doomed);
    Destroy(text);
    seconds(1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(fade.isActive());
    EXPECT_EQ(tweens->activeCount(), 0u);
}

TEST_F(TweenFixture, ZeroDurationJumpsToTheEndOnTheFirstStep) {
    int completed = 0;
    Tween::moveX(box->transform(), -4, 0).onComplete([&] { ++completed; });
    // Even with no duration the call itself moves nothing; the end value and the completion both
    // come with the next step.
    EXPECT_EQ(pos().x, 1);
    world.step();
    EXPECT_EQ(pos().x, -4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, TweenStartedFromOnCompleteStepsFromTheNextFrame) {
    std::vector<float> seen;
    Tween::moveX(box->transform(), 2, 0).onComplete([&] {
        // Started while the first move is completing, and one frame long. If it were stepped
        // within that same frame, x would already read 3 after the first step and 2 would not be
        // seen.
        Tween::moveX(box->transform(), 3, 1.0f / 60).setEase(Ease::Linear);
    });
    world.step();
    seen.push_back(pos().x);
    world.step();
    seen.push_back(pos().x);
    EXPECT_EQ(seen, (std::vector<float>{2, 3}));
}

TEST(TweenWithoutService, SaysSoAndDoesNothing) {
    test::World world;
    test::LogRecorder log;
    GameObject* o = world.object("O");
    // The chained calls have to work on an inert handle too, so that game code need not ask
    // whether a service exists.
    TweenHandle h = Tween::moveX(o->transform(), 3, 1).setEase(Ease::Linear).onComplete([] {});
    EXPECT_FALSE(h.isActive());
    EXPECT_TRUE(log.contains("no tween service"));
    EXPECT_EQ(Tween::kill(o->transform()), 0);
}

} // namespace
} // namespace nh
