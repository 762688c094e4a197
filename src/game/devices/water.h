#pragma once
// The pump's valve, which needs the power back and then lets every tap run, and the taps. Both
// turn their handle for two seconds on a press and flicker their effect: steam over the pump,
// water under the tap.
#include <memory>

#include "core/describe.h"
#include "core/material.h"

class Valve : public nh::Behaviour {
    NH_COMPONENT(Valve);

public:
    bool isOn = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void PushButton();

private:
    float count = 2;
    float steamWait = 0;
    float tint = 0;
    nh::Ref<nh::GameObject> steam;
    std::shared_ptr<nh::Material> mat;

public:
    static void Describe(nh::ComponentInfo<Valve>& c) {
        c.NH_FIELD(isOn)
            .NH_STATE(count)
            .NH_STATE(steamWait)
            .NH_STATE(tint)
            .NH_STATE(steam)
            .NH_STATE(mat)
            .NH_MESSAGE(PushButton);
    }
};

class Faucet : public nh::Behaviour {
    NH_COMPONENT(Faucet);

public:
    bool isOn = false;
    // The pump works: one value for every tap, set by the valve. A valve clears it when the game
    // scene wakes, so a new game starts dry.
    static inline bool waterIsOn = false;

    void Start() override;
    void Update() override;
    void PushButton();

private:
    float count = 2;
    float waterWait = 0;
    float tint = 0;
    nh::Ref<nh::GameObject> water;
    std::shared_ptr<nh::Material> mat;

public:
    static void Describe(nh::ComponentInfo<Faucet>& c) {
        c.NH_FIELD(isOn)
            .NH_STATE(count)
            .NH_STATE(waterWait)
            .NH_STATE(tint)
            .NH_STATE(water)
            .NH_STATE(mat)
            .NH_MESSAGE(PushButton)
            .state([](const Faucet&) {
                return nh::ValueRecord{{"waterIsOn", waterIsOn}};
            });
    }
};
