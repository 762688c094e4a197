#pragma once
// Something the player can pick up: taken into the inventory, carried to a drop spot, or only
// handled for its sound. It remembers its home, where it goes back to when dropped.
#include <vector>

#include "core/describe.h"

class Item : public nh::Behaviour {
    NH_COMPONENT(Item);

public:
    NH_ENUM(Type, Standard, Book, Take, Carry, Equip);
    NH_ENUM(MaterialType, Standard, Ceramic, Glass, Metal, Small);

    nh::Ref<nh::Transform> myParent;
    nh::Vec3 startPos{0};
    nh::Quat startRot{1, 0, 0, 0};
    Type type = Type::Standard;
    MaterialType materialType = MaterialType::Standard;
    std::vector<nh::Ref<nh::GameObject>> hints;
    nh::Ref<nh::Transform> inside;
    float viewDistance = 0.6f;

    void Start() override;
    // Back to the home parent at the home pose, on the layer of items in play.
    void Drop();
    // Steps of the move into the inventory that the keypad and the doorbell share with taking:
    // the home becomes the inventory's origin, the item hides and goes there.
    void storeIn(nh::Transform* inventory);
    // False for an item set up wrongly in the scene (it says so once, at start).
    bool usable() const { return !inert; }

private:
    void ToggleHints(bool show);
    bool inert = false;

public:
    static void Describe(nh::ComponentInfo<Item>& c) {
        c.NH_STATE(myParent)
            .NH_STATE(startPos)
            .NH_STATE(startRot)
            .NH_FIELD(type)
            .NH_FIELD(materialType)
            .NH_FIELD(hints)
            .NH_FIELD(inside)
            .NH_FIELD(viewDistance)
            .NH_STATE(inert)
            .NH_MESSAGE(Drop)
            .NH_MESSAGE(ToggleHints);
    }
};
