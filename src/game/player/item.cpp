/*
 * Keeps an item's home as a parent plus a local pose, recorded at start and restored by Drop.
 * Storing an item rewrites that home first and then reuses Drop to make the move.
 */
#include "game/player/item.h"

#include "core/game_object.h"
#include "core/log.h"

using namespace nh;

void Item::Start() {
    // A drop spot that names nothing could never be shown; the item would be carried for good.
    for (size_t i = 0; i < hints.size(); ++i)
        if (!hints[i]) {
            log::warning("Item " + gameObject()->path() + ": hints entry " + std::to_string(i) +
                         " names no object; the item is left inert");
            inert = true;
            return;
        }
    // Must come before the home is recorded, or the parent and local pose saved below would be
    // those outside the container.
    if (inside) transform().setParent(inside.get());
    if (type == Type::Carry) ToggleHints(false);
    Transform* parent = transform().parent();
    myParent = Ref<Transform>(parent);
    startPos = transform().localPosition();
    startRot = transform().localRotation();
}

void Item::Drop() {
    gameObject()->layer = 0;
    transform().setParent(myParent.get());
    transform().setLocalPosition(startPos);
    transform().setLocalRotation(startRot);
    if (type == Type::Book) gameObject()->sendMessage("Reset");
    if (type == Type::Equip) gameObject()->sendMessage("ToggleEquip", false);
}

// Drop reads the home fields, so they have to point at the inventory before it is called.
void Item::storeIn(Transform* inventory) {
    myParent = Ref<Transform>(inventory);
    startPos = Vec3(0);
    startRot = Quat(1, 0, 0, 0);
    inside.reset();
    gameObject()->setActive(false);
    Drop();
}

void Item::ToggleHints(bool show) {
    for (auto& hint : hints) {
        if (!hint) continue;
        hint->setActive(show);
        // False even when the spot is being shown: its `showOnDrop` stays hidden while the item is
        // still being carried.
        hint->sendMessage("Toggle", false);
    }
}
