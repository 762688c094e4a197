#pragma once
// The on-screen keypad of the code door: digits typed show padded with dashes; the right code
// hands the player the door's key and presses the door open, a wrong one beeps.
#include <string>

#include "core/describe.h"
#include "engine/ui/text.h"
#include "game/player/item.h"

class PlayerControl;

class KeyPad : public nh::Behaviour {
    NH_COMPONENT(KeyPad);

public:
    nh::Ref<nh::Text> entryText;
    nh::Ref<Item> targetScript;
    nh::Ref<nh::GameObject> doorToOpen;
    nh::Ref<nh::GameObject> keyPadObject;

    void OnEnable() override;
    void enter(std::string c);
    void remove();
    void validate();
    void OpenDoor();

private:
    void showEntry();
    std::string entry;

public:
    static void Describe(nh::ComponentInfo<KeyPad>& c) {
        c.NH_STATE(entry)
            .NH_FIELD(entryText)
            .NH_FIELD(targetScript)
            .NH_FIELD(doorToOpen)
            .NH_FIELD(keyPadObject)
            .NH_MESSAGE(enter)
            .NH_MESSAGE(remove)
            .NH_MESSAGE(validate)
            .NH_CALL(OpenDoor);
    }
};

// The player component of the scene object tagged "Player", if there is one.
PlayerControl* findPlayerControl();
// Puts `item` hidden into the player's inventory, as the keypad and the doorbell hand it over.
void handOverItem(Item* item);
