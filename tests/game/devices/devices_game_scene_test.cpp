// The devices in the game scene: each on its spot, wired to its parts, and the four objectives
// they stand for met through them as the player's presses reach them.
#include "engine/ui/fixed_joystick.h"
#include "game/devices/elevator.h"
#include "game/devices/medicine.h"
#include "game/devices/power.h"
#include "game/devices/signals.h"
#include "game/devices/toilet.h"
#include "game/devices/water.h"
#include "game/flow/toilet_counter.h"
#include "game/props/house_fixture.h"

namespace nh::test {
namespace {

// Helpers for finding devices by scene path and pressing them. A failed ASSERT inside press()
// leaves press() alone and not the test, so tests check the objects they depend on themselves.
class DevicesInTheHouse : public HouseScene {
protected:
    GameObject* at(const std::string& path) {
        // A missing path is recorded as a failure and null is returned, so callers assert on the
        // result before using it.
        GameObject* o = world.runtime.findByPath(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    PlayerControl* pc() { return player->getComponent<PlayerControl>(); }
    // The mark's sprite must be set as well as equal to the tick; otherwise an empty mark would
    // count as ticked if the tick sprite were missing too.
    bool ticked(const Ref<Image>& mark) { return mark && mark->sprite && mark->sprite == pc()->tick; }
    void press(GameObject* o) {
        ASSERT_TRUE(o);
        ASSERT_TRUE(o->compareTag("Interact")) << o->path();
        o->sendMessage("Toggle");
        // One frame passes after every press, so checks that follow see the state after that
        // update.
        world.step();
    }
};

// The order matters: the valve is tried before there is power and must not tick its mark, then the
// fuses and five pours start the generator, and the same valve works.
TEST_F(DevicesInTheHouse, PowerWaterAndMedicineTickTheirMarks) {
    GameObject* fuseBox = at("/Devices/Garage/FuseBox");
    GameObject* generator = at("/Devices/Garage/Generator");
    GameObject* valve = at("/Devices/Garden/Pump/Valve");
    GameObject* jar = at("/Devices/Bathroom/OldJar");
    ASSERT_TRUE(fuseBox && generator && valve && jar);
    EXPECT_FALSE(Faucet::waterIsOn);

    press(valve);
    EXPECT_FALSE(ticked(pc()->pumpdone)) << "no electricity yet";

    Transform* inventory = pc()->inventory.get();
    ASSERT_TRUE(inventory);
    // The fuses are recognised as children of the inventory named "Fuse_Item...", so plain empty
    // objects will do. Four are given, one for each holder in the box.
    for (int i = 0; i < 4; ++i) world.runtime.createObject("Fuse_Item" + std::to_string(i), inventory);
    press(fuseBox);
    EXPECT_TRUE(pc()->fusesPlaced);
    EXPECT_TRUE(ticked(pc()->fusedone));

    auto* gen = generator->getComponent<ElecGenerator>();
    const FieldInfo* can = pc()->type().field("playerHasJerryCan");
    ASSERT_TRUE(can);
    for (int pour = 1; pour <= 5; ++pour) {
        // The jerrycan flag is set anew before each pour, as if the player had fetched another
        // can. Five pours give a fill amount of 5, shown as "50", ten for each.
        can->set(pc(), Value(true));
        press(generator);
    }
    EXPECT_EQ(gen->fillAmount, 5);
    EXPECT_EQ(gen->fillText->text, "50");
    EXPECT_TRUE(pc()->engineStarted);
    EXPECT_TRUE(ticked(pc()->electricaldone));

    press(valve);
    EXPECT_TRUE(Faucet::waterIsOn);
    EXPECT_TRUE(ticked(pc()->pumpdone));

    press(jar);
    EXPECT_FALSE(jar->activeSelf());
    EXPECT_TRUE(pc()->JarRemoved);
    EXPECT_TRUE(ticked(pc()->medicinedone));
}

TEST_F(DevicesInTheHouse, EveryTapFindsItsWaterAndTheValveItsSteam) {
    for (const char* path : {"/Devices/Kitchen/KitchenTap/Handle", "/Devices/Bathroom/BathroomTap/Handle"}) {
        GameObject* h = at(path);
        ASSERT_TRUE(h);
        auto* f = h->getComponent<Faucet>();
        ASSERT_TRUE(f);
        // The water is a sibling of the handle, found by name under their shared parent, and
        // starts switched off.
        EXPECT_FALSE(h->transform().parent()->find("Water")->gameObject()->activeSelf());
    }
    auto* box = at("/Devices/Garage/FuseBox")->getComponent<FuseController>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->fuseObject4 && box->light4 && box->greenButton);
    EXPECT_FALSE(box->powerOn);
}

TEST_F(DevicesInTheHouse, TheRadioKeysItsMorseTheSetGlowsAndTheNoteLetsTheAntennaTurn) {
    GameObject* holder = at("/Devices/LivingRoom/RadioSet/Radio");
    ASSERT_TRUE(holder);
    auto* radio = holder->getComponent<Radio>();
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->stations, 4);
    EXPECT_TRUE(radio->speaker);
    auto* morse = at("/Devices/LivingRoom/RadioSet/Radio/Morse")->getComponent<Morse>();
    ASSERT_TRUE(morse && morse->morseObject);
    EXPECT_FALSE(Morse::TranslateMessage(morse->message).empty());
    // Switched on and tuned round to the Morse station, only it is heard.
    press(at("/Devices/LivingRoom/RadioSet/PowerDial"));
    EXPECT_TRUE(radio->isOn);
    // Stops as soon as station 2 is reached. With four stations, four presses are enough for a
    // full round and keep the loop finite if the dial does not turn.
    for (int i = 0; i < 4 && radio->stationOn != 2; ++i)
        press(at("/Devices/LivingRoom/RadioSet/StationDial"));
    ASSERT_EQ(radio->stationOn, 2);
    EXPECT_FLOAT_EQ(morse->morseObject->volume, 1);
    // Morse is keyed by enabling and disabling the source while its volume stays at 1, so the test
    // counts changes of the enabled flag over 120 frames.
    int changes = 0;
    bool was = morse->morseObject->enabled();
    for (int i = 0; i < 120; ++i) {
        world.step();
        changes += morse->morseObject->enabled() != was ? 1 : 0;
        was = morse->morseObject->enabled();
    }
    EXPECT_GT(changes, 6) << "keyed on and off";

