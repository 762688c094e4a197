// Items and drop spots as the player handles them: the material sound of a press, taking into
// the inventory, carrying, placing on a drop spot, the inventory's queries, and the keypad panel.
#include <algorithm>
#include <cctype>

#include "core/game_object.h"
#include "core/menu_statics.h"
#include "core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/player/functions.h"
#include "game/player/hint.h"
#include "game/player/item.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
// Seconds from taking the phone to endGame. With the bomb placed, dial911 starts its fade-out at 2
// s, so the screen has had time to darken before endGame fades it in at 5 s.
constexpr double endGameDelay = 5;

// Case counts here: "jerrycan" does not match "Jerrycan". Only the key test in takeItem lowers the
// name first.
bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

void setCollider(GameObject& o, bool on) {
    if (auto* c = o.getComponent<Collider>()) c->setEnabled(on);
}
} // namespace

// Sets target and targetScript for the item before acting on it. Taking and carrying clear both
// again when they succeed; a refused second jerrycan and the Standard, Book and Equip types leave
// them set.
void PlayerControl::UseItem(GameObject& object) {
    Item* item = object.getComponent<Item>();
    if (!item || !item->usable()) return;
    target = Ref<Transform>(&object.transform());
    targetScript = Ref<Item>(item);
    const size_t material = size_t(item->materialType);
    // The cast to size_t turns a negative material into a huge number, so this one comparison
    // rejects values off either end of itemSound.
    if (material < itemSound.size()) Functions::PlaySound(itemSound[material], headSource.get(), 1, 0.1f);
    switch (item->type) {
    case Item::Type::Take:
        takeItem(*item);
        break;
    case Item::Type::Carry:
        carryItem(*item);
        break;
    case Item::Type::Standard:
    case Item::Type::Book:
    case Item::Type::Equip:
        break;
    }
}

void PlayerControl::takeItem(Item& item) {
    const std::string name = item.gameObject()->name;
    const bool phone = contains(name, "smartphone");
    if (phone) startPhoneCall();
    const bool jerrycan = contains(name, "Jerrycan");
    // The first match wins, so the order of these tests matters. The key test ignores case and
    // looks anywhere in the name: "Fuse_Item_Key" would be announced as a key, not as a fuse.
    if (jerrycan)
        sendPlayerMessage("You picked a jerrycan.");
    else if (contains(lower(name), "key"))
        sendPlayerMessage("You picked a Key.");
    else if (contains(name, "Fuse_Item"))
        sendPlayerMessage("You picked a fuse.");
    else if (contains(name, "Crowbar"))
        sendPlayerMessage("You picked a Crowbar.");
    if (jerrycan && playerHasJerryCan) {
        // Each pour uses one up, so a second one stays where it is for later.
        sendPlayerMessage("You already have a jerrycan.");
        if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound(sm->error, true, 0.9f);
        return;
    }
    if (Transform* camera = mainCamera()) item.transform().setParent(camera);
    moveIntoInventory(item);
    // Scheduled here only: the ending's own steps leave it to the taking.
    if (phone && MenuStatics::difficultyIndex != 0) invoke(&PlayerControl::endGame, endGameDelay);
}

void PlayerControl::moveIntoInventory(Item& item) {
    if (contains(item.gameObject()->name, "Jerrycan")) {
        playerHasJerryCan = true;
        if (jerryCanIcon) jerryCanIcon->setActive(true);
    }
    // The item's home becomes the inventory, with no offset and the identity rotation (w comes
    // first in Quat). This has to be written before Drop is called below, or Drop would still find
    // the old values.
    item.myParent = inventory;
    item.startPos = Vec3(0);
    item.startRot = Quat(1, 0, 0, 0);
    item.inside.reset();
    item.gameObject()->setActive(false);
    Functions::PlaySound(takeSound, headSource.get(), 1, 0.1f);
    item.Drop();
    target.reset();
    targetScript.reset();
    // Told once it is in the inventory, so what listens already finds it there.
    item.gameObject()->sendMessage("Taken");
}

