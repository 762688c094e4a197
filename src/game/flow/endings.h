#pragma once
// The three scripted closes of a game, each run once from the first activation of its object:
// the car that will not start and explodes, the toilet ending that goes back to the intro, and
// the spoken exchange played line by line.
#include <memory>
#include <string>
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

class endCarExplosion : public nh::Behaviour {
    NH_COMPONENT(endCarExplosion);

public:
    std::vector<nh::Ref<nh::GameObject>> particles;
    nh::Ref<nh::GameObject> car;
    nh::Ref<nh::GameObject> message;

    void Start() override;
    nh::Routine playExplosion();

    static void Describe(nh::ComponentInfo<endCarExplosion>& c) {
        c.NH_FIELD(particles).NH_FIELD(car).NH_FIELD(message).NH_ROUTINE(playExplosion);
    }
};

class endToilet : public nh::Behaviour {
    NH_COMPONENT(endToilet);

public:
    nh::Ref<nh::GameObject> endCar;

    void Start() override;
    nh::Routine playEnd();

    static void Describe(nh::ComponentInfo<endToilet>& c) { c.NH_FIELD(endCar).NH_ROUTINE(playEnd); }
};

class EndDiscussion : public nh::Behaviour {
    NH_COMPONENT(EndDiscussion);

public:
    std::vector<std::shared_ptr<nh::AudioClip>> introClips;
    nh::Ref<nh::AudioSource> audioSource;
    // The words of each line, shown as its caption while it plays.
    std::vector<std::string> captions;

    void Start() override;
    nh::Routine playDiscussion();

private:
    int line = -1; // the clip playing now, -1 before the first and after the last

public:
    static void Describe(nh::ComponentInfo<EndDiscussion>& c) {
        c.NH_FIELD(introClips)
            .NH_FIELD(audioSource)
            .NH_FIELD(captions)
            .NH_STATE(line)
            .NH_ROUTINE(playDiscussion);
    }
};
