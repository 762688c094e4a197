/*
 * Hides `showOnDrop` at start; a Toggle message shows or hides it later.
 */
#include "game/player/hint.h"

#include "core/game_object.h"

using namespace nh;

void Hint::Start() {
    Toggle(false);
}

void Hint::Toggle(bool show) {
    if (showOnDrop) showOnDrop->setActive(show);
}
