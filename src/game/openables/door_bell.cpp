/*
 * The first press latches calledOnce and schedules OpenDoor; further presses are ignored.
 */
#include "game/openables/door_bell.h"

#include "core/game_object.h"
#include "game/openables/key_pad.h"

namespace {
constexpr double openDoorDelay = 0.75;
constexpr int presses = 3; // unlock, ajar, open
} // namespace

void DoorBell::Start() {
    calledOnce = false;
}

void DoorBell::PushButton() {
    if (calledOnce) return;
    calledOnce = true;
    invoke(&DoorBell::OpenDoor, openDoorDelay);
}

void DoorBell::OpenDoor() {
    // The item goes first, so that a door locked with it finds it at the first Toggle.
    handOverItem(targetScript.get());
    if (!doorToOpen) return;
    for (int i = 0; i < presses; ++i) doorToOpen->sendMessage("Toggle");
}
