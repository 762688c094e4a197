/*
 * Start schedules vanish, which destroys the owning object after lifetime seconds.
 */
#include "game/enemies/self_destruct.h"

#include "core/runtime.h"

void SelfDestruct::Start() {
    invoke(&SelfDestruct::vanish, lifetime);
}

void SelfDestruct::vanish() {
    nh::Destroy(gameObject());
}
