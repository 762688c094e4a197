#pragma once
// The night outside and on the screen: the thunderstorm clock, the street lights of which one in
// ten is out, the glows that flicker, the film grain, and the drops of the rain that splash where
// they land and ring the water.
#include <memory>
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/light.h"
#include "engine/ui/toggle.h"

namespace nh {
class Material;
}

class Rain : public nh::Behaviour {
    NH_COMPONENT(Rain);

public:
    std::vector<std::shared_ptr<nh::AudioClip>> thunderSound;

    void Start() override;
    nh::Routine Strike();

private:
    float stormTime = 0;
    float lightTime = 0;
    nh::Color oldAmbient{0.2f, 0.2f, 0.2f, 1};

public:
    static void Describe(nh::ComponentInfo<Rain>& c) {
        c.NH_FIELD(thunderSound)
            .NH_STATE(stormTime)
            .NH_STATE(lightTime)
            .NH_STATE(oldAmbient)
            .NH_ROUTINE(Strike);
    }
};

class StreetLight : public nh::Behaviour {
    NH_COMPONENT(StreetLight);

public:
    void Start() override;
    // The draw that removes a light: one value in ten.
    static bool missing(int draw) { return draw == 0; }

    static void Describe(nh::ComponentInfo<StreetLight>&) {}
};

class FlickeringLight : public nh::Behaviour {
    NH_COMPONENT(FlickeringLight);

public:
    void Start() override;
    void Update() override;

private:
    float tint = 1;
    float flicker = 0;
    std::shared_ptr<nh::Material> mat;
    // The bulb's own light, on the glow or its holder, if it has one: it dims with the glow.
    nh::Ref<nh::Light> bulb;
    float bulbIntensity = 0;

public:
    static void Describe(nh::ComponentInfo<FlickeringLight>& c) {
        c.NH_STATE(tint).NH_STATE(flicker).NH_STATE(bulb).NH_STATE(bulbIntensity);
    }
};

class Grain : public nh::Behaviour {
    NH_COMPONENT(Grain);

public:
    // The stored setting that turns the grain off (1 = on, the default).
    static constexpr const char* GRAIN_PREF_KEY = "GrainOn";

    void Start() override;
    void Update() override;

private:
    float delay = 0;
    std::shared_ptr<nh::Material> mat;

public:
    static void Describe(nh::ComponentInfo<Grain>& c) { c.NH_STATE(delay); }
};

// The settings' switch for the grain: shows the stored choice and stores (and saves) a change.
class GrainSwitch : public nh::Behaviour {
    NH_COMPONENT(GrainSwitch);

public:
    nh::Ref<nh::Toggle> toggle;

    void Start() override;
    void Store(bool on);

    static void Describe(nh::ComponentInfo<GrainSwitch>& c) { c.NH_FIELD(toggle).NH_MESSAGE(Store); }
};

class Raindrop : public nh::Behaviour {
    NH_COMPONENT(Raindrop);

public:
    nh::Ref<nh::GameObject> ripplePrefab;
    nh::Ref<nh::GameObject> splashPrefab;

    void Start() override;
    void OnCollisionEnter(const nh::Collision& collision) override;

    static void Describe(nh::ComponentInfo<Raindrop>& c) { c.NH_FIELD(ripplePrefab).NH_FIELD(splashPrefab); }
};

class Ripple : public nh::Behaviour {
    NH_COMPONENT(Ripple);

public:
    float speed = 1;
    float size = 1;

    void Awake() override;
    void LateUpdate() override;

private:
    float scale = 0;
    std::shared_ptr<nh::Material> mat;

public:
    static void Describe(nh::ComponentInfo<Ripple>& c) { c.NH_FIELD(speed).NH_FIELD(size).NH_STATE(scale); }
};

// Lets fall the rain's drops that land somewhere: copies of `drop` (a Raindrop with its body),
// started at random points of the box `area` around this object, `rate` of them a second. A drop
// that has found nothing to hit after `lifetime` seconds (it fell off the world) is removed, and
// no more than `maxDrops` fall at once, so a hole under the rain never piles them up.
class RainShower : public nh::Behaviour {
    NH_COMPONENT(RainShower);

public:
    nh::Ref<nh::GameObject> drop;
    float rate = 5;
    nh::Vec3 area{1, 0, 1};
    int maxDrops = 16;
    float lifetime = 3;

    void Update() override;
    int falling() const { return int(drops.size()); }

private:
    struct Falling {
        nh::Ref<nh::GameObject> object;
        double since = 0;
    };
    std::vector<Falling> drops;
    float due = 0; // drops owed, fractional

public:
    static void Describe(nh::ComponentInfo<RainShower>& c) {
        c.NH_FIELD(drop)
            .NH_FIELD(rate)
            .NH_FIELD(area)
            .NH_FIELD(maxDrops)
            .NH_FIELD(lifetime)
            .NH_STATE(due)
            .state([](const RainShower& r) {
                return nh::ValueRecord{{"falling", r.falling()}};
            });
    }
};
