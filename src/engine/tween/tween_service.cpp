/*
 * Holds the running tweens and moves each one on by the frame's delta time. A tween leaves in two
 * stages: finishing, a kill or a dead target clears its active flag, and the sweep in afterUpdate
 * then erases it. Tweens added during the step wait in a second list, so the list being walked
 * does not grow.
 */
#include "engine/tween/tween_service.h"

#include <algorithm>

#include "core/math.h"
#include "core/runtime.h"

namespace nh {

float TweenState::progress() const {
    // A zero duration is complete as soon as any time has passed, without dividing by it.
    if (!(duration > 0)) return elapsed > 0 ? 1.0f : 0.0f;
    return float(std::min(1.0, elapsed / double(duration)));
}

void TweenService::add(std::shared_ptr<TweenState> tween) {
    (stepping_ ? addedWhileStepping_ : tweens_).push_back(std::move(tween));
}

int TweenService::kill(const void* target) {
    int n = 0;
    // Both lists are searched, so an onComplete can also kill a tween added earlier in the same
    // step.
    for (auto* list : {&tweens_, &addedWhileStepping_})
        for (auto& s : *list)
            if (s->active && s->target == target) {
                s->active = false;
                ++n;
            }
    return n;
}

size_t TweenService::activeCount() const {
    auto live = [](const std::shared_ptr<TweenState>& s) { return s->active && s->life && s->life->alive; };
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), live) +
                  std::count_if(addedWhileStepping_.begin(), addedWhileStepping_.end(), live));
}

void TweenService::advance(TweenState& s, float dt) {
    if (!s.life || !s.life->alive) {
        s.active = false;
        return;
    }
    s.elapsed += dt;
    float t = s.progress();
    bool done = t >= 1;
    // Going from 0 to 10 with OutQuad, a quarter of the time gives 0.25 * 1.75 = 0.4375, so 4.375.
    // The last step writes the end value itself, free of rounding.
    s.apply(done ? s.to : math::lerp(s.from, s.to, applyEase(s.ease, t)));
    if (!done) return;
    // Cleared before the callback, so there the tween already reads as inactive and a kill does
    // not count it.
    s.active = false;
    if (s.onComplete) s.onComplete();
}

void TweenService::afterUpdate(Runtime& rt) {
    float dt = rt.deltaTime();
    if (dt > 0) {
        stepping_ = true;
        // By index and by copy: an onComplete may kill others or add new tweens.
        for (size_t i = 0; i < tweens_.size(); ++i) {
            std::shared_ptr<TweenState> s = tweens_[i];
            if (s->active) advance(*s, dt);
        }
        stepping_ = false;
    }
    // Runs even when time stands still, so killed tweens are dropped during a pause as well.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return !s->active; });
    for (auto& s : addedWhileStepping_) tweens_.push_back(std::move(s));
    addedWhileStepping_.clear();
}

void TweenService::sceneUnloaded(Runtime&) {
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return !s->life || !s->life->alive; });
}

ValueRecord TweenService::dumpState(const Runtime&) const {
    ValueArray list;
    for (const auto& s : tweens_)
        if (s->active && s->life && s->life->alive)
            list.push_back(
                ValueRecord{{"tween", s->label}, {"to", double(s->to)}, {"progress", double(s->progress())}});
    if (list.empty()) return {};
    return {{"tweens", list}};
}

} // namespace nh
