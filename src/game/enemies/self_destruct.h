#pragma once
// Removes its object a while after it appears: the exclamation mark over a girl, her death effect.
#include "core/describe.h"

class SelfDestruct : public nh::Behaviour {
    NH_COMPONENT(SelfDestruct);

public:
    float lifetime = 1.5f;

    void Start() override;
    void vanish();

    static void Describe(nh::ComponentInfo<SelfDestruct>& c) { c.NH_FIELD(lifetime).NH_CALL(vanish); }
};
