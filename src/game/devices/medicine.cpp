#include "game/devices/medicine.h"

#include "core/game_object.h"
#include "core/runtime.h"
#include "game/openables/key_pad.h"
#include "game/player/player_control.h"

using namespace nh;

void removeOldJar() {
    PlayerControl* p = findPlayerControl();
    if (!p || p->destroyed() || p->gameObject()->destroyed()) return;
    p->JarRemoved = true;
    p->SolvedPuzzle();
}

void TrashCanLid::PushButton() {
    if (isOldJar) removeOldJar();
    gameObject()->setActive(false);
}

void OldJarPill::OnDestroy() {
    // The scene going away takes the jar with it; that is no throwing away.
    Runtime* r = Runtime::currentOrNull();
    if (!r || r->tearingDown()) return;
    removeOldJar();
}
