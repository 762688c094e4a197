/*
 * Registration is explicit: a new component class in this group needs its own line in the function
 * below, as well as its header here.
 */
#include "game/player/player_components.h"

#include "core/describe.h"
#include "game/player/carry_reset.h"
#include "game/player/hint.h"
#include "game/player/item.h"
#include "game/player/letterbox_camera.h"
#include "game/player/player_control.h"

void registerPlayerComponents() {
    nh::registerComponent<PlayerControl>();
    nh::registerComponent<FixAspectRatio>();
    nh::registerComponent<Item>();
    nh::registerComponent<Hint>();
    nh::registerComponent<CarryReset>();
}
