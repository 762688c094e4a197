#pragma once
// The state-machine animator: named states on one layer ("Base Layer"), each playing a clip at
// its own speed; game code switches states by name and reads the current one by its hash.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/describe.h"
#include "engine/anim/animated_behaviour.h"
#include "engine/anim/animation_clip.h"

namespace nh {

// One state of the machine as scene files write it.
struct AnimatorState {
    NH_RECORD(AnimatorState);

    std::string name;
    std::shared_ptr<AnimationClip> clip; // none: the state holds still for a second
    float speed = 1;
    bool loop = true; // otherwise the last pose holds once the clip has run
    static void Describe(RecordInfo<AnimatorState>& r) {
        r.NH_FIELD(name).NH_FIELD(clip).NH_FIELD(speed).NH_FIELD(loop);
    }
};

// The current state as game code reads it. All zero when the machine has no state.
struct AnimatorStateInfo {
    int fullPathHash = 0;  // hash of "Base Layer.<state>"
    int shortNameHash = 0; // hash of "<state>"
    // Whole cycles played plus the fraction of the current one; past 1 for a finished clip.
    float normalizedTime = 0;
    float length = 0; // seconds of one cycle at speed 1
    float speed = 1;  // the state's own speed
    bool loop = false;
    // Whether `name` is the state's short name or its full path.
    bool IsName(const std::string& name) const;
};

class Animator : public AnimatedBehaviour {
    NH_COMPONENT(Animator);

public:
    static constexpr const char* BaseLayerName = "Base Layer";

    std::vector<AnimatorState> states;
    std::string defaultState; // empty: the first state
    float speed = 1;          // multiplies every state's speed

    // FNV-1a (32 bits) of the name's bytes, read as a signed int: the one hash of state names,
    // short ("Chase") or full ("Base Layer.Chase").
    static int StringToHash(const std::string& name);

    // Switches to the state at once. A state that is not current starts from its beginning; the
    // current one plays on, unless `normalizedTime` is given, which restarts it there. Layer -1
    // means the base layer. An unknown state is refused with a log line.
    void Play(const std::string& stateName);
    void Play(const std::string& stateName, int layer,
              float normalizedTime = std::numeric_limits<float>::quiet_NaN());

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool HasState(int layer, int stateHash) const;
    // Empty without a state.
    const std::string& currentStateName() const;

    void OnEnable() override;
    void advance(float dt) override;

private:
    const AnimatorState* current() const;
    void enterDefaultIfNeeded() const;
    double stateLength(const AnimatorState& s) const;

    // Entered lazily, so states set by code after the component was added still count.
    mutable bool entered_ = false;
    mutable int current_ = -1;
    mutable double time_ = 0; // seconds into the current state, at its speed

public:
    static void Describe(ComponentInfo<Animator>& c);
};

} // namespace nh
