#pragma once
// The keypad beside the code door: a press on it brings up the on-screen keypad.
#include "core/describe.h"

class KeyPadInteract : public nh::Behaviour {
    NH_COMPONENT(KeyPadInteract);

public:
    void PushButton();

    static void Describe(nh::ComponentInfo<KeyPadInteract>& c) { c.NH_MESSAGE(PushButton); }
};
