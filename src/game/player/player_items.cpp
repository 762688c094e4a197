// Items and drop spots as the player handles them. Taking, carrying and placing come with the
// items; until then a press on an item or a drop spot changes nothing.
#include "game/player/player_control.h"

using namespace nh;

void PlayerControl::UseItem(GameObject&) {}

void PlayerControl::PlaceCarried(GameObject&) {}

bool PlayerControl::HasItem(GameObject*) {
    return false;
}

bool PlayerControl::HasFuse() {
    return false;
}
