#pragma once
// The elevator: a car serving a list of floors, each landing with a pair of sliding doors and a
// call button, and the car's own door and floor buttons. The car's floor is tagged "Moving", so
// a player standing on it rides along.
#include <memory>
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"

class ElevatorDoors : public nh::Behaviour {
    NH_COMPONENT(ElevatorDoors);

public:
    std::shared_ptr<nh::AudioClip> openSound, closeSound;
    nh::Ref<nh::Transform> doorL, doorR;
    nh::Ref<nh::Transform> openedPositionL, openedPositionR, closedPositionL, closedPositionR;
    bool isOpen = false;

    void Start() override;
    void Update() override;
    void Open();
    void Close();

    static void Describe(nh::ComponentInfo<ElevatorDoors>& c) {
        c.NH_FIELD(openSound)
            .NH_FIELD(closeSound)
            .NH_STATE(doorL)
            .NH_STATE(doorR)
            .NH_STATE(openedPositionL)
            .NH_STATE(openedPositionR)
            .NH_STATE(closedPositionL)
            .NH_STATE(closedPositionR)
            .NH_STATE(isOpen)
            .NH_MESSAGE(Open)
            .NH_MESSAGE(Close);
    }
};

class Elevator : public nh::Behaviour {
    NH_COMPONENT(Elevator);

public:
    static constexpr float secondsPerFloor = 5;
    static constexpr float closingWait = 2;
    static constexpr float openingWait = 1;
    static constexpr float idleClose = 8;
    static constexpr float passengerReach = 3;

    float delay = 0;
    bool ready = false;
    bool isOpen = true;
    std::vector<nh::Ref<nh::Transform>> floor;
    int floorOn = 0;
    nh::Ref<nh::Transform> playerTransform;
    nh::Ref<nh::Transform> model;
    nh::Ref<nh::Transform> door;
    nh::Ref<nh::Transform> openedPosition, closedPosition;
    float doorDelay = 0;
    float idleDelay = 0;
    float elapsedTime = 0;
    float travelTime = 1;
    bool closed = false;
    int lastFloorOn = 0;

    void Start() override;
    void Update() override;
    void ChangeFloor(int newFloor);
    void ToggleDoor(bool open);

    bool validFloor(int i) const { return i >= 0 && size_t(i) < floor.size() && floor[size_t(i)]; }

private:
    // Where the current trip set out from: a floor, or wherever the car stood when a new request
    // met it between floors.
    nh::Vec3 from_{0};
    void sendToDoors(int floorIndex, const char* message);

public:
    static void Describe(nh::ComponentInfo<Elevator>& c) {
        c.NH_FIELD(delay)
            .NH_STATE(ready)
            .NH_STATE(isOpen)
            .NH_FIELD(floor)
            .NH_FIELD(floorOn)
            .NH_STATE(playerTransform)
            .NH_STATE(model)
            .NH_STATE(door)
            .NH_STATE(openedPosition)
            .NH_STATE(closedPosition)
            .NH_STATE(doorDelay)
            .NH_STATE(idleDelay)
            .NH_STATE(elapsedTime)
            .NH_STATE(travelTime)
            .NH_STATE(closed)
            .NH_STATE(lastFloorOn)
            .NH_MESSAGE(ChangeFloor)
            .NH_MESSAGE(ToggleDoor);
    }
};

class ElevatorButton : public nh::Behaviour {
    NH_COMPONENT(ElevatorButton);

public:
    NH_ENUM(Type, Call, Floor);

    Type type = Type::Call;
    int floor = -1;
    nh::Ref<Elevator> elevator;
    nh::Ref<ElevatorDoors> doors;

    void Start() override;
    void PushButton();

    static void Describe(nh::ComponentInfo<ElevatorButton>& c) {
        c.NH_FIELD(type).NH_STATE(floor).NH_STATE(elevator).NH_STATE(doors).NH_MESSAGE(PushButton);
    }
};
