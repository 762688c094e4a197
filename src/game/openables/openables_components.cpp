/*
 * Makes the openable components known to the engine by type. A new component of this group needs
 * its own line here to be registered with them.
 */
#include "game/openables/openables_components.h"

#include "core/describe.h"
#include "game/openables/door_bell.h"
#include "game/openables/interact.h"
#include "game/openables/key_pad.h"
#include "game/openables/key_pad_interact.h"
#include "game/openables/lock.h"

void registerOpenablesComponents() {
    nh::registerComponent<Interact>();
    nh::registerComponent<Lock>();
    nh::registerComponent<KeyPad>();
    nh::registerComponent<KeyPadInteract>();
    nh::registerComponent<DoorBell>();
}
