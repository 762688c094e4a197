#pragma once
// An enemy's audible steps: follows her animation state and loops walking or running step clips
// on her own audio source, silent while she stands; others may silence or pause it.
#include <memory>
#include <string>
#include <vector>

#include "core/describe.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

class CharacterFootstepAudio : public nh::Behaviour {
    NH_COMPONENT(CharacterFootstepAudio);

public:
    nh::Ref<nh::AudioSource> audioSource;
    std::vector<std::shared_ptr<nh::AudioClip>> walkClips;
    std::vector<std::shared_ptr<nh::AudioClip>> runClips;
    nh::Ref<nh::Animator> animator;

    CharacterFootstepAudio();
    void Update() override;

    void PlayWalk();
    void PlayRun();
    void StopAllSounds();
    void PauseFootstepsForSeconds(float seconds);

    const std::string& label() const { return currentState; }
    bool paused() const { return isPaused; }
    bool stepping() const { return footstepCoroutine.running(); }

    nh::Routine PlayFootsteps(std::vector<std::shared_ptr<nh::AudioClip>> clips);
    nh::Routine PauseAndResume(float seconds);

private:
    void RestartFootstepCoroutine();

    nh::RoutineHandle footstepCoroutine;
    nh::RoutineHandle pauseCoroutine;
    std::string currentState;
    int idleStateHash = 0, walkStateHash = 0, runStateHash = 0;
    std::vector<std::shared_ptr<nh::AudioClip>> currentClips;
    bool isPaused = false;

public:
    static void Describe(nh::ComponentInfo<CharacterFootstepAudio>& c) {
        c.NH_FIELD(audioSource)
            .NH_FIELD(walkClips)
            .NH_FIELD(runClips)
            .NH_FIELD(animator)
            .NH_STATE(currentState)
            .NH_STATE(idleStateHash)
            .NH_STATE(walkStateHash)
            .NH_STATE(runStateHash)
            .NH_STATE(isPaused)
            .NH_MESSAGE(PlayWalk)
            .NH_MESSAGE(PlayRun)
            .NH_MESSAGE(StopAllSounds)
            .NH_MESSAGE(PauseFootstepsForSeconds)
            .state([](const CharacterFootstepAudio& f) {
                return nh::ValueRecord{{"stepping", f.footstepCoroutine.running()}};
            });
    }
};
