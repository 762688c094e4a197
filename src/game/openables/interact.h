#pragma once
// The one component through which the player operates things: hinged doors that swing ajar
// toward the player, cupboard doors and lids, drawers, wall buttons and padlocks. A press checks
// the requirements and the locking item, then moves the object to its next state or forwards it.
// Every frame the moving part eases toward the pose of its state.
#include <memory>
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"

class PlayerControl;

class Interact : public nh::Behaviour {
    NH_COMPONENT(Interact);

public:
    NH_ENUM(Type, Horizontal, Linear, Vertical, VerticalInverse, Button, Lock);
    // None is -1, as the design numbers it; scene files never set it, so only Front and Back
    // have names.
    NH_ENUM(Side, None = -1, Front = 0, Back = 1);
    NH_ENUM(State, Closed, Open, Ajar);

    State state = State::Closed;
    Type type = Type::Horizontal;
    bool singleUse = false;
    float openAngle = 90;
    nh::Ref<nh::GameObject> lockedWith;
    nh::Ref<nh::GameObject> enableOnUse;
    std::vector<nh::Ref<Interact>> requiredToBeClosed;
    std::vector<nh::Ref<Interact>> requiredToBeOpen;
    std::shared_ptr<nh::AudioClip> unlockSound, lockedSound, ajarSound, openSound, closeSound;

    void Start() override;
    void Update() override;

    void Toggle();
    void Open();
    void Close();

    bool usable() const { return !inert; }

private:
    // Whether the call may go on; false once the press ended in a refusal or an unlock.
    bool passesRequirements();
    bool passesLock();
    // The side the player stands on and the targets toward it; false when the press ends here.
    bool sideOfVertical();
    void easeRotation();
    void easeLinear();
    void turnKnob();
    PlayerControl* player() const;
    // The parent's audio source for most sounds, the object's own for a padlock's.
    void play(const std::shared_ptr<nh::AudioClip>& clip, bool ownSource);
    bool rotating() const;
    bool checkSetUp();

    nh::Ref<nh::Transform> myTransform;
    nh::Ref<nh::Transform> knob;
    nh::Ref<nh::Transform> playerTransform;
    nh::Ref<nh::Transform> openedPosition;
    nh::Ref<nh::Transform> closedPosition;
    nh::Vec3 closedRotation{0};
    nh::Vec3 openedRotation{0};
    nh::Vec3 ajarRotation{0};
    Side openedFrom = Side::None;
    float turn = 0;
    int turnDir = -1;
    // The pivot's angles as this component last set them. The transform hands Euler angles back
    // wrapped and folded, so easing from its read-back would chase a target it can never equal.
    nh::Vec3 currentRotation{0};
    bool inert = false;

public:
    static void Describe(nh::ComponentInfo<Interact>& c) {
        c.NH_FIELD(state)
            .NH_FIELD(type)
            .NH_FIELD(singleUse)
            .NH_FIELD(openAngle)
            .NH_FIELD(lockedWith)
            .NH_FIELD(enableOnUse)
            .NH_FIELD(requiredToBeClosed)
            .NH_FIELD(requiredToBeOpen)
            .NH_FIELD(unlockSound)
            .NH_FIELD(lockedSound)
            .NH_FIELD(ajarSound)
            .NH_FIELD(openSound)
            .NH_FIELD(closeSound)
            .NH_STATE(myTransform)
            .NH_STATE(knob)
            .NH_STATE(playerTransform)
            .NH_STATE(openedPosition)
            .NH_STATE(closedPosition)
            .NH_STATE(closedRotation)
            .NH_STATE(openedRotation)
            .NH_STATE(ajarRotation)
            .NH_STATE(openedFrom)
            .NH_STATE(turn)
            .NH_STATE(turnDir)
            .NH_STATE(currentRotation)
            .NH_STATE(inert)
            .NH_MESSAGE(Toggle)
            .NH_MESSAGE(Open)
            .NH_MESSAGE(Close);
    }
};
