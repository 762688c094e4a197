#pragma once
// A padlock: once its Interact has been unlocked with the key and pressed again, the shackle
// part slides to its open marker and tips over, the padlock drops, frees what it blocked and goes.
#include "core/describe.h"
#include "engine/physics/collider.h"

class Lock : public nh::Behaviour {
    NH_COMPONENT(Lock);

public:
    nh::Ref<nh::Collider> lockedObject;

    void Start() override;
    void Update() override;
    void Unlock();
    nh::Routine animate();

    bool usable() const { return !inert; }

private:
    nh::Ref<nh::Transform> myTransform;
    nh::Ref<nh::Transform> openedPosition;
    nh::Vec3 openedRotation{0, 0, 180};
    bool unlocked = false;
    bool animateCalled = false;
    // The pivot's angles as the routine last set them (the read-back is wrapped and folded).
    nh::Vec3 currentRotation{0};
    bool inert = false;

public:
    static void Describe(nh::ComponentInfo<Lock>& c) {
        c.NH_FIELD(lockedObject)
            .NH_STATE(myTransform)
            .NH_STATE(openedPosition)
            .NH_STATE(openedRotation)
            .NH_STATE(unlocked)
            .NH_STATE(animateCalled)
            .NH_STATE(currentRotation)
            .NH_STATE(inert)
            .NH_MESSAGE(Unlock)
            .NH_ROUTINE(animate);
    }
};
