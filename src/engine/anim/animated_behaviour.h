#pragma once
// The common part of the animator and the clip player: while enabled and active, the animation
// service advances it once a frame, after Update, by the frame's game time.
#include "core/component.h"

namespace nh {

class AnimationService;

class AnimatedBehaviour : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Moves playback on by `dt` game seconds and puts the pose onto the transforms.
    virtual void advance(float dt) = 0;

private:
    void leave();
    AnimationService* service_ = nullptr;
};

} // namespace nh
