#pragma once
// The clip player: clips by name, one playing at a time, each with its own playback speed; a
// parameterless Play() plays the default clip.
#include <memory>
#include <string>
#include <vector>

#include "core/describe.h"
#include "engine/anim/animated_behaviour.h"
#include "engine/anim/animation_clip.h"

namespace nh {

// A clip as scene files list it: the name it is played by, its starting speed and wrap mode.
struct AnimationEntry {
    NH_RECORD(AnimationEntry);

    std::string name; // empty: the clip's own name
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default; // Default: the clip's own
    static void Describe(RecordInfo<AnimationEntry>& r) {
        r.NH_FIELD(name).NH_FIELD(clip).NH_FIELD(speed).NH_FIELD(wrapMode);
    }
};

// The run-time side of one clip of a player; game code tunes `speed` and `wrapMode`.
struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default;
    double time = 0; // seconds of playback, unwrapped
    bool playing = false;

    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? float(time / length()) : 0; }
};

class Animation : public AnimatedBehaviour {
    NH_COMPONENT(Animation);

public:
    std::shared_ptr<AnimationClip> clip; // the default clip, also playable by its own name
    std::vector<AnimationEntry> clips;
    bool playAutomatically = true; // plays the default clip when enabled

    // Plays the clip and stops the others. A clip already playing goes on where it is; a
    // stopped one starts from the beginning. False (and a log line) for an unknown name.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // Null for an unknown name. States live as long as their entry is listed.
    AnimationState* state(const std::string& name);
    AnimationState* operator[](const std::string& name) { return state(name); }
    bool setSpeed(const std::string& name, float speed);
    // Empty when nothing plays.
    std::string playingClipName() const;

    void OnEnable() override;
    void OnDisable() override;
    void advance(float dt) override;

private:
    // Brings the states in line with the listed clips, keeping those still listed.
    void syncStates() const;
    AnimationState* find(const std::string& name) const;
    AnimationState* playing() const;

    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    bool autoPlayPending_ = false;

public:
    static void Describe(ComponentInfo<Animation>& c);
};

} // namespace nh
