// Death and lives. They come with their own work; until then a kill, the collapse, the blood
// overlay and the dead state do nothing, and a player who falls out of the level stays blocked.
#include "game/player/player_control.h"

using namespace nh;

void PlayerControl::Kill(float) {}

void PlayerControl::prepareToDie(Quat) {}

void PlayerControl::fallDown() {}

void PlayerControl::ShowBloodWhenHit() {}

void PlayerControl::revivePostAction() {}

void PlayerControl::deadStateStep() {}
