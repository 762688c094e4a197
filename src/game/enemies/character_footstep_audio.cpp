#include "game/enemies/character_footstep_audio.h"

using namespace nh;

CharacterFootstepAudio::CharacterFootstepAudio() {
    idleStateHash = Animator::StringToHash("Base Layer.Idle");
    walkStateHash = Animator::StringToHash("Base Layer.Chase");
    runStateHash = Animator::StringToHash("Base Layer.Run");
}

void CharacterFootstepAudio::Update() {
    if (isPaused || !animator) return;
    const int hash = animator->GetCurrentAnimatorStateInfo(0).fullPathHash;
    if (hash == idleStateHash) {
        if (currentState != "Idle") {
            currentState = "Idle";
            StopAllSounds();
        }
    } else if (hash == walkStateHash) {
        if (currentState != "Walk") {
            currentState = "Walk";
            currentClips = walkClips;
            RestartFootstepCoroutine();
        }
    } else if (hash == runStateHash) {
        if (currentState != "Run") {
            currentState = "Run";
            currentClips = runClips;
            RestartFootstepCoroutine();
        }
    }
}

void CharacterFootstepAudio::PlayWalk() {
    currentClips = walkClips;
    RestartFootstepCoroutine();
}

void CharacterFootstepAudio::PlayRun() {
    currentClips = runClips;
    RestartFootstepCoroutine();
}

void CharacterFootstepAudio::RestartFootstepCoroutine() {
    if (footstepCoroutine) stopCoroutine(footstepCoroutine);
    footstepCoroutine = startCoroutine(PlayFootsteps(currentClips));
}

void CharacterFootstepAudio::StopAllSounds() {
    if (footstepCoroutine) {
        stopCoroutine(footstepCoroutine);
        footstepCoroutine = RoutineHandle();
    }
    if (audioSource) audioSource->Stop();
}

void CharacterFootstepAudio::PauseFootstepsForSeconds(float seconds) {
    if (pauseCoroutine) stopCoroutine(pauseCoroutine);
    pauseCoroutine = startCoroutine(PauseAndResume(seconds));
}

Routine CharacterFootstepAudio::PlayFootsteps(std::vector<std::shared_ptr<AudioClip>> clips) {
    size_t index = 0;
    for (;;) {
        if (clips.empty() || !audioSource) {
            co_await nextFrame();
            continue;
        }
        const auto& clip = clips[index];
        index = (index + 1) % clips.size();
        if (!clip) {
            co_await nextFrame();
            continue;
        }
        audioSource->clip = clip;
        audioSource->Play();
        co_await seconds(std::max(clip->lengthSeconds(), 1e-3));
    }
}

Routine CharacterFootstepAudio::PauseAndResume(float seconds_) {
    isPaused = true;
    StopAllSounds();
    co_await seconds(seconds_);
    isPaused = false;
    if (currentState == "Walk") {
        currentClips = walkClips;
        RestartFootstepCoroutine();
    } else if (currentState == "Run") {
        currentClips = runClips;
        RestartFootstepCoroutine();
    }
}
