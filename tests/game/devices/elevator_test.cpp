// The elevator's timeline: a call, the ride, the opening after arrival, the idle close; its
// buttons and landing doors, and the rider it carries.
#include <cmath>

#include "devices_fixture.h"
#include "game/devices/elevator.h"

namespace nh::test {
namespace {

// A shaft at x = 0, z = 10 with floors "0", "1", "2" at heights 0, 3 and 6, the elevator's own
// object in the pit under the shaft, the car standing at `start`.
struct ElevatorWorld : DeviceWorld {
    Elevator* elevator = nullptr;
    GameObject* car = nullptr;
    GameObject* carFloor = nullptr;
    GameObject* carDoor = nullptr;
    // Indexed by floor, like calls and buttons: the constructor's loops push floor 0 first, so
    // landings[2] and calls[2] are the doors and the call button at height 6.
    std::vector<ElevatorDoors*> landings;
    std::vector<GameObject*> calls, buttons;

    // Builds a door leaf with its two markers as children. "Open" is shifted by openX along x
    // while "Closed" stays at the leaf's own origin, so the pair built with -0.7 and 0.7 parts to
    // both sides.
    static GameObject* slider(DeviceWorld& d, const std::string& name, GameObject* parent, float openX) {
        GameObject* o = d.w.object(name, parent);
        d.w.object("Open", o)->transform().setLocalPosition(Vec3(openX, 0, 0));
        d.w.object("Closed", o);
        return o;
    }
    // Sets the button's type but not its floor, elevator or doors;
    // ButtonsFindTheirFloorsDoorsAndCar expects those to be filled in once the world is open. The
    // floor number is written in an object's name: the button's own in the panel, the floor
    // object's for a call.
    GameObject* pressable(const std::string& name, GameObject* parent, ElevatorButton::Type type) {
        GameObject* b = w.object(name, parent);
        b->tag = "Interact";
        b->addComponent<BoxCollider>()->size = Vec3(0.05f);
        b->addComponent<Interact>()->type = Interact::Type::Button;
        b->addComponent<ElevatorButton>()->type = type;
        return b;
    }

