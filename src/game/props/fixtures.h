/*
 * Keeps each fixture's motion in a few numbers that a push sets and Update plays out. References
 * looked up in Start can stay null when the scene lacks the part, so they are tested before use.
 * Objects work together through public members: GramophoneHandle writes Gramophone::isOn, while
 * MusicBox and Balloon read the Interact they are given. Describe registers the fields, the state
 * and the messages of each class.
 */
#pragma once
// Fixtures that turn when used and wind down by themselves: the ceiling fan and its cord, the
// globe, the gramophone and its crank, the oven knob, the toy mobile, the music box in its chest
// and the balloon that rises out of its box. And the book that opens on two spreads.
#include <memory>
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/openables/interact.h"

class CeilingFan : public nh::Behaviour {
    NH_COMPONENT(CeilingFan);

public:
    nh::Ref<nh::Transform> blades;
    // From 0 (off) to 3; the blades' speed eases toward twice this value.
    int setting = 0;
    nh::Ref<nh::AudioSource> bladeSound;

    void Start() override;
    void Update() override;
    void PushButton();

private:
    // Seconds left of the pull; while above 0, further pushes are ignored.
    float pull = 0;
    float speed = 0;
    // World positions taken once in Start: an object moved later is eased back to them.
    nh::Vec3 startPosition{0};
    nh::Vec3 pulledPosition{0};

public:
    static void Describe(nh::ComponentInfo<CeilingFan>& c) {
        c.NH_FIELD(blades)
            .NH_FIELD(setting)
            .NH_FIELD(bladeSound)
            .NH_STATE(pull)
            .NH_STATE(speed)
            .NH_STATE(startPosition)
            .NH_STATE(pulledPosition)
            .NH_MESSAGE(PushButton);
    }
};

class Globe : public nh::Behaviour {
    NH_COMPONENT(Globe);

public:
    void Update() override;
    void PushButton();

private:
    // Also the seconds left to turn, as it loses 1 a second.
    float speed = 0;

public:
    static void Describe(nh::ComponentInfo<Globe>& c) { c.NH_STATE(speed).NH_MESSAGE(PushButton); }
};

class Gramophone : public nh::Behaviour {
    NH_COMPONENT(Gramophone);

public:
    // Written by GramophoneHandle. Speed and volume follow it gradually, so the music outlasts the
    // switch by up to a second.
    bool isOn = false;

    void Start() override;
    void Update() override;
    float volume() const { return volume_; }

private:
    nh::Ref<nh::Transform> topPivot;
    nh::Ref<nh::Transform> record;
    nh::Ref<nh::AudioSource> music;
    float volume_ = 0;
    float speed = 0;
    // Seconds counted toward the next change of topPivot's size, which comes at 0.2.
    float flicker = 0;

public:
    static void Describe(nh::ComponentInfo<Gramophone>& c) {
        c.NH_FIELD(isOn)
            .NH_STATE(topPivot)
            .NH_STATE(record)
            .NH_STATE(music)
            .state("volume", &Gramophone::volume_)
            .NH_STATE(speed)
            .NH_STATE(flicker);
    }
};

class GramophoneHandle : public nh::Behaviour {
    NH_COMPONENT(GramophoneHandle);

public:
    // Seconds of winding left; a push sets it to 10.
    float turn = 0;
    // Rises to about 3 while winding, then sinks to about -10 while the gramophone plays on. The
    // crank is seen turning only above 0.
    float speed = 0;

    void Start() override;
    void Update() override;
    void PushButton();

private:
    nh::Ref<Gramophone> gramophone;

public:
    static void Describe(nh::ComponentInfo<GramophoneHandle>& c) {
        c.NH_FIELD(turn).NH_FIELD(speed).NH_STATE(gramophone).NH_MESSAGE(PushButton);
    }
};

class OvenKnob : public nh::Behaviour {
    NH_COMPONENT(OvenKnob);

public:
    void Start() override;
    void Update() override;
    void PushButton();

private:
    // The child "Sound", kept inactive from Start until the knob is turned on.
    nh::Ref<nh::GameObject> gasSound;
    bool isOn = false;
    // Sense of the turn: 1 when switching on, -1 when switching back.
    int dir = 1;
    float turn = 0;

public:
    static void Describe(nh::ComponentInfo<OvenKnob>& c) {
        c.NH_STATE(gasSound).NH_STATE(isOn).NH_STATE(dir).NH_STATE(turn).NH_MESSAGE(PushButton);
    }
};

class ToyMobile : public nh::Behaviour {
    NH_COMPONENT(ToyMobile);

public:
    void Start() override;
    void Update() override;
    void PushButton();

private:
    // Seconds of drive left; speed climbs by 0.5 a second during them and falls at the same rate
    // afterwards.
    float turning = 0;
    float speed = 0;
    nh::Ref<nh::AudioSource> audioSource;

public:
    static void Describe(nh::ComponentInfo<ToyMobile>& c) {
        c.NH_STATE(turning).NH_STATE(speed).NH_STATE(audioSource).NH_MESSAGE(PushButton);
    }
};

class MusicBox : public nh::Behaviour {
    NH_COMPONENT(MusicBox);

public:
    nh::Ref<Interact> interaction;

    void Start() override;
    void Update() override;

private:
    nh::Ref<nh::AudioSource> myAudio;

public:
    static void Describe(nh::ComponentInfo<MusicBox>& c) { c.NH_FIELD(interaction).NH_STATE(myAudio); }
};

class Balloon : public nh::Behaviour {
    NH_COMPONENT(Balloon);

public:
    // The balloon rises only while this is open, and stops once its world height reaches 0.
    nh::Ref<Interact> inside;

    void Update() override;

    static void Describe(nh::ComponentInfo<Balloon>& c) { c.NH_FIELD(inside); }
};

class Book : public nh::Behaviour {
    NH_COMPONENT(Book);

public:
    bool reading = false;
    // Only the first two are turned; null or missing entries are skipped.
    std::vector<nh::Ref<nh::Transform>> pages;
    std::shared_ptr<nh::AudioClip> sound;

    void Start() override;
    void Update() override;
    void Reset();
    int currentPage() const { return currentPage_; }

private:
    // Private, yet registered as messages in Describe along with Reset.
    void Read();
    void TurnPage(int dir);

    nh::Ref<nh::Transform> myTransform;
    nh::Ref<nh::Transform> title;
    // -1 is the cover, 0 and 1 are the spreads. BookPageView compares it with what it shows each
    // frame, so a change needs no notice.
    int currentPage_ = -1;
    // Applied with its sign reversed: 0.1 puts the book at x -0.1.
    float xPos = 0;
    float pageAngle[2] = {0, 0};

public:
    static void Describe(nh::ComponentInfo<Book>& c) {
        c.NH_FIELD(reading)
            .NH_FIELD(pages)
            .NH_FIELD(sound)
            .NH_STATE(myTransform)
            .NH_STATE(title)
            .state("currentPage", &Book::currentPage_)
            .NH_STATE(xPos)
            .NH_MESSAGE(Reset)
            .NH_MESSAGE(Read)
            .NH_MESSAGE(TurnPage);
    }
};
