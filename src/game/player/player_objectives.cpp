// Objectives, endings and the pause panel. They come with their own work; until then the devices'
// reports are accepted and change nothing.
#include "game/player/player_control.h"

using namespace nh;

void PlayerControl::SolvedPuzzle() {}

bool PlayerControl::interactWithElectricalGenerator() {
    return false;
}

void PlayerControl::fillJerryCan() {}

void PlayerControl::playerFixedWaterPump() {}

void PlayerControl::pauseGame() {}

void PlayerControl::unPauseGame() {}

void PlayerControl::quitGame() {}

void PlayerControl::ShowPooPoo() {}

void PlayerControl::phoneCall() {}

void PlayerControl::endGame() {}
