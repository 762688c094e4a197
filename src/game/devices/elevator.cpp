/*
 * Runs a lift as timers and flags advanced in Elevator::Update. Buttons find their elevator by
 * walking up the hierarchy and send it ToggleDoor or ChangeFloor; ChangeFloor sets up a trip, and
 * Update then waits for the doors, moves the model, opens up on arrival and closes after an idle
 * spell. The car slides its own door, while landing doors are separate components told to open or
 * close by message. Each Start resolves children and markers by name, and a missing one leaves
 * that part still.
 */
#include "game/devices/elevator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/game_object.h"
#include "core/time.h"
#include "engine/audio/audio_source.h"
#include "game/player/functions.h"

using namespace nh;

namespace {
// Zero levels gives `t` itself; running out of parents gives null.
Transform* ancestor(Transform& t, int levels) {
    Transform* p = &t;
    for (int i = 0; i < levels && p; ++i) p = p->parent();
    return p;
}

// A name that is a floor index, or -1.
int floorNumber(const std::string& name) {
    // The whole name must be digits: "2" gives 2, while "2b", "-3" and an empty name give -1.
    int n = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size() || n < 0) return -1;
    return n;
}

// The marker `name` of `parent`, moved to `keeper` so that it stays where it is while `parent`
// moves.
Ref<Transform> marker(Transform* parent, const char* name, Transform* keeper) {
    Transform* m = parent ? parent->find(name) : nullptr;
    if (m && keeper) m->setParent(keeper);
    return Ref<Transform>(m);
}

void slide(Transform* t, Transform* to, float rate) {
    if (!t || !to) return;
    // Covers a share of the remaining distance, so the motion slows near its end: at rate 2, a 0.1
    // s frame covers 20% of what is left. The clamp stops a long frame from overshooting.
    const float f = std::clamp(rate * Time::deltaTime(), 0.0f, 1.0f);
    t->setPosition(t->position() + (to->position() - t->position()) * f);
}
} // namespace

// ---------------------------------------------------------------- landing doors

void ElevatorDoors::Start() {
    // The leaves slide but their parent object does not, so markers kept under it hold still.
    Transform* keeper = transform().parent();
    doorL = Ref<Transform>(transform().find("DoorL"));
    doorR = Ref<Transform>(transform().find("DoorR"));
    openedPositionL = marker(doorL.get(), "Open", keeper);
    closedPositionL = marker(doorL.get(), "Closed", keeper);
    openedPositionR = marker(doorR.get(), "Open", keeper);
    closedPositionR = marker(doorR.get(), "Closed", keeper);
}

void ElevatorDoors::Update() {
    // They open at an easy pace and shut more briskly.
    slide(doorL.get(), isOpen ? openedPositionL.get() : closedPositionL.get(), isOpen ? 2.0f : 5.0f);
    slide(doorR.get(), isOpen ? openedPositionR.get() : closedPositionR.get(), isOpen ? 2.0f : 5.0f);
}

void ElevatorDoors::Open() {
    // A repeated request returns here, so the sound is not played again.
    if (isOpen) return;
    isOpen = true;
    Functions::PlaySound(openSound, getComponent<AudioSource>(), 1, 0.1f);
}

void ElevatorDoors::Close() {
    if (!isOpen) return;
    isOpen = false;
    Functions::PlaySound(closeSound, getComponent<AudioSource>(), 1, 0.1f);
}

// ---------------------------------------------------------------- car

void Elevator::Start() {
    if (GameObject* p = GameObject::findWithTag("Player")) playerTransform = Ref<Transform>(&p->transform());
    model = Ref<Transform>(transform().find("Model"));
    door = Ref<Transform>(model ? model->find("Door") : nullptr);
    openedPosition = marker(door.get(), "Open", model.get());
    closedPosition = marker(door.get(), "Closed", model.get());
    isOpen = true;
    lastFloorOn = floorOn;
    travelTime = 1;
    // The first trip starts and ends at the same floor, so the car counts as arrived without
    // moving.
    if (validFloor(floorOn))
        from_ = floor[size_t(floorOn)]->position();
    else if (model)
        from_ = model->position();
}

void Elevator::sendToDoors(int floorIndex, const char* message) {
    if (!validFloor(floorIndex)) return;
    if (Transform* d = floor[size_t(floorIndex)]->find("Doors")) d->gameObject()->sendMessage(message);
}

