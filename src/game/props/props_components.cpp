#include "game/props/props_components.h"

#include "game/props/platform_mover.h"

void registerPropsComponents() {
    nh::registerComponent<PlatformMover>();
}
