#pragma once
// The girls' shared player of suspense cues: a random clip, never twice within soundFreq
// seconds. The first one to start is the instance; a destroyed instance reads as none.
#include <memory>
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

class suspense : public nh::Behaviour {
    NH_COMPONENT(suspense);

public:
    std::vector<std::shared_ptr<nh::AudioClip>> audios;
    float soundFreq = 10;

    // The shared instance, or null once its object is gone.
    static suspense* instance() { return instance_.get(); }

    void Start() override;
    void OnDestroy() override;
    void play();

private:
    nh::Ref<nh::AudioSource> audioSource;
    float lastTimePlayedSound = -1;
    static inline nh::Ref<suspense> instance_;

public:
    static void Describe(nh::ComponentInfo<suspense>& c) {
        c.NH_FIELD(audios)
            .NH_STATE(soundFreq)
            .NH_STATE(audioSource)
            .NH_STATE(lastTimePlayedSound)
            .NH_MESSAGE(play);
    }
};
