#pragma once
// The night outside and on the screen: the thunderstorm clock, the street lights of which one in
// ten is out, the glows that flicker and the film grain.
#include <memory>
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/light.h"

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
