#pragma once
// The toilet's flush lever: a press pulls the lever down for a second and, with a full cistern,
// flushes; the cistern and the bowl drain fast and fill up again slowly.
#include <memory>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"

class Toilet : public nh::Behaviour {
    NH_COMPONENT(Toilet);

public:
    std::shared_ptr<nh::AudioClip> flushSound, noWaterSound;

    void Start() override;
    void Update() override;
    void PushButton();

private:
    nh::Ref<nh::Transform> waterCistern, waterBowl;
    nh::Ref<nh::Transform> waterCisternTop, waterCisternBottom, waterBowlTop, waterBowlBottom;
    nh::Vec3 closedRotation{0}, openedRotation{0};
    bool flushed = false;
    float refill = 0;
    float flush = 0;
    // The lever part's angles as last set here: read back, Euler angles come wrapped.
    nh::Vec3 leverAngles{0};

public:
    static void Describe(nh::ComponentInfo<Toilet>& c) {
        c.NH_FIELD(flushSound)
            .NH_FIELD(noWaterSound)
            .NH_STATE(waterCistern)
            .NH_STATE(waterBowl)
            .NH_STATE(waterCisternTop)
            .NH_STATE(waterCisternBottom)
            .NH_STATE(waterBowlTop)
            .NH_STATE(waterBowlBottom)
            .NH_STATE(closedRotation)
            .NH_STATE(openedRotation)
            .NH_STATE(flushed)
            .NH_STATE(refill)
            .NH_STATE(flush)
            .NH_MESSAGE(PushButton);
    }
};
