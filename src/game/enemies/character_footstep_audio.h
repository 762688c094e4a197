#pragma once
// An enemy's audible steps: follows its animation state and loops walking or running step clips
// on its own audio source, silent while it stands; others may silence or pause it. The watched
// states are named by the scene (the girls' walk is "Chase", the hunter's "walk"), so each
// creature's steps keep to its own gait.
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
    // Short names of the watched states; every state in `idleStates` silences the steps.
    std::vector<std::string> idleStates{"Idle"};
    std::string walkState = "Chase";
    std::string runState = "Run";

    CharacterFootstepAudio();
    void Start() override;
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
    void hashStates();

    nh::RoutineHandle footstepCoroutine;
    nh::RoutineHandle pauseCoroutine;
    std::string currentState;
    std::vector<int> idleStateHashes;
    int walkStateHash = 0, runStateHash = 0;
    std::vector<std::shared_ptr<nh::AudioClip>> currentClips;
    bool isPaused = false;

public:
    static void Describe(nh::ComponentInfo<CharacterFootstepAudio>& c) {
        c.NH_FIELD(audioSource)
            .NH_FIELD(walkClips)
            .NH_FIELD(runClips)
            .NH_FIELD(animator)
            .NH_FIELD(idleStates)
            .NH_FIELD(walkState)
            .NH_FIELD(runState)
            .NH_STATE(currentState)
            .NH_STATE(idleStateHashes)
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