    GameObject* screen = at("/Devices/LivingRoom/Television/Screen");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->activeSelf());
    press(at("/Devices/LivingRoom/Television/Panel/PowerButton"));
    EXPECT_TRUE(screen->activeSelf());
    for (int i = 0; i < 30; ++i) world.step();
    auto* tv = screen->getComponent<TVScreen>();
    EXPECT_EQ(tv->channels, 3);
    EXPECT_GT(tv->maxLength, 0.5f) << "nothing stands right in front of the glass";
    EXPECT_GT(screen->transform().localScale().y, 0);

    GameObject* control = at("/Devices/Roof/Antenna/AntennaControl");
    ASSERT_TRUE(control);
    auto* antenna = control->getComponent<Antenna>();
    EXPECT_TRUE(antenna->xAxis && antenna->yAxis);
    press(control);
    EXPECT_FALSE(antenna->actionDone) << "the coordinates are not known yet";
    press(at("/SatelliteNote"));
    EXPECT_TRUE(pc()->GetPlayerHasSatCoord());
    // Taken after the note has been read, so the rise of exactly one comes from the antenna. The
    // 200 frames leave it time to finish turning.
    const int solved = pc()->puzzlesSolved;
    press(control);
    EXPECT_TRUE(antenna->actionDone);
    for (int i = 0; i < 200; ++i) world.step();
    EXPECT_EQ(pc()->puzzlesSolved, solved + 1);
}

TEST_F(DevicesInTheHouse, TheElevatorOpensAtTheGroundFloorAndGoesUp) {
    GameObject* root = at("/House/Elevator");
    ASSERT_TRUE(root);
    auto* lift = root->getComponent<Elevator>();
    ASSERT_TRUE(lift && lift->model && lift->door && lift->floor.size() == 3);
    EXPECT_TRUE(lift->ready);
    auto* ground = at("/House/Elevator/Floors/1/Doors")->getComponent<ElevatorDoors>();
    ASSERT_TRUE(ground && ground->doorL && ground->openedPositionR);
    // The car already waits at the ground floor, so the call opens landing and car doors within
    // the single frame that press() steps.
    press(at("/House/Elevator/Floors/1/CallPanel/Call"));
    EXPECT_TRUE(ground->isOpen);
    EXPECT_TRUE(lift->isOpen);
    for (int i = 0; i < 120; ++i) world.step();

    // Sent up from inside (the ride itself is the elevator table's).
    press(at("/House/Elevator/Model/Panel/2"));
    EXPECT_FALSE(ground->isOpen);
    // 14 s at 60 frames a second, ample for closing the doors, riding one floor and opening again.
    for (int i = 0; i < 60 * 14; ++i) world.step();
    auto* upper = at("/House/Elevator/Floors/2/Doors")->getComponent<ElevatorDoors>();
    EXPECT_TRUE(upper->isOpen);
    EXPECT_NEAR(lift->model->position().y, lift->floor[2]->position().y, 1e-3f);
}

TEST_F(DevicesInTheHouse, TheToiletFlushesRefillsAndGivesTheUrgeItsTimeBack) {
    GameObject* lever = at("/Devices/Bathroom/Toilet/Handle/Lever");
    auto* counter = at("/Canvas/ToiletCounter")->getComponent<ToiletCounter>();
    ASSERT_TRUE(lever && counter && lever->getComponent<Toilet>());
    Transform* cistern = &at("/Devices/Bathroom/Toilet/WaterCistern")->transform();
    Transform* bowl = &at("/Devices/Bathroom/Toilet/WaterBowl")->transform();
    Transform* arm = &at("/Devices/Bathroom/Toilet/Handle/Lever/Arm")->transform();
    // Rest heights are read before the first flush, since every later check is measured against
    // them.
    const float full = cistern->position().y, bowlFull = bowl->position().y, armRest = arm->position().y;
    ASSERT_TRUE(counter->IsCounting());
    world.run(10);
    // Ten of the sixty seconds are used up, leaving about 50. After the flush the bound is 59.9
    // and not 60 because press() itself lets a frame go by.
    EXPECT_LT(counter->timeLeft(), 51);

    press(lever);
    EXPECT_GT(counter->timeLeft(), 59.9f) << "going to the toilet gives the full time back";
    float cisternLow = full, bowlLow = bowlFull, armLow = armRest;
    // The lever springs back and the water refills, so a single reading at the end could miss the
    // low points. The lowest height of each part is kept frame by frame.
    for (int frame = 0; frame < 60 * 2; ++frame) {
        world.step();
        cisternLow = std::min(cisternLow, cistern->position().y);
        bowlLow = std::min(bowlLow, bowl->position().y);
        armLow = std::min(armLow, arm->position().y);
    }
    EXPECT_LT(armLow, armRest - 0.03f) << "the lever goes down";
    EXPECT_LT(cisternLow, full - 0.25f) << "the cistern empties";
    EXPECT_LT(bowlLow, bowlFull - 0.1f);
    world.run(1);
    EXPECT_NEAR(arm->position().y, armRest, 0.01f) << "and the lever is back up";
    // Within five seconds of the flush a press only clicks: the water does not go down again.
    const float refilling = cistern->position().y;
    // About 3 s after the flush: two seconds of frames and one more second. A second flush would
    // pull the level below the height just read, while a mere click lets it go on rising.
    press(lever);
    world.run(1);
    EXPECT_GT(cistern->position().y, refilling);
    world.run(20);
    EXPECT_GT(cistern->position().y, full - 0.02f) << "refilled, slowly";
    EXPECT_GT(bowl->position().y, bowlFull - 0.01f);
}

// The player's own controls, in front of the basement's landing doors facing the shaft.
class RidingTheElevator : public DevicesInTheHouse {
protected:
    void SetUp() override {
        // Set before load(), which builds the scene with the player in it.
        playerControl = true;
        // The basement floor is at -3 and the feet rest 0.08 above a floor, the same gap the later
        // checks add to 3.2 upstairs.
        const Vec3 landing(-2.3f, -3 + 0.08f, 4.6f);
        load(&landing, 180);
        world.run(0.6); // the opening fade hands the controls back
        stick = named("/Canvas/MainControls/Joystick")->getComponent<FixedJoystick>();
        lift = named("/House/Elevator")->getComponent<Elevator>();
        ASSERT_TRUE(stick && lift && lift->model);
        carFloor = named("/House/Elevator/Model/CarFloor");
        ASSERT_TRUE(carFloor);
    }
    // Centring the stick and waiting 0.3 s lets the player settle, so positions read afterwards
    // are not taken in mid-step.
    void walk(float forward, double seconds) {
        stick->setAxes(0, forward);
        world.run(seconds);
        stick->setAxes(0, 0);
        world.run(0.3);
    }
    Vec3 feet() const { return player->transform().position(); }
    float carTop() const { return lift->model->position().y; }
    // The player hangs under the car's floor in the hierarchy while riding. Being at the right
    // height is not enough to count.
    bool riding() const { return player->transform().parent() == &carFloor->transform(); }

