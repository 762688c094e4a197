/*
 * Gathers typed characters in entry and compares them with the player's DoorCode. A match switches
 * off the pad in the world, ends the keypad for the player and schedules OpenDoor, which hands
 * over the item before pressing the door. The two free functions also serve the doorbell and the
 * pad's own press.
 */
#include "game/openables/key_pad.h"

#include "core/game_object.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "game/openables/interact.h"
#include "game/player/item.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
constexpr size_t codeLength = 4;
constexpr double openDoorDelay = 0.25;
} // namespace

PlayerControl* findPlayerControl() {
    GameObject* p = GameObject::findWithTag("Player");
    return p ? p->getComponent<PlayerControl>() : nullptr;
}

void handOverItem(Item* item) {
    PlayerControl* p = findPlayerControl();
    if (!item || !p) return;
    item->storeIn(p->inventory.get());
}

void KeyPad::OnEnable() {
    entry.clear();
    showEntry();
}

void KeyPad::showEntry() {
    // An entry of "12" becomes "12----" and is cut to "12--".
    if (entryText) entryText->text = (entry + "----").substr(0, codeLength);
}

void KeyPad::enter(std::string c) {
    if (entry.size() >= codeLength) return;
    entry += c;
    showEntry();
}

void KeyPad::remove() {
    if (entry.empty()) return;
    entry.pop_back();
    showEntry();
}

void KeyPad::validate() {
    PlayerControl* p = findPlayerControl();
    if (!p) return;
    if (entry == p->DoorCode()) {
        if (keyPadObject) {
            if (auto* i = keyPadObject->getComponent<Interact>()) i->setEnabled(false);
            if (auto* b = keyPadObject->getComponent<BoxCollider>()) b->setEnabled(false);
        }
        p->stoptKeyPad();
        invoke(&KeyPad::OpenDoor, openDoorDelay);
        return;
    }
    if (auto* wrong = getComponent<AudioSource>()) wrong->Play();
}

void KeyPad::OpenDoor() {
    handOverItem(targetScript.get());
    if (!doorToOpen) return;
    // On a door locked with the item just handed over, the first Toggle removes the lock and the
    // second moves the door.
    doorToOpen->sendMessage("Toggle");
    doorToOpen->sendMessage("Toggle");
}
