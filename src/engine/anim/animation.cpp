/*
 * Plays a component's clips by name. Lookups first bring the run-time states in line with the
 * listed clips, so code may edit the list between calls. Play and Stop only set flags and times;
 * advance() then moves the playing state on, poses the transforms and sends the events passed.
 * Enabling merely notes that the default clip is due, and the next advance starts it.
 */
#include "engine/anim/animation.h"

#include "core/game_object.h"
#include "core/log.h"
#include "engine/anim/clip_sampling.h"

namespace nh {

void Animation::Describe(ComponentInfo<Animation>& c) {
    c.NH_FIELD(clip).NH_FIELD(clips).NH_FIELD(playAutomatically).state([](const Animation& a) {
        ValueRecord r;
        AnimationState* s = a.playing();
        r.emplace_back("clip", s ? s->name : std::string());
        r.emplace_back("normalizedTime", s ? double(s->normalizedTime()) : 0.0);
        return r;
    });
}

// A state is kept only if both name and clip still match, so playback survives edits to other
// entries. A kept state also keeps its own speed and wrap mode: changing an entry's speed from 1
// to 2 later has no effect on it. Swapping the clip under a name gives a new, stopped state.
void Animation::syncStates() const {
    struct Wanted {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed;
        WrapMode wrap;
    };
    std::vector<Wanted> wanted;
    auto listed = [&](const std::string& n) {
        for (auto& w : wanted)
            if (w.name == n) return true;
        return false;
    };
    for (const auto& e : clips) {
        if (!e.clip) continue;
        std::string n = e.name.empty() ? e.clip->name : e.name;
        // The first entry of a name wins; later ones are ignored.
        if (!listed(n)) wanted.push_back({n, e.clip, e.speed, e.wrapMode});
    }
    // Comes after the list, so an entry with the default clip's name takes precedence, with its
    // speed and wrap mode.
    if (clip && !listed(clip->name)) wanted.push_back({clip->name, clip, 1.0f, WrapMode::Default});

    std::vector<std::unique_ptr<AnimationState>> next;
    next.reserve(wanted.size());
    for (auto& w : wanted) {
        std::unique_ptr<AnimationState> kept;
        // States already moved to `next` leave null pointers behind, hence the test of `s`.
        for (auto& s : states_)
            if (s && s->name == w.name && s->clip == w.clip) kept = std::move(s);
        if (!kept) {
            kept = std::make_unique<AnimationState>();
            kept->name = w.name;
            kept->clip = w.clip;
            kept->speed = w.speed;
            kept->wrapMode = w.wrap;
        }
        next.push_back(std::move(kept));
    }
    // States no longer listed are destroyed here, so pointers to them from state() become invalid.
    states_ = std::move(next);
}

AnimationState* Animation::find(const std::string& name) const {
    syncStates();
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

AnimationState* Animation::state(const std::string& name) {
    return find(name);
}

AnimationState* Animation::playing() const {
    syncStates();
    for (auto& s : states_)
        if (s->playing) return s.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip) {
        log::warning("Animation.Play: no default clip on \"" + gameObject()->path() + "\"");
        return false;
    }
    return Play(clip->name);
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = state(name);
    if (!target) {
        log::warning("Animation.Play: no clip \"" + name + "\" on \"" + gameObject()->path() + "\"");
        return false;
    }
    // An explicit choice made before the first advance must not be replaced by the default clip.
    autoPlayPending_ = false;
    // The lookup above has just synced the states; syncing again is not needed and `target` stays
    // valid.
    for (auto& s : states_)
        if (s.get() != target) {
            s->playing = false;
            s->time = 0;
        }
    if (!target->playing) {
        target->playing = true;
        target->time = 0;
    }
    return true;
}

void Animation::Stop() {
    syncStates();
    autoPlayPending_ = false;
    for (auto& s : states_) {
        s->playing = false;
        s->time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = state(name)) {
        s->playing = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    return playing() != nullptr;
}

bool Animation::IsPlaying(const std::string& name) const {
    AnimationState* s = find(name);
    return s && s->playing;
}

bool Animation::setSpeed(const std::string& name, float speed) {
    AnimationState* s = state(name);
    if (!s) return false;
    s->speed = speed;
    return true;
}

std::string Animation::playingClipName() const {
    AnimationState* s = playing();
    return s ? s->name : std::string();
}

void Animation::OnEnable() {
    AnimatedBehaviour::OnEnable();
    // Waits for the first advance, so clips listed by code after the component was added count.
    autoPlayPending_ = playAutomatically;
}

void Animation::OnDisable() {
    AnimatedBehaviour::OnDisable();
    // Rewinds too, so enabling the component again does not resume halfway.
    Stop();
}

void Animation::advance(float dt) {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        // Both are read again because code may have changed them since enabling; testing `clip`
        // also avoids the warning in Play().
        if (playAutomatically && clip) Play();
    }
    AnimationState* s = playing();
    if (!s) return;
    // Held by value: an event handler may play another clip or edit the list.
    std::shared_ptr<AnimationClip> c = s->clip;
    const WrapMode mode = c->resolve(s->wrapMode);
    // Marks where this step's stretch of events begins.
    const double before = s->time;
    s->time += double(dt) * double(s->speed);
    const double len = c->length;
    bool ended = false;
    // Backward playback ends at 0 instead of at the length. With length 1, time 0.9 and a forward
    // step of 0.2, time becomes 1.1 and the clip ends.
    if (mode == WrapMode::Once)
        ended = s->speed >= 0 ? s->time >= len : s->time <= 0;
    else if (mode == WrapMode::ClampForever && s->time < 0)
        s->time = 0;
    // Posed before the rewind below, so a clip that ends leaves its final pose: 1.1 is shown as 1.
    applyClip(*c, c->wrapTime(s->time, mode), transform());
    // Done before events go out, so a handler that plays this clip again is not undone.
    if (ended) {
        s->playing = false;
        s->time = 0;
    }
    // Events are kept for forward playback; a ping-pong clip's return leg sends none.
    if (s->speed > 0 && mode != WrapMode::PingPong)
        sendClipEvents(*c, before, ended ? len : s->time, mode == WrapMode::Loop, *gameObject());
}

} // namespace nh