    FixedJoystick* stick = nullptr;
    Elevator* lift = nullptr;
    GameObject* carFloor = nullptr;
};

TEST_F(RidingTheElevator, ThePlayerRidesFromTheBasementToTheUpperFloorAndWalksOut) {
    press(at("/House/Elevator/Floors/0/CallPanel/Call"));
    // 9.5 s in all: 2 to close, 5 for the floor, 1 to open and 1.5 to spare. The car has to come
    // down from the ground floor first.
    world.run(2 + 5 + 1 + 1.5); // closing, one floor down, opening
    ASSERT_TRUE(at("/House/Elevator/Floors/0/Doors")->getComponent<ElevatorDoors>()->isOpen);
    ASSERT_NEAR(carTop(), -3, 1e-3f);

    walk(1, 1.2);
    EXPECT_LT(feet().z, 3.3f) << "inside the car";
    EXPECT_TRUE(riding()) << "standing on the car's floor, not on a slab level with it";

    press(at("/House/Elevator/Model/Panel/2"));
    // Closing, then two floors at five seconds each: the feet stay on the car's floor all the way,
    // neither sinking through it nor left below.
    float lowest = 1e9f, highest = -1e9f;
    // 13 s cover 2 s of closing and two floors at 5 s each, with one second over. The gap between
    // feet and car is sampled every frame, because a brief sink or lag would be gone by the end of
    // the ride.
    for (int frame = 0; frame < 60 * 13; ++frame) {
        world.step();
        lowest = std::min(lowest, feet().y - carTop());
        highest = std::max(highest, feet().y - carTop());
    }
    EXPECT_NEAR(carTop(), 3.2f, 1e-3f);
    // The feet normally rest about 0.08 above the car's floor, so the range from 0 to 0.15 allows
    // small jitter but neither sinking in nor floating.
    EXPECT_GT(lowest, 0.0f);
    EXPECT_LT(highest, 0.15f);
    EXPECT_TRUE(riding());
    EXPECT_NEAR(feet().y, 3.2f + 0.08f, 0.05f);

    world.run(1.5);
    ASSERT_TRUE(at("/House/Elevator/Floors/2/Doors")->getComponent<ElevatorDoors>()->isOpen);
    // The player still faces the shaft as on entering, so a negative stick walks out through the
    // doors. Leaving must also undo the parenting, or the player would be carried off by the next
    // ride.
    walk(-1, 1.5); // backwards, out into the upper corridor
    EXPECT_GT(feet().z, 4.2f);
    EXPECT_FALSE(riding());
    EXPECT_NEAR(feet().y, 3.2f + 0.08f, 0.05f) << "on the upper floor";
}

} // namespace
} // namespace nh::test
