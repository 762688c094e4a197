/*
 * Registers PlatformMover through nh::registerComponent, under its own class name.
 */
#include "props/props_components.h"

#include "props/platform_mover.h"

void registerPropsComponents() {
    nh::registerComponent<PlatformMover>("PlatformMover");
}
