#pragma once
// Runs the value tweens on game time after the frame's updates: a paused game (time scale 0)
// freezes them, and a tween whose target is destroyed ends without a word.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ref.h"
#include "core/service.h"
#include "engine/tween/ease.h"

namespace nh {

// One value moving from `from` to `to`; `apply` writes it into the target.
struct TweenState {
    const void* target = nullptr; // what Tween::kill matches
    std::shared_ptr<LifeToken> life;
    std::string label; // for the dump
    float from = 0, to = 0, duration = 0;
    Ease ease = Ease::OutQuad;
    double elapsed = 0;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    bool active = true;

    float progress() const;
};

class TweenService : public EngineService {
public:
    const char* name() const override { return "tween"; }
    void afterUpdate(Runtime& rt) override;
    void sceneUnloaded(Runtime&) override;
    ValueRecord dumpState(const Runtime&) const override;

    // Added outside the tween step, a tween takes its first step this frame; added from an
    // onComplete, next frame.
    void add(std::shared_ptr<TweenState> tween);
    // Ends the target's tweens without their onComplete; returns how many there were.
    int kill(const void* target);
    size_t activeCount() const;

private:
    void advance(TweenState& s, float dt);
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> addedWhileStepping_;
    bool stepping_ = false;
};

} // namespace nh
