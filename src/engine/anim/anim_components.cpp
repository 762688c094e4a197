/*
 * Makes both animation players known to the component registry through their own descriptions.
 */
#include "engine/anim/anim_components.h"

#include "core/describe.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"

namespace nh {

void registerAnimComponents() {
    registerComponent<Animator>();
    registerComponent<Animation>();
}

} // namespace nh