void Elevator::ChangeFloor(int newFloor) {
    // Reset before the checks, so that even a request for the current floor restarts the wait
    // before the doors close.
    idleDelay = 0;
    if (newFloor == floorOn || !validFloor(newFloor)) return;
    sendToDoors(floorOn, "Close");
    // Between floors the new trip starts from where the car stands: it never jumps ahead to its
    // old target, which would drop or lift its rider through the car's floor in one frame.
    const float f = travelTime > 0 ? std::clamp(elapsedTime / travelTime, 0.0f, 1.0f) : 1.0f;
    // The car's place in fractional floors. Half way from 0 to 4 it is 2, so a new request for
    // floor 1 takes |1 - 2| * 5 = 5 s.
    const float at = float(lastFloorOn) + float(floorOn - lastFloorOn) * f;
    from_ = model ? model->position() : floor[size_t(floorOn)]->position();
    lastFloorOn = floorOn;
    floorOn = newFloor;
    elapsedTime = 0;
    // Holds the car for 2 s while the doors shut; doorDelay is spent only after arrival.
    delay = closingWait;
    doorDelay = openingWait;
    ready = false;
    isOpen = false;
    travelTime = std::fabs(float(newFloor) - at) * secondsPerFloor;
    // With isOpen also false this means "open on arrival"; a true `closed` would keep the doors
    // shut there.
    closed = false;
    if (auto* motor = getComponent<AudioSource>()) motor->Stop();
}

void Elevator::ToggleDoor(bool open) {
    isOpen = open;
    closed = !open;
    idleDelay = 0;
    sendToDoors(floorOn, open ? "Open" : "Close");
}

void Elevator::Update() {
    const float dt = Time::deltaTime();
    // Runs before the delay check, since the door has to move during the wait that holds the car.
    slide(door.get(), isOpen ? openedPosition.get() : closedPosition.get(), 2);
    if (delay > 0) {
        delay -= dt;
        return;
    }
    if (!model || !validFloor(floorOn)) return;
    auto* motor = getComponent<AudioSource>();
    if (elapsedTime < travelTime) {
        elapsedTime += dt;
        if (motor && !motor->isPlaying()) motor->Play();
    }
    // A trip can take no time: sent from 0 to 4 and called back to 0 before leaving, travelTime is
    // 0, and the guard avoids dividing by it.
    const float f = travelTime > 0 ? std::clamp(elapsedTime / travelTime, 0.0f, 1.0f) : 1.0f;
    const Vec3 to = floor[size_t(floorOn)]->position();
    model->setPosition(from_ + (to - from_) * f);
    // Only height is compared, and with the target floor, so passing a floor in between does not
    // make the car ready.
    ready = std::fabs(model->position().y - to.y) < 0.1f;
    if (!ready) return;
    if (motor && f >= 1 && motor->isPlaying()) motor->Stop();
    // Neither open nor deliberately closed: the car has just arrived, and its doors open once
    // doorDelay runs out.
    if (!isOpen && !closed) {
        if (doorDelay > 0) {
            doorDelay -= dt;
        } else {
            sendToDoors(floorOn, "Open");
            isOpen = true;
        }
        return;
    }
    // After 8 s the distance is checked each frame, so a player within reach holds the doors open
    // until they step away.
    if (idleDelay < idleClose) {
        idleDelay += dt;
        return;
    }
    // Whoever rides the car is measured from the car, wherever it stands in the shaft.
    if (playerTransform && glm::length(playerTransform->position() - model->position()) > passengerReach) {
        isOpen = false;
        closed = true;
        sendToDoors(floorOn, "Close");
    }
}

// ---------------------------------------------------------------- buttons

void ElevatorButton::Start() {
    // The depth in the hierarchy matters: a car button sits three levels below the elevator, a
    // call button four, with its landing two levels up and named by floor index.
    if (type == Type::Floor) {
        floor = floorNumber(gameObject()->name);
        Transform* e = ancestor(transform(), 3);
        elevator = Ref<Elevator>(e ? e->gameObject()->getComponent<Elevator>() : nullptr);
        return;
    }
    Transform* landing = ancestor(transform(), 2);
    floor = landing ? floorNumber(landing->gameObject()->name) : -1;
    Transform* d = landing ? landing->find("Doors") : nullptr;
    doors = Ref<ElevatorDoors>(d ? d->gameObject()->getComponent<ElevatorDoors>() : nullptr);
    Transform* e = ancestor(transform(), 4);
    elevator = Ref<Elevator>(e ? e->gameObject()->getComponent<Elevator>() : nullptr);
}

void ElevatorButton::PushButton() {
    if (!elevator || floor < 0) return;
    GameObject* car = elevator->gameObject();
    if (type == Type::Floor) {
        // Not while the car travels: the doors would open on the shaft wherever the car is.
        if (!elevator->ready) return;
        if (elevator->floorOn == floor)
            car->sendMessage("ToggleDoor", !elevator->isOpen);
        else
            car->sendMessage("ChangeFloor", floor);
        return;
    }
    // A call, unlike a car button, is accepted while the car travels and redirects it. If the car
    // already stands here, both sets of doors open instead.
    if (elevator->floorOn == floor && elevator->ready) {
        if (doors) doors->gameObject()->sendMessage("Open");
        car->sendMessage("ToggleDoor", true);
    }
    // After the branch above, the floor is the current one, so this only restarts the idle wait.
    car->sendMessage("ChangeFloor", floor);
}
