#pragma once
// Getting rid of the old medicine: the jar dropped through the trash can's lid, or the jar's
// object destroyed in play, ticks the medicine objective.
#include "core/describe.h"

class TrashCanLid : public nh::Behaviour {
    NH_COMPONENT(TrashCanLid);

public:
    bool isOldJar = false;

    void PushButton();

    static void Describe(nh::ComponentInfo<TrashCanLid>& c) { c.NH_FIELD(isOldJar).NH_MESSAGE(PushButton); }
};

class OldJarPill : public nh::Behaviour {
    NH_COMPONENT(OldJarPill);

public:
    void OnDestroy() override;
};

// The objective's report: the flag first, so the tick shows at once.
void removeOldJar();
