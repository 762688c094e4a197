#pragma once
// A message object that hides itself a few seconds after each activation and, the first time,
// moves under the screen fader's canvas so it stays readable over a faded-out screen.
#include "core/describe.h"

class deactiveMe : public nh::Behaviour {
    NH_COMPONENT(deactiveMe);

public:
    int sleepTime = 3;

    void OnEnable() override;
    void sleep();
    void changePapa();

private:
    bool changeParentCalled = false;

public:
    static void Describe(nh::ComponentInfo<deactiveMe>& c) {
        c.NH_FIELD(sleepTime).NH_STATE(changeParentCalled).NH_CALL(sleep).NH_CALL(changePapa);
    }
};
