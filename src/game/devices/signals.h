#pragma once
// The house's signal devices: the radio with its power and station dials, the Morse keyer that
// plays on one of the radio's stations (or a television channel), the television with its two
// buttons and the beam of screen light, and the satellite antenna on the roof.
#include <memory>
#include <string>

#include "core/describe.h"
#include "core/material.h"
#include "core/routine.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"

class Radio : public nh::Behaviour {
    NH_COMPONENT(Radio);

public:
    int stations = 0;
    int stationOn = 0;
    bool isOn = false;
    nh::Ref<nh::Transform> speaker;
    float flicker = 0;

    void Start() override;
    void Update() override;
    void ChangeStation();

    static void Describe(nh::ComponentInfo<Radio>& c) {
        c.NH_STATE(stations)
            .NH_STATE(stationOn)
            .NH_FIELD(isOn)
            .NH_STATE(speaker)
            .NH_STATE(flicker)
            .NH_MESSAGE(ChangeStation);
    }
};

// One station of a radio or one channel of a television: its child's audio source is what the
// dial turns up and down. It carries no data of its own; it names the child in the scene.
class Station : public nh::Behaviour {
    NH_COMPONENT(Station);

public:
    static void Describe(nh::ComponentInfo<Station>&) {}
};

class RadioDial : public nh::Behaviour {
    NH_COMPONENT(RadioDial);

public:
    NH_ENUM(Type, Power, Station);

    Type type = Type::Power;
    nh::Ref<Radio> radio;
    float turn = 0;
    int turnDir = 1;

    void Start() override;
    void Update() override;
    void PushButton();

    static void Describe(nh::ComponentInfo<RadioDial>& c) {
        c.NH_FIELD(type).NH_STATE(radio).NH_STATE(turn).NH_STATE(turnDir).NH_MESSAGE(PushButton);
    }
};

class Morse : public nh::Behaviour {
    NH_COMPONENT(Morse);

public:
    std::string message;
    bool offByDefault = true;
    nh::Ref<nh::AudioSource> morseObject;
    float dotDelay = 0.1f;
    float dashDelay = 0.2f;
    float wordDelay = 0.1f;
    float letterDelay = 0.02f;

    // A message with nothing to key waits this long between passes rather than spinning.
    static constexpr float emptyPassWait = 1.0f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    static std::string TranslateMessage(const std::string& message);
    nh::Routine PlayMorseMessage(std::string m);

private:
    bool started_ = false;
    std::string pattern_;
    void startKeying();

public:
    static void Describe(nh::ComponentInfo<Morse>& c) {
        c.NH_FIELD(message)
            .NH_FIELD(offByDefault)
            .NH_STATE(morseObject)
            .NH_STATE(dotDelay)
            .NH_STATE(dashDelay)
            .NH_STATE(wordDelay)
            .NH_STATE(letterDelay)
            .NH_ROUTINE(PlayMorseMessage);
    }
};

class TVScreen : public nh::Behaviour {
    NH_COMPONENT(TVScreen);

public:
    int channels = 0;
    int channelOn = 0;
    bool isOn = false;
    float delay = 0;
    float tint = 0;
    float flicker = 0;
    float maxLength = 1;
    std::shared_ptr<nh::Material> mat;
    nh::RaycastHit hit;

    void Start() override;
    void Update() override;
    void ChangeChannel();

    static void Describe(nh::ComponentInfo<TVScreen>& c) {
        c.NH_STATE(channels)
            .NH_STATE(channelOn)
            .NH_FIELD(isOn)
            .NH_STATE(delay)
            .NH_STATE(tint)
            .NH_STATE(flicker)
            .NH_STATE(maxLength)
            .NH_STATE(mat)
            .NH_MESSAGE(ChangeChannel);
    }
};

class TVButton : public nh::Behaviour {
    NH_COMPONENT(TVButton);

public:
    NH_ENUM(Type, Power, Station);

    Type type = Type::Power;
    nh::Ref<TVScreen> screen;

    void Start() override;
    void PushButton();

    static void Describe(nh::ComponentInfo<TVButton>& c) {
        c.NH_FIELD(type).NH_STATE(screen).NH_MESSAGE(PushButton);
    }
};

class Antenna : public nh::Behaviour {
    NH_COMPONENT(Antenna);

public:
    bool actionDone = false;
    nh::Ref<nh::Transform> xAxis, yAxis;

    void PushButton();
    nh::Routine rotateSat();

    static void Describe(nh::ComponentInfo<Antenna>& c) {
        c.NH_STATE(actionDone).NH_FIELD(xAxis).NH_FIELD(yAxis).NH_MESSAGE(PushButton).NH_ROUTINE(rotateSat);
    }
};
