/*
 * Keeps the puzzle's progress on the devices, while what the player carries stays with
 * PlayerControl. A push arrives as a PushButton message, and the fuse box and generator ask the
 * player for a fuse or fuel before moving on. On completion each sets its flag on the player first
 * and then calls SolvedPuzzle. InventoryController_Fuse stands apart: neither device reads or
 * changes its count.
 */
#pragma once
// The power puzzle: the fuse box that takes four fuses, the generator filled in five pours from
// the jerrycan, the fuel barrel that fills it, and the fuse counter text the scene may drive.
#include <memory>

#include "core/describe.h"
#include "core/material.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class FuseController : public nh::Behaviour {
    NH_COMPONENT(FuseController);

public:
    // A flag already true at the start counts as a fuse in place: Start shows and lights that
    // slot, and PushButton passes over it.
    bool fuse1Bool = false, fuse2Bool = false, fuse3Bool = false, fuse4Bool = false;
    // Once true, this class does not clear it, and further pushes on the box do nothing.
    bool powerOn = false;
    nh::Ref<nh::GameObject> fuseObject1, fuseObject2, fuseObject3, fuseObject4;
    nh::Ref<nh::GameObject> light1, light2, light3, light4;
    // Left unset, the lights keep their material, but the fuses still count.
    std::shared_ptr<nh::Material> greenButton;

    void Start() override;
    void PushButton();
    void FusesEngaged();
    void PoweredUp();

private:
    bool* slot(int i);
    void showSlot(int i);

public:
    static void Describe(nh::ComponentInfo<FuseController>& c) {
        c.NH_FIELD(fuse1Bool)
            .NH_FIELD(fuse2Bool)
            .NH_FIELD(fuse3Bool)
            .NH_FIELD(fuse4Bool)
            .NH_FIELD(powerOn)
            .NH_FIELD(fuseObject1)
            .NH_FIELD(fuseObject2)
            .NH_FIELD(fuseObject3)
            .NH_FIELD(fuseObject4)
            .NH_FIELD(light1)
            .NH_FIELD(light2)
            .NH_FIELD(light3)
            .NH_FIELD(light4)
            .NH_FIELD(greenButton)
            .NH_MESSAGE(PushButton)
            .NH_CALL(FusesEngaged)
            .NH_CALL(PoweredUp);
    }
};

class ElecGenerator : public nh::Behaviour {
    NH_COMPONENT(ElecGenerator);

public:
    // Whole pours, not a fraction; the fifth starts the engine.
    int fillAmount = 0;
    nh::Ref<nh::Text> fillText;
    nh::Ref<nh::Image> fillImage;
    nh::Ref<nh::GameObject> stateLight;
    std::shared_ptr<nh::Material> greenButton;

    void PushButton();

    static void Describe(nh::ComponentInfo<ElecGenerator>& c) {
        c.NH_STATE(fillAmount)
            .NH_FIELD(fillText)
            .NH_FIELD(fillImage)
            .NH_FIELD(stateLight)
            .NH_FIELD(greenButton)
            .NH_MESSAGE(PushButton);
    }
};

class FuellBarrel : public nh::Behaviour {
    NH_COMPONENT(FuellBarrel);

public:
    void PushButton();

    static void Describe(nh::ComponentInfo<FuellBarrel>& c) { c.NH_MESSAGE(PushButton); }
};

class InventoryController_Fuse : public nh::Behaviour {
    NH_COMPONENT(InventoryController_Fuse);

public:
    nh::Ref<nh::Text> fuseUI;
    // Changed first and shown after, so the text carries the new number. The starting value is not
    // written to the text until the first change.
    int inventoryFuses = 0;

    void UpdateFuseUI();
    void MinusFuseUI();

private:
    void show();

public:
    static void Describe(nh::ComponentInfo<InventoryController_Fuse>& c) {
        c.NH_FIELD(fuseUI).NH_FIELD(inventoryFuses).NH_MESSAGE(UpdateFuseUI).NH_MESSAGE(MinusFuseUI);
    }
};

// A renderer's material switched to `m`, when both are there.
void switchMaterial(nh::GameObject* o, const std::shared_ptr<nh::Material>& m);
