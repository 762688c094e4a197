/*
 * Passes the press to the player component, or drops it without one.
 */
#include "game/openables/key_pad_interact.h"

#include "game/openables/key_pad.h"
#include "game/player/player_control.h"

void KeyPadInteract::PushButton() {
    if (PlayerControl* p = findPlayerControl()) p->startKeyPad();
}
