#include "game/player/carry_reset.h"

#include "core/log.h"
#include "core/runtime.h"

using namespace nh;

void CarryReset::reset() {
    // Without a template the object stays: destroying it would lose it for the rest of the game.
    if (!originalPrefab) {
        log::warning("CarryReset " + gameObject()->path() + ": no originalPrefab; nothing reset");
        return;
    }
    const Transform& t = originalPrefab->transform();
    GameObject* copy = Instantiate(originalPrefab.get(), t.localPosition(), t.localRotation());
    // The game knows some carriables by their exact name ("JarPills", "CarBomb").
    if (copy) copy->name = originalPrefab->name;
    Destroy(gameObject());
}
