/*
 * Plays one named state at a time on a single layer. Play chooses the state index and time,
 * advance moves that time, poses the transforms and sends the events passed, and the getters
 * report from the same index and time. Entry into the default state is lazy and happens on first
 * use, so even const getters can change the mutable fields.
 */
#include "engine/anim/animator.h"

#include <cmath>
#include <cstdint>

#include "core/game_object.h"
#include "core/log.h"
#include "engine/anim/clip_sampling.h"

namespace nh {

int Animator::StringToHash(const std::string& name) {
    // Unsigned, so the multiplication wraps modulo 2^32; signed overflow would be undefined.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

bool AnimatorStateInfo::IsName(const std::string& name) const {
    int h = Animator::StringToHash(name);
    // A zero full path hash marks the info of an animator without a state, which matches no name.
    return fullPathHash != 0 && (h == fullPathHash || h == shortNameHash);
}

void Animator::Describe(ComponentInfo<Animator>& c) {
    c.NH_FIELD(states).NH_FIELD(defaultState).NH_FIELD(speed).state([](const Animator& a) {
        ValueRecord r;
        r.emplace_back("state", a.currentStateName());
        r.emplace_back("normalizedTime", double(a.GetCurrentAnimatorStateInfo(0).normalizedTime));
        return r;
    });
}

void Animator::OnEnable() {
    AnimatedBehaviour::OnEnable();
    // Like a machine switched back on: it begins again in its default state.
    entered_ = false;
}

void Animator::enterDefaultIfNeeded() const {
    if (entered_) return;
    entered_ = true;
    time_ = 0;
    // The first state is also the fallback when defaultState names nothing in the list; the
    // warning below then reports it.
    current_ = states.empty() ? -1 : 0;
    if (defaultState.empty()) return;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == defaultState) {
            current_ = int(i);
            return;
        }
    log::warning("Animator on \"" + gameObject()->path() + "\": no default state \"" + defaultState + "\"");
}

const AnimatorState* Animator::current() const {
    enterDefaultIfNeeded();
    // The index is checked on each call because `states` is public and may have shrunk since the
    // state was entered.
    return current_ >= 0 && size_t(current_) < states.size() ? &states[size_t(current_)] : nullptr;
}

double Animator::stateLength(const AnimatorState& s) const {
    // One second stands in for a missing or empty clip, so the divisions and the fmod by this
    // length never meet zero.
    return s.clip && s.clip->length > 0 ? double(s.clip->length) : 1.0;
}

void Animator::Play(const std::string& stateName) {
    Play(stateName, -1);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer != -1 && layer != 0) {
        log::warning("Animator.Play: no layer " + std::to_string(layer) + " on \"" + gameObject()->path() +
                     "\"");
        return;
    }
    // Must come before the switch: a lazy entry running later would overwrite the chosen state and
    // time with the default ones.
    enterDefaultIfNeeded();
    int found = -1;
    int wanted = StringToHash(stateName);
    const std::string prefix = std::string(BaseLayerName) + ".";
    // Either the short name or the full path is accepted, and the first of several matching states
    // wins.
    for (size_t i = 0; i < states.size() && found < 0; ++i)
        if (StringToHash(states[i].name) == wanted || StringToHash(prefix + states[i].name) == wanted)
            found = int(i);
    if (found < 0) {
        log::warning("Animator.Play: no state \"" + stateName + "\" on \"" + gameObject()->path() + "\"");
        return;
    }
    // NaN means no time was given. Otherwise the value is in cycles: 0.5 on a 2 second clip sets
    // the time to 1 second.
    if (!std::isnan(normalizedTime))
        time_ = double(normalizedTime) * stateLength(states[size_t(found)]);
    else if (found != current_)
        time_ = 0;
    current_ = found;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* s = layer == 0 ? current() : nullptr;
    if (!s) return info;
    info.fullPathHash = StringToHash(std::string(BaseLayerName) + "." + s->name);
    info.shortNameHash = StringToHash(s->name);
    info.length = float(stateLength(*s));
    // Not wrapped: 3 seconds into a 2 second loop reads 1.5.
    info.normalizedTime = float(time_ / stateLength(*s));
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}

bool Animator::HasState(int layer, int stateHash) const {
    // Unlike Play, this does not take -1 for the base layer.
    if (layer != 0) return false;
    for (const auto& s : states)
        if (StringToHash(s.name) == stateHash ||
            StringToHash(std::string(BaseLayerName) + "." + s.name) == stateHash)
            return true;
    return false;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    const AnimatorState* s = current();
    return s ? s->name : none;
}

void Animator::advance(float dt) {
    const AnimatorState* s = current();
    if (!s) return;
    // Held by value: an event handler may switch states or edit the list.
    std::shared_ptr<AnimationClip> clip = s->clip;
    const bool loop = s->loop;
    const double len = stateLength(*s);
    const double before = time_;
    time_ += double(dt) * double(speed) * double(s->speed);
    // Reversed playback re-enters a loop from its end: -0.5 on a 2 second clip becomes 1.5.
    // Without looping it stops at the start.
    if (time_ < 0) time_ = loop ? std::fmod(time_, len) + len : 0;
    if (!clip) return;
    // Only the sampled time is wrapped; time_ keeps counting across cycles. Posing comes before
    // the events, so handlers find the transforms already moved.
    applyClip(*clip, clip->wrapTime(time_, loop ? WrapMode::Loop : WrapMode::ClampForever), transform());
    if (time_ > before) sendClipEvents(*clip, before, time_, loop, *gameObject());
}

} // namespace nh
