#pragma once
// Puts a fresh copy of a carriable object back in the house: the copy comes from its template,
// at the template's own pose, and this one goes.
#include "core/describe.h"

class CarryReset : public nh::Behaviour {
    NH_COMPONENT(CarryReset);

public:
    nh::Ref<nh::GameObject> originalPrefab;

    void reset();

    static void Describe(nh::ComponentInfo<CarryReset>& c) { c.NH_FIELD(originalPrefab).NH_MESSAGE(reset); }
};
