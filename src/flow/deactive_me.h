#pragma once
// A message object that hides itself a few seconds after each activation and, the first time,
// moves under the screen fader's canvas so it stays readable over a faded-out screen.
#include "core/describe.h"

class deactiveMe : public nh::Behaviour {
public:
    int sleepTime = 3;

    void OnEnable() override;
    void sleep();
    void changePapa();

    static void Describe(nh::ComponentInfo<deactiveMe>& c) {
        c.field("sleepTime", &deactiveMe::sleepTime)
            .field("changeParentCalled", &deactiveMe::changeParentCalled)
            .call("sleep", &deactiveMe::sleep)
            .call("changePapa", &deactiveMe::changePapa);
    }

private:
    bool changeParentCalled = false;
};
