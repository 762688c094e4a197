// The toilet countdown on the player's scene: the bar, the warning at 30 s left with its order
// text, the collapse and death one frame after the time is up, and the reset at the toilet.
#include "game/flow/toilet_counter.h"

#include "engine/tween/tween_service.h"
#include "game/player/ending_fixture.h"
#include "support/log_recorder.h"

namespace nh::test {
namespace {

constexpr double frameTime = 1.0 / 60.0;
const Color barColor{0.2f, 0.8f, 0.3f, 1};

struct Countdown {
    EndingWorld s;
    GameObject* hud = nullptr;
    Image* bar = nullptr;
    Image* icon = nullptr;
    Text* order = nullptr;
    ToiletCounter* counter = nullptr;

    explicit Countdown(float maxTime) {
        s.open();
        hud = s.w.object("ToiletCounter");
        hud->setActive(false);
        bar = s.w.object("Bar", hud)->addComponent<Image>();
        bar->color = barColor;
        icon = s.w.object("Icon", hud)->addComponent<Image>();
        icon->color = Color{0.5f, 0.5f, 0.5f, 1};
        GameObject* text = s.w.object("Order");
        order = text->addComponent<Text>();
        order->color = Color{1, 1, 0, 0};
        text->setActive(false);
        counter = hud->addComponent<ToiletCounter>();
        counter->toiletFillImage = Ref<Image>(bar);
        counter->toiletIcon = Ref<Image>(icon);
        counter->orderText = Ref<Text>(order);
        counter->playerControl = Ref<PlayerControl>(s.pc);
        counter->maxTime = maxTime;
        hud->setActive(true); // starts the countdown
    }
    bool warned() const { return bar->color == Color{1, 0, 0, 1} && icon->color == Color{1, 0, 0, 1}; }
};

TEST(ToiletCounter, WarnsAtThirtySecondsLeftAndKillsOneFrameAfterTheTimeIsUp) {
    LogRecorder log;
    Countdown c(60);
    const double t0 = c.s.now();
    EXPECT_TRUE(c.counter->IsCounting());
    // The first step runs inside the start and takes one frame's time off.
    EXPECT_NEAR(c.bar->fillAmount, 1 - frameTime / 60, 1e-6);
    EXPECT_EQ(c.icon->color, (Color{1, 1, 1, 1}));
    c.s.until(t0, 15);
    EXPECT_NEAR(c.bar->fillAmount, 0.75f, 0.002f);
    EXPECT_EQ(c.bar->color, barColor);
    c.s.until(t0, 30 - 2 * frameTime);
    EXPECT_FALSE(c.warned());
    EXPECT_FALSE(c.order->gameObject()->activeSelf());
    c.s.until(t0, 30 + frameTime);
    EXPECT_TRUE(c.warned());
    // The order shows at full alpha for 3.5 s, then fades out over 0.5 s and stays active.
    EXPECT_TRUE(c.order->gameObject()->activeSelf());
    EXPECT_EQ(c.order->color, (Color{1, 1, 0, 1}));
    c.s.until(t0, 33.4);
    EXPECT_EQ(c.order->color.a, 1);
    c.s.until(t0, 34.1);
    EXPECT_LT(c.order->color.a, 0.01f);
    EXPECT_TRUE(c.order->gameObject()->activeSelf());

    const float y = c.s.position().y;
    // The frame on which the time reaches zero, then the death on the next, 60 s after the start.
    while (c.counter->timeLeft() > 0) c.s.frame();
    EXPECT_NEAR(c.s.now() - t0, 60, 1.01 * frameTime);
    EXPECT_FALSE(c.s.dead());
    EXPECT_TRUE(c.counter->IsCounting());
    EXPECT_EQ(c.bar->fillAmount, c.counter->timeLeft() / 60);
    c.s.frame();
    EXPECT_TRUE(c.s.dead());
    EXPECT_FALSE(c.counter->IsCounting());
    EXPECT_EQ(c.s.lives(), 2);
    EXPECT_TRUE(log.contains("\xF0\x9F\x92\x80 Player died from holding it too long!"));
    // The collapse, pitched 19 degrees down and frozen.
    EXPECT_TRUE(c.s.pc->UiCanvasInteractionOnGoing);
    const Vec3 forward = c.s.player->transform().forward();
    EXPECT_NEAR(forward.y, -std::sin(19 * math::Deg2Rad), 1e-4f);
    c.s.run(0.2);
    EXPECT_NEAR(c.s.position().y, y - 1.4f, 1e-3f);
    // Kill(2): the new day two seconds after the death.
    c.s.run(1.7);
    EXPECT_TRUE(c.s.dead());
    c.s.run(0.15);
    EXPECT_FALSE(c.s.dead());
}

TEST(ToiletCounter, ShortCountdownsWarnOrKillInsideTheStart) {
    struct Case {
        float maxTime;
        bool warnedAtOnce, deadAtOnce;
    };
    for (Case k : {Case{30, true, false}, Case{20, true, false}, Case{0, false, true}}) {
        SCOPED_TRACE(k.maxTime);
        Countdown c(k.maxTime);
        EXPECT_EQ(c.warned(), k.warnedAtOnce);
        EXPECT_EQ(c.s.dead(), k.deadAtOnce);
        EXPECT_EQ(c.counter->IsCounting(), !k.deadAtOnce);
        if (k.deadAtOnce) {
            EXPECT_EQ(c.s.lives(), 2);
        }
    }
}

TEST(ToiletCounter, ResetAtTheToiletGivesTheFullTimeBack) {
    LogRecorder log;
    Countdown c(60);
    const double t0 = c.s.now();
    c.s.until(t0, 50);
    ASSERT_TRUE(c.warned());
    const bool orderShown = c.order->gameObject()->activeSelf();
    EXPECT_EQ(c.hud->sendMessage("ResetCounter"), 1);
    EXPECT_TRUE(log.contains("\xF0\x9F\x9A\xBD Player went to the toilet. Resetting counter."));
    EXPECT_NEAR(c.bar->fillAmount, 1, 1e-3f);
    EXPECT_EQ(c.bar->color, barColor);
    EXPECT_EQ(c.icon->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(c.order->gameObject()->activeSelf(), orderShown);
    const double t1 = c.s.now();
    c.s.until(t1, 30 - 2 * frameTime);
    EXPECT_FALSE(c.warned());
    c.s.until(t1, 30 + frameTime);
    EXPECT_TRUE(c.warned());
    c.s.until(t1, 59);
    EXPECT_FALSE(c.s.dead());
}

TEST(ToiletCounter, AResetDuringTheOrderLetsItFinish) {
    Countdown c(31);
    const double t0 = c.s.now();
    c.s.until(t0, 1.5);
    ASSERT_TRUE(c.order->gameObject()->activeSelf());
    c.counter->ResetCounter();
    EXPECT_EQ(c.order->color.a, 1);
    EXPECT_FALSE(c.warned());
    // The new countdown warns a second later and shows its order again.
    c.s.until(t0, 2.6);
    EXPECT_TRUE(c.warned());
    c.s.until(t0, 4.1);
    EXPECT_TRUE(c.order->gameObject()->activeSelf());
}

TEST(ToiletCounter, NoTimePassesWhileItsObjectIsInactive) {
    Countdown c(60);
    const double t0 = c.s.now();
    c.s.until(t0, 10);
    c.hud->setActive(false);
    c.s.run(100);
    EXPECT_FALSE(c.s.dead());
    c.hud->setActive(true);
    EXPECT_NEAR(c.counter->timeLeft(), 60, 0.02f);
}

TEST(ToiletCounter, TimeUpWhileThePlayerIsAlreadyDeadCostsNothing) {
    Countdown c(60);
    const double t0 = c.s.now();
    c.s.until(t0, 59);
    c.s.pc->Kill(3.5f);
    const Vec3 at = c.s.position();
    c.s.until(t0, 61);
    EXPECT_EQ(c.s.lives(), 2);
    EXPECT_EQ(c.s.position(), at);
    // The new day restarts the countdown.
    c.s.until(t0, 59 + 3.6);
    EXPECT_FALSE(c.s.dead());
    EXPECT_TRUE(c.counter->IsCounting());
    EXPECT_GT(c.counter->timeLeft(), 59);
}

TEST(ToiletCounter, AnEndingTakesTheCounterAndItsOrderOffTheScreen) {
    for (bool phone : {true, false}) {
        SCOPED_TRACE(phone ? "the phone call" : "another ending");
        Countdown c(60);
        c.s.until(c.s.now(), 31);
        ASSERT_TRUE(c.order->gameObject()->activeSelf());
        c.s.pc->bombPlaced = true; // the bomb's branch leaves lives and the dead flag alone
        if (phone)
            c.s.pc->startPhoneCall();
        else
            c.s.pc->beginEnding();
        EXPECT_FALSE(c.hud->activeSelf());
        EXPECT_FALSE(c.order->gameObject()->activeSelf());
        EXPECT_FALSE(c.counter->IsCounting());
        c.s.run(40);
        EXPECT_EQ(c.s.lives(), 3);
        EXPECT_FALSE(c.s.dead());
    }
}

} // namespace
} // namespace nh::test
