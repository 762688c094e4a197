/*
 * Plays step clips in a loop chosen by the animator's current state. Update compares the state's
 * hash with the hashes made from the scene's names and acts only when currentState changes, so a
 * loop is not restarted every frame. All loops go through one coroutine handle, which keeps them
 * from overlapping on the audio source. An owner without an animator calls PlayWalk, PlayRun and
 * StopAllSounds directly.
 */
#include "game/enemies/character_footstep_audio.h"

#include <algorithm>

using namespace nh;

CharacterFootstepAudio::CharacterFootstepAudio() {
    hashStates();
}

void CharacterFootstepAudio::Start() {
    // The scene's state names are known only once its fields are set.
    hashStates();
}

void CharacterFootstepAudio::hashStates() {
    // The animator's full path hash includes the layer, so "Chase" has to be hashed as "Base
    // Layer.Chase"; the short name alone would not match.
    const auto full = [](const std::string& state) { return Animator::StringToHash("Base Layer." + state); };
    idleStateHashes.clear();
    for (const std::string& s : idleStates) idleStateHashes.push_back(full(s));
    walkStateHash = full(walkState);
    runStateHash = full(runState);
}

void CharacterFootstepAudio::Update() {
    // Without a state machine (the clown plays clips) its owner drives the steps.
    if (isPaused || !animator) return;
    const int hash = animator->GetCurrentAnimatorStateInfo(0).fullPathHash;
    // A state that is in none of the three groups changes nothing: whatever loop was running goes
    // on through it.
    if (std::find(idleStateHashes.begin(), idleStateHashes.end(), hash) != idleStateHashes.end()) {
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
    // currentState is left as it is, so a pause does not bring back steps started this way; the
    // owner has to call again.
    currentClips = walkClips;
    RestartFootstepCoroutine();
}

void CharacterFootstepAudio::PlayRun() {
    currentClips = runClips;
    RestartFootstepCoroutine();
}

void CharacterFootstepAudio::RestartFootstepCoroutine() {
    // Without this the old loop would keep running and both would set clips on the same source.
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
    // A new pause replaces the old one instead of adding to it: 3 s asked for 1 s into a 5 s pause
    // ends at 4 s.
    if (pauseCoroutine) stopCoroutine(pauseCoroutine);
    pauseCoroutine = startCoroutine(PauseAndResume(seconds));
}

// The list is taken by value because the coroutine outlives the call and currentClips may be
// replaced while it waits.
Routine CharacterFootstepAudio::PlayFootsteps(std::vector<std::shared_ptr<AudioClip>> clips) {
    size_t index = 0;
    for (;;) {
        if (clips.empty() || !audioSource) {
            // With nothing to play the loop must still give up the frame, or it would never
            // return.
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
        // Waiting out the clip sets the pace of the steps. The minimum keeps a clip of zero length
        // from asking for no wait at all.
        co_await seconds(std::max(clip->lengthSeconds(), 1e-3));
    }
}

Routine CharacterFootstepAudio::PauseAndResume(float seconds_) {
    isPaused = true;
    StopAllSounds();
    co_await seconds(seconds_);
    isPaused = false;
    // Update ignores the animator during a pause, so this is the gait from before it. If the
    // animation has since moved to another watched state, the next Update corrects the loop.
    if (currentState == "Walk") {
        currentClips = walkClips;
        RestartFootstepCoroutine();
    } else if (currentState == "Run") {
        currentClips = runClips;
        RestartFootstepCoroutine();
    }
}