    explicit ElevatorWorld(int start = 0) {
        sounds->error.clip = AudioClip::tone("error", 100, 1.0, 0.5f, 1000);
        GameObject* root = w.object("Elevator");
        root->transform().setPosition(Vec3(0, -3, 10));
        root->addComponent<AudioSource>()->playOnAwake = false;
        GameObject* floors = w.object("Floors", root);
        car = w.object("Model", root);
        carFloor = w.object("CarFloor", car);
        carFloor->tag = "Moving";
        // With half of the collider's one unit of height, a centred box has its top at -0.45 + 0.5
        // = 0.05 above the car's origin, just below the 0.1 at which the rider test puts the
        // player.
        carFloor->transform().setLocalPosition(Vec3(0, -0.45f, 0));
        carFloor->addComponent<BoxCollider>()->size = Vec3(2, 1, 2);
        carDoor = slider(*this, "Door", car, 1);
        carDoor->transform().setLocalPosition(Vec3(0, 1, 1));
        GameObject* panel = w.object("Panel", car);
        for (int i = 0; i < 3; ++i)
            buttons.push_back(pressable(std::to_string(i), panel, ElevatorButton::Type::Floor));
        for (int i = 0; i < 3; ++i) {
            GameObject* f = w.object(std::to_string(i), floors);
            // A world position, because the parent hangs under a root at height -3: as local
            // heights 0, 3 and 6 would end up at -3, 0 and 3.
            f->transform().setPosition(Vec3(0, 3.0f * i, 10));
            GameObject* d = w.object("Doors", f);
            d->transform().setLocalPosition(Vec3(0, 0, 1.2f));
            auto* a = d->addComponent<AudioSource>();
            a->playOnAwake = false;
            auto* doors = d->addComponent<ElevatorDoors>();
            doors->openSound = AudioClip::tone("liftOpen", 100, 0.5, 0.5f, 1000);
            doors->closeSound = AudioClip::tone("liftClose", 100, 0.5, 0.5f, 1000);
            slider(*this, "DoorL", d, -0.7f);
            slider(*this, "DoorR", d, 0.7f);
            landings.push_back(doors);
            calls.push_back(pressable("Call", w.object("CallPanel", f), ElevatorButton::Type::Call));
        }
        elevator = root->addComponent<Elevator>();
        for (int i = 0; i < 3; ++i)
            elevator->floor.push_back(Ref<Transform>(floors->transform().find(std::to_string(i))));
        // Must be set before open(). The model is built at the root's height of -3, yet the tests
        // find the car at height 0 once the world is open, so the starting floor is applied while
        // opening.
        elevator->floorOn = start;
        place(Vec3(0, 0.1f, 0)); // well away from the car
        open();
    }
    float carY() const { return car->transform().position().y; }
    bool carDoorOpen() const { return elevator->isOpen; }
};

TEST(Elevator, ButtonsFindTheirFloorsDoorsAndCar) {
    ElevatorWorld w;
    for (int i = 0; i < 3; ++i) {
        auto* floorButton = w.buttons[size_t(i)]->getComponent<ElevatorButton>();
        auto* call = w.calls[size_t(i)]->getComponent<ElevatorButton>();
        EXPECT_EQ(floorButton->floor, i);
        EXPECT_EQ(floorButton->elevator.get(), w.elevator);
        EXPECT_EQ(call->floor, i);
        EXPECT_EQ(call->elevator.get(), w.elevator);
        EXPECT_EQ(call->doors.get(), w.landings[size_t(i)]);
        EXPECT_FALSE(w.landings[size_t(i)]->isOpen);
    }
    EXPECT_NEAR(w.carY(), 0, 1e-4f);
    EXPECT_TRUE(w.elevator->ready);
}

TEST(Elevator, ACallRidesFiveSecondsAFloorOpensASecondAfterArrivalAndClosesWhenIdle) {
    ElevatorWorld w;
    // Taken before the press, so the marks below count from the call itself. Waiting against this
    // fixed moment also keeps small overshoots from adding up over the marks.
    const double t0 = w.now();
    w.press(w.calls[2]);
    // floorOn names the destination from the moment of the call, not the floor the car is passing;
    // `ready` tells whether it has got there.
    EXPECT_EQ(w.elevator->floorOn, 2);
    EXPECT_FALSE(w.carDoorOpen()) << "the car door closes at once";
    struct Mark {
        double t;
        float y;    // the car's height
        bool ready; // at its floor
        bool open;  // the destination's landing doors
    };
    // Two seconds for the doors, five for each of two floors, one before opening and eight idle
    // give changes at 2, 12, 13 and 21 s. In between, the height is (t - 2) * 3 / 5: 1.5 at 4.5 s
    // and 5.4 at 11 s. The marks keep clear of the changes, so a frame more or less does not
    // matter.
    const Mark marks[] = {
        {1.9, 0.0f, false, false},  // the doors' two seconds
        {4.5, 1.5f, false, false},  // half a floor in
        {7.0, 3.0f, false, false},  // passing floor 1
        {11.0, 5.4f, false, false}, // nearly there
        {12.2, 6.0f, true, false},  // arrived, the doors wait their second
        {13.3, 6.0f, true, true},   // open
        {20.5, 6.0f, true, true},   // idle, still open
        {22.0, 6.0f, true, false},  // eight idle seconds: closed, the player is far off
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.t);
        w.until(t0, m.t);
        // At 0.6 units a second the car moves 0.01 in a sixtieth of a second, so the tolerance
        // allows for about five frames.
        EXPECT_NEAR(w.carY(), m.y, 0.05f);
        EXPECT_EQ(w.elevator->ready, m.ready);
        EXPECT_EQ(w.landings[2]->isOpen, m.open);
        EXPECT_EQ(w.carDoorOpen(), m.open);
        EXPECT_FALSE(w.landings[0]->isOpen);
    }
    EXPECT_TRUE(w.elevator->closed);
    EXPECT_EQ(w.playing("liftOpen"), 0) << "long since played";
}

TEST(Elevator, FloorButtonsToggleTheDoorsHereAndAreIgnoredWhileTheCarTravels) {
    ElevatorWorld w;
    // The car already stands at floor 0, so this button works the doors instead of sending the
    // car: the first press shuts them and the next one opens car and landing together.
    w.press(w.buttons[0]);
    EXPECT_FALSE(w.carDoorOpen()) << "the current floor's button closes open doors";
    EXPECT_TRUE(w.elevator->closed);
    w.press(w.buttons[0]);
    EXPECT_TRUE(w.carDoorOpen());
    EXPECT_TRUE(w.landings[0]->isOpen);
    EXPECT_NEAR(w.carY(), 0, 1e-4f) << "without moving";

    const double t0 = w.now();
    w.press(w.buttons[1]);
    EXPECT_FALSE(w.landings[0]->isOpen);
    w.until(t0, 4);
    // At 4 s the car is at (4 - 2) * 0.6 = 1.2, between the floors. The presses include the
    // destination's own button, which would open its landing if it were not ignored too.
    for (GameObject* b : w.buttons) w.press(b);
    EXPECT_EQ(w.elevator->floorOn, 1) << "ignored until the car is ready";
    EXPECT_FALSE(w.landings[1]->isOpen) << "no doors open on the empty shaft";
    EXPECT_FALSE(w.carDoorOpen());
    // One floor takes 2 + 5 + 1 = 8 s until the doors open. Being open at 8.2 s shows that the
    // presses at 4 s did not start the schedule over.
    w.until(t0, 8.2);
    EXPECT_TRUE(w.landings[1]->isOpen);
    EXPECT_NEAR(w.carY(), 3, 1e-4f);
}

TEST(Elevator, ACallHereOpensAStandingCarAndOnlyRestartsTheIdleCountOfAnArrivingOne) {
    ElevatorWorld w;
    w.press(w.buttons[0]); // close it
    w.run(1);
    // The car stands here shut, so the call opens both sets of doors without a ride and leaves the
    // idle count at zero.
    w.press(w.calls[0]);
    EXPECT_TRUE(w.landings[0]->isOpen);
    EXPECT_TRUE(w.carDoorOpen());
    EXPECT_FLOAT_EQ(w.elevator->idleDelay, 0);

    const double t0 = w.now();
    w.press(w.calls[1]);
    w.until(t0, 6.5); // 1.5 s in, not yet ready
    // The car reaches floor 1 at 2 + 5 = 7 s, so at 6.5 s it is at height 2.7 and the landing has
    // to stay shut. The doors still open on the first call's schedule, by 8.2 s.
    w.press(w.calls[1]);
    EXPECT_FALSE(w.landings[1]->isOpen);
    w.until(t0, 8.2);
    EXPECT_TRUE(w.landings[1]->isOpen);
}

TEST(Elevator, ARequestBetweenFloorsSetsOutFromWhereTheCarIs) {
    ElevatorWorld w;
    const double t0 = w.now();
    w.press(w.calls[1]);
    w.until(t0, 4.5); // half way to floor 1
    const float mid = w.carY();
    EXPECT_NEAR(mid, 1.5f, 0.05f);
    w.press(w.calls[2]);
    float last = w.carY(), biggest = 0;
    // Twelve seconds cover what is left: 4.5 units at 0.6 a second take 7.5 s, or 10.5 s with
    // another two for the doors and one before opening. The eight idle seconds cannot have run out
    // by then, so the landing is still open.
    for (int i = 0; i < 60 * 12; ++i) {
        w.frame();
        // The absolute difference also catches a jump downwards, such as a car put back at a floor
        // before it sets out again.
        biggest = std::max(biggest, std::fabs(w.carY() - last));
        last = w.carY();
    }
    // The steady step is 3 / 5 / 60 = 0.01 units a frame, with a tenth of that allowed for
    // rounding.
    EXPECT_LT(biggest, 3.0f / 5.0f / 60.0f + 1e-3f) << "a steady five seconds a floor, never a jump";
    EXPECT_NEAR(w.carY(), 6, 1e-4f);
    EXPECT_TRUE(w.landings[2]->isOpen);
    EXPECT_FALSE(w.landings[1]->isOpen);
}

TEST(Elevator, TheRiderGoesAlongAndTheOpenCarWaitsForThem) {
    ElevatorWorld w;
    // On the car's floor: inside the car, and up at floor 2 nine units from the elevator's own
    // object in the pit.
    w.place(Vec3(0, 0.1f, 10));
    w.frames(2);
    // Fatal on failure, since the rest of the test means nothing unless the player hangs on the
    // car's floor and is moved with it.
    ASSERT_EQ(w.player->transform().parent(), &w.carFloor->transform());
    const double t0 = w.now();
    w.press(w.buttons[2]);
    w.until(t0, 13.5);
    EXPECT_TRUE(w.landings[2]->isOpen);
    EXPECT_NEAR(w.player->transform().position().y, 6.1f, 0.1f) << "carried up with the car";
    // An empty car would have shut at about 21 s, as in the timeline test, so 40 s leaves the idle
    // close ample time to go wrong.
    w.until(t0, 40);
    EXPECT_TRUE(w.carDoorOpen()) << "the passenger stands within reach of the car";
    EXPECT_TRUE(w.landings[2]->isOpen);
}

TEST(ElevatorDoors, OpenAndCloseSoundOnlyOnAChange) {
    ElevatorWorld w;
    ElevatorDoors* d = w.landings[1];
    // The doors are driven by message alone, at a floor where the car is not standing. The second
    // message finds them already open and must add no sound to the list.
    const auto opened = w.heard([&] {
        d->gameObject()->sendMessage("Open");
        d->gameObject()->sendMessage("Open");
    });
    EXPECT_EQ(opened, std::vector<std::string>{"liftOpen"});
    w.run(3);
    // Three seconds are enough for the leaves to finish sliding. The shaft stands at x = 0, so a
    // world x equals the marker's offset and the right leaf can be compared with 0.7 directly.
    EXPECT_NEAR(d->doorL->position().x, d->openedPositionL->position().x, 0.01f);
    EXPECT_NEAR(d->doorR->position().x, 0.7f, 0.01f);
    const auto shut = w.heard([&] {
        d->gameObject()->sendMessage("Close");
        d->gameObject()->sendMessage("Close");
    });
    EXPECT_EQ(shut, std::vector<std::string>{"liftClose"});
    w.run(2);
    EXPECT_NEAR(d->doorL->position().x, 0, 0.01f);
}

} // namespace
} // namespace nh::test
