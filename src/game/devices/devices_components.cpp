/*
 * Registers the nineteen device components one type at a time, grouped in the order power, water,
 * medicine, signals and elevator. Calling it is all the work there is, and it keeps no state of
 * its own.
 */
#include "game/devices/devices_components.h"

#include "core/describe.h"
#include "game/devices/elevator.h"
#include "game/devices/medicine.h"
#include "game/devices/power.h"
#include "game/devices/signals.h"
#include "game/devices/toilet.h"
#include "game/devices/water.h"

// The fields and messages of a component such as Elevator come from its own Describe, so a new
// field needs no change here, while a new component does.
void registerDevicesComponents() {
    nh::registerComponent<FuseController>();
    nh::registerComponent<ElecGenerator>();
    nh::registerComponent<FuellBarrel>();
    nh::registerComponent<InventoryController_Fuse>();
    nh::registerComponent<Valve>();
    nh::registerComponent<Faucet>();
    nh::registerComponent<Toilet>();
    nh::registerComponent<TrashCanLid>();
    nh::registerComponent<OldJarPill>();
    nh::registerComponent<Radio>();
    nh::registerComponent<Station>();
    nh::registerComponent<RadioDial>();
    nh::registerComponent<Morse>();
    nh::registerComponent<TVScreen>();
    nh::registerComponent<TVButton>();
    nh::registerComponent<Antenna>();
    nh::registerComponent<ElevatorDoors>();
    nh::registerComponent<Elevator>();
    nh::registerComponent<ElevatorButton>();
}
