/*
 * Joins the current runtime's animation service on enabling and leaves it on disabling or
 * destruction.
 */
#include "engine/anim/animated_behaviour.h"

#include "core/runtime.h"
#include "engine/anim/animation_service.h"

namespace nh {

void AnimatedBehaviour::OnEnable() {
    Runtime* rt = Runtime::currentOrNull();
    service_ = rt ? rt->service<AnimationService>() : nullptr;
    if (service_) service_->add(this);
}

void AnimatedBehaviour::OnDisable() {
    leave();
}
void AnimatedBehaviour::OnDestroy() {
    leave();
}

// Clearing the pointer makes a repeated call do nothing.
void AnimatedBehaviour::leave() {
    if (service_) service_->remove(this);
    service_ = nullptr;
}

} // namespace nh