// Puts the item in front of the body and records it in carried, which PlaceCarried and
// dropCarriedOnDeath later clear. The local pose is set after the last setParent because its
// numbers are relative to the body.
void PlayerControl::carryItem(Item& item) {
    GameObject& object = *item.gameObject();
    if (Transform* camera = mainCamera()) object.transform().setParent(camera);
    carried = Ref<Transform>(&object.transform());
    object.sendMessage("ToggleHints", true);
    // Under the body, not the camera: it turns with the player but not with the look's pitch.
    object.transform().setParent(&transform());
    // The whole name must match, unlike the partial matches in takeItem; an object called
    // "CarBomb2" gets the general pose and counts as no puzzle when placed.
    if (object.name == "JarPills") {
        object.transform().setLocalPosition(Vec3(0.1f, 1, 0.25f));
        object.transform().setLocalEulerAngles(Vec3(-90, 0, 0));
    } else if (object.name == "CarBomb") {
        // Kept apart from carried, which is reset on placing: startPhoneCall needs the bomb later
        // to hide it.
        saveBombObject = Ref<GameObject>(&object);
        object.transform().setLocalPosition(Vec3(0.1f, 1.25f, 0.21f));
        object.transform().setLocalEulerAngles(Vec3(-10, 0, -10));
    } else {
        // The sign of viewDistance is turned: -0.4 puts the item at z = 0.4, on the same side of
        // the body as the jar and the bomb.
        object.transform().setLocalPosition(Vec3(-0.3f, 1, -item.viewDistance));
        object.transform().setLocalEulerAngles(Vec3(-10, 0, -10));
    }
    // Stays off for as long as the item is carried. PlaceCarried turns it on again except for the
    // jar and the bomb; a death turns it on for whatever was carried.
    setCollider(object, false);
    target.reset();
    targetScript.reset();
}

// Moves the carried object onto the spot and undoes what carryItem did to it. With nothing
// carried, or an object without an Item, nothing changes and the object stays in hand.
void PlayerControl::PlaceCarried(GameObject& spot) {
    if (!carried) return;
    GameObject& object = *carried->gameObject();
    Item* item = object.getComponent<Item>();
    if (!item) return;
    const size_t material = size_t(item->materialType);
    if (material < itemSound.size()) Functions::PlaySound(itemSound[material], headSource.get(), 1, 0.1f);
    target = Ref<Transform>(&spot.transform());
    // Detached first, so that the object stays at the spot instead of following the player.
    object.transform().setParent(nullptr);
    object.transform().setPositionAndRotation(spot.transform().position(), spot.transform().rotation());
    if (object.name == "JarPills") {
        JarReplaced = true;
        // Counted here directly, since SolvedPuzzle ticks other marks and knows nothing of the jar
        // or the bomb.
        ++puzzlesSolved;
        if (laxativedone) laxativedone->sprite = tick;
    } else if (object.name == "CarBomb") {
        bombPlaced = true;
        ++puzzlesSolved;
        if (bombdone) bombdone->sprite = tick;
    } else {
        setCollider(object, true);
    }
    object.sendMessage("ToggleHints", false);
    object.layer = 0;
    carried.reset();
    if (auto* hint = spot.getComponent<Hint>())
        if (hint->showOnDrop) hint->showOnDrop->setActive(true);
    target.reset();
}

// Compares the object itself, not its name, and looks only at direct children of the inventory.
bool PlayerControl::HasItem(GameObject* check) {
    if (!inventory || !check) return false;
    for (Transform* child : inventory->children())
        if (child->gameObject() == check) return true;
    return false;
}

// Not a plain question: a true answer uses up one fuse. Call it once for each fuse needed; with
// two in the inventory, the third call returns false.
bool PlayerControl::HasFuse() {
    if (!inventory) return false;
    for (Transform* child : inventory->children()) {
        if (!contains(child->name(), "Fuse_Item")) continue;
        GameObject* fuse = child->gameObject();
        // Unparented before Destroy, so another call in the same frame cannot find this fuse
        // again. The loop must end here too, because the list of children has just changed.
        fuse->transform().setParent(nullptr);
        Destroy(fuse);
        return true;
    }
    return false;
}

// Pairs with stoptKeyPad, which gives control back. Kill also closes the panel but leaves the
// player blocked until revive.
void PlayerControl::startKeyPad() {
    blockPlayer();
    if (keyPadUI) keyPadUI->setActive(true);
}

void PlayerControl::stoptKeyPad() {
    if (keyPadUI) keyPadUI->setActive(false);
    unBlockPlayer();
}
