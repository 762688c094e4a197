#pragma once
// The toilet-urge countdown: a bar that empties over maxTime, turns to the warning colour with
// an order shown when 30 seconds are left, and collapses and kills the player when time is up.
// Enabling it starts a fresh countdown; going to the toilet (ResetCounter) starts one too.
#include "core/describe.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/player/player_control.h"

class ToiletCounter : public nh::Behaviour {
    NH_COMPONENT(ToiletCounter);

public:
    static constexpr float warningTime = 30;

    nh::Ref<nh::Image> toiletFillImage;
    float maxTime = 60;
    nh::Color warningColor{1, 0, 0, 1};
    nh::Ref<PlayerControl> playerControl;
    nh::Ref<nh::Text> orderText;
    nh::Ref<nh::Image> toiletIcon;

    bool IsCounting() const { return isCounting; }
    float timeLeft() const { return currentTime; }

    void Awake() override;
    void OnEnable() override;
    void StartCountdown();
    void ResetCounter();
    // Takes the counter and its order off the screen for good: an ending has begun. Its object
    // goes inactive, so no time passes any more.
    void Withdraw();

private:
    float currentTime = 0;
    nh::Color initialColor{1, 1, 1, 1};
    nh::RoutineHandle countdownCoroutine;
    bool isCounting = false;

    nh::Routine countdown();
    nh::Routine showOrder();
    void dieOfHoldingIt();

public:
    static void Describe(nh::ComponentInfo<ToiletCounter>& c) {
        c.NH_FIELD(toiletFillImage)
            .NH_FIELD(maxTime)
            .NH_FIELD(warningColor)
            .NH_FIELD(playerControl)
            .NH_FIELD(orderText)
            .NH_FIELD(toiletIcon)
            .NH_STATE(currentTime)
            .NH_STATE(initialColor)
            .NH_STATE(isCounting)
            .NH_MESSAGE(StartCountdown)
            .NH_MESSAGE(ResetCounter)
            .NH_ROUTINE(countdown)
            .NH_ROUTINE(showOrder);
    }
};
