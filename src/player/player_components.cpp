/*
 * Registers PlayerControl and FixAspectRatio through nh::registerComponent, each under its own
 * class name.
 */
#include "player/player_components.h"

#include "core/describe.h"
#include "player/letterbox_camera.h"
#include "player/player_control.h"

void registerPlayerComponents() {
    nh::registerComponent<PlayerControl>("PlayerControl");
    nh::registerComponent<FixAspectRatio>("FixAspectRatio");
}
