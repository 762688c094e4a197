#pragma once
// The intro scene's controller: the narrated intro, once in the lifetime of the installation,
// then the menu. The flag that it has played is stored before it plays, so a skipped or cut
// intro is never shown again either.
#include <memory>
#include <string>
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"

class IntroManager : public nh::Behaviour {
    NH_COMPONENT(IntroManager);

public:
    static constexpr const char* PLAYED_KEY = "intro_already_played";
    // The clip during which the girl crosses the scene, counting from 0.
    static constexpr size_t GIRL_CLIP = 11;

    nh::Ref<nh::Image> fadeImage;
    std::vector<std::shared_ptr<nh::AudioClip>> introClips;
    nh::Ref<nh::AudioSource> audioSource;
    nh::Ref<nh::Transform> girl;
    nh::Ref<nh::GameObject> but;
    // The words of each clip, shown as its caption while it plays.
    std::vector<std::string> captions;

    void Start() override;
    void Skip();
    void FadeOutAndLoadScene();
    nh::Routine PlayIntroSequence();

    // The clip being played, from 0; -1 before the first and after the last.
    int clipIndex() const { return clipIndex_; }

private:
    int clipIndex_ = -1;

public:
    static void Describe(nh::ComponentInfo<IntroManager>& c) {
        c.NH_FIELD(fadeImage)
            .NH_FIELD(introClips)
            .NH_FIELD(audioSource)
            .NH_FIELD(girl)
            .NH_FIELD(but)
            .NH_FIELD(captions)
            .state("clipIndex", &Self::clipIndex_)
            .NH_MESSAGE(Skip)
            .NH_MESSAGE(FadeOutAndLoadScene)
            .NH_ROUTINE(PlayIntroSequence);
    }
};
