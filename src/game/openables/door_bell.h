#pragma once
// A doorbell: rung once, it hands the player an item and, a moment later, the door opens.
#include "core/describe.h"
#include "game/player/item.h"

class DoorBell : public nh::Behaviour {
    NH_COMPONENT(DoorBell);

public:
    nh::Ref<Item> targetScript;
    nh::Ref<nh::GameObject> doorToOpen;

    void Start() override;
    void PushButton();
    void OpenDoor();

private:
    bool calledOnce = false;

public:
    static void Describe(nh::ComponentInfo<DoorBell>& c) {
        c.NH_STATE(calledOnce)
            .NH_FIELD(targetScript)
            .NH_FIELD(doorToOpen)
            .NH_MESSAGE(PushButton)
            .NH_CALL(OpenDoor);
    }
};
