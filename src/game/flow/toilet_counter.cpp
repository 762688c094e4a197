/*
 * One routine drains currentTime frame by frame and drives the bar from it. Enabling and resetting
 * both go through StartCountdown, which cancels the running routine before it begins another. At
 * warningTime a second routine shows the order and fades it; when the time is gone the first ends
 * in the player's death.
 */
#include "game/flow/toilet_counter.h"

#include "core/log.h"
#include "core/time.h"
#include "engine/tween/tween.h"
#include "game/player/player_control.h"

using namespace nh;

void ToiletCounter::Awake() {
    if (!toiletFillImage) return;
    toiletFillImage->fillAmount = 1;
    initialColor = toiletFillImage->color;
}

void ToiletCounter::OnEnable() {
    StartCountdown();
}

void ToiletCounter::ResetCounter() {
    log::info("\xF0\x9F\x9A\xBD Player went to the toilet. Resetting counter.");
    StartCountdown();
}

void ToiletCounter::Withdraw() {
    isCounting = false;
    if (orderText) orderText->gameObject()->setActive(false);
    gameObject()->setActive(false);
}

void ToiletCounter::StartCountdown() {
    // Without this the old routine would go on beside the new one, and both would drain
    // currentTime.
    stopCoroutine(countdownCoroutine);
    currentTime = maxTime;
    if (toiletFillImage) {
        toiletFillImage->fillAmount = 1;
        toiletFillImage->color = initialColor;
    }
    isCounting = true;
    if (toiletIcon) toiletIcon->color = Color{1, 1, 1, 1};
    countdownCoroutine = startCoroutine(countdown());
}

Routine ToiletCounter::countdown() {
    bool hasWarned = false;
    for (;;) {
        // Not-a-number counts as time up.
        if (!(currentTime > 0)) break;
        currentTime -= Time::deltaTime();
        // With maxTime 60 and 45 seconds left the bar is 0.75 full.
        if (toiletFillImage) toiletFillImage->fillAmount = maxTime > 0 ? currentTime / maxTime : 0;
        if (currentTime <= warningTime && !hasWarned) {
            if (toiletFillImage) toiletFillImage->color = warningColor;
            if (toiletIcon) toiletIcon->color = warningColor;
            // The flag lives in the routine, so each fresh countdown can warn again.
            hasWarned = true;
            startCoroutine(showOrder());
        }
        co_await nextFrame();
    }
    dieOfHoldingIt();
}

void ToiletCounter::dieOfHoldingIt() {
    isCounting = false;
    log::info("\xF0\x9F\x92\x80 Player died from holding it too long!");
    if (!playerControl) return;
    playerControl->fallDown();
    playerControl->prepareToDie(math::euler(Vec3(19, 0, 0)));
    playerControl->Kill(2);
}

Routine ToiletCounter::showOrder() {
    if (!orderText) co_return;
    Ref<Text> text = orderText;
    Color c = text->color;
    // The last fade left the alpha at 0, so it is raised again before showing.
    c.a = 1;
    text->color = c;
    text->gameObject()->setActive(true);
    co_await seconds(3.5);
    if (text) Tween::fade(*text, 0, 0.5f);
}
