// The pump's valve, the taps, the toilet's cycle and the old medicine.
#include <algorithm>
#include <cmath>

#include "core/runtime.h"
#include "devices_fixture.h"
#include "game/devices/medicine.h"
#include "game/devices/toilet.h"
#include "game/devices/water.h"

namespace nh::test {
namespace {

// An angle in degrees folded into -180..180.
float folded(float a) {
    // Adding 540 before the remainder and taking 180 off after it moves the seam to 180 degrees.
    // 350 becomes 890, then 170, then -10. Since fmod keeps the sign of its first argument, the
    // input must not be below -540; exactly 180 comes out as -180.
    a = std::fmod(a + 540.0f, 360.0f) - 180.0f;
    return a;
}

// A handle under its fitting, with the effect named `effect` beside it.
template <class T>
T* handle(DeviceWorld& w, const char* effectName, GameObject*& effect, const Vec3& at = {0, 1, 3}) {
    // The device comes first, because the lookup in the next line needs its stand: "Steam" gives
    // "SteamHandle" on "/SteamHandleStand". Two handles in one world need different effect names,
    // or the path would no longer tell their stands apart.
    GameObject* h = w.device(std::string(effectName) + "Handle", at);
    effect = w.light(effectName, w.w.runtime.findByPath("/" + std::string(effectName) + "HandleStand"));
    return h->addComponent<T>();
}

TEST(Valve, RefusesWithoutBothPowerObjectivesAsOftenAsPressed) {
    struct Case {
        const char* name;
        bool fuses, engine;
    };
    const Case cases[] = {
        {"nothing", false, false}, {"fuses only", true, false}, {"generator only", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceWorld w;
        GameObject* steam = nullptr;
        auto* v = handle<Valve>(w, "Steam", steam);
        w.open();
        // The flags are set straight on the player, so the valve is tested without a fuse box or a
        // generator.
        w.pc->fusesPlaced = c.fuses;
        w.pc->engineStarted = c.engine;
        for (int i = 0; i < 3; ++i) {
            // Long enough for the last refusal's sound to end, so the single "error" counted below
            // belongs to this press.
            w.run(1.2);
            w.press(v->gameObject());
            w.frame();
            EXPECT_EQ(w.shown(), "No electricity");
            EXPECT_EQ(w.playing("error"), 1);
        }
        EXPECT_FALSE(v->isOn);
        // The tag stays, unlike after a successful turn, so the valve can still be aimed at and
        // pressed again.
        EXPECT_TRUE(v->gameObject()->compareTag("Interact"));
        EXPECT_FALSE(Faucet::waterIsOn);
        EXPECT_FALSE(w.ticked(Pump));
        // Steam would follow half a second after a turn. Waiting two seconds shows that none was
        // merely on its way.
        w.run(2);
        EXPECT_FALSE(steam->activeSelf());
    }
}

TEST(Valve, WithThePowerBackTurnsOnceStartsThePumpAndSteams) {
    DeviceWorld w;
    GameObject* steam = nullptr;
    auto* v = handle<Valve>(w, "Steam", steam);
    w.open();
    EXPECT_FALSE(steam->activeSelf());
    w.pc->fusesPlaced = w.pc->engineStarted = true;
    // The forward direction in the world before the turn; its angle to the same direction
    // afterwards gives how far the valve has gone.
    const Vec3 before = v->transform().rotation() * Vec3(0, 0, 1);
    w.press(v->gameObject());
    EXPECT_TRUE(v->isOn);
    // True straight after the press, without a frame in between. The faucet test relies on this
    // when it presses valve and tap one after the other.
    EXPECT_TRUE(Faucet::waterIsOn);
    EXPECT_TRUE(w.ticked(Pump));
    EXPECT_TRUE(w.bluePool->activeSelf());
    EXPECT_FALSE(w.redPool->activeSelf());
    EXPECT_FALSE(v->gameObject()->compareTag("Interact")) << "the aim passes it by from now on";
    EXPECT_FALSE(v->getComponent<Interact>()->enabled());
    EXPECT_EQ(w.playing("error"), 0);
    // 0.4 s and then 0.6 s stand on either side of the half second after which the steam appears.
    w.run(0.4);
    EXPECT_FALSE(steam->activeSelf());
    w.run(0.2);
    EXPECT_TRUE(steam->activeSelf()) << "half a second into the turn";
    w.run(2);
    const Vec3 after = v->transform().rotation() * Vec3(0, 0, 1);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives no
    // number, hence the clamp.
    EXPECT_NEAR(std::acos(std::clamp(dot(before, after), -1.0f, 1.0f)) * math::Rad2Deg, 100, 3);
    EXPECT_TRUE(steam->activeSelf());
}

TEST(Faucet, ShowsWaterOnlyOnceThePumpWorks) {
    DeviceWorld w;
    Faucet::waterIsOn = true; // left over from another game: the valve's waking clears it
    GameObject* valveSteam = nullptr;
    auto* v = handle<Valve>(w, "Steam", valveSteam, {5, 1, 3});
    GameObject* water = nullptr;
    auto* tap = handle<Faucet>(w, "Water", water);
    w.open();
    EXPECT_FALSE(Faucet::waterIsOn);

    struct Step {
        const char* what;
        bool pump; // start the pump before this press
        bool on;   // the tap after the press
        bool waterAfterTurn;
    };
    // The tap turns whether or not there is water. Water shows if the pump works at the moment the
    // tap is turned on, so the third step starts the pump and then turns the tap without a frame
    // between them.
    const Step steps[] = {
        {"on before the pump: the handle turns, no water", false, true, false},
        {"off", false, false, false},
        {"on again, the pump started just before", true, true, true},
        {"off with the pump", false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.pump) {
            w.pc->fusesPlaced = w.pc->engineStarted = true;
            w.press(v->gameObject());
        }
        // The angle before the press. After 0.3 s the handle is still on its way and must already
        // differ from it.
        const float z = tap->transform().localEulerAngles().z;
        w.press(tap->gameObject());
        EXPECT_EQ(tap->isOn, s.on);
        w.run(0.3);
        EXPECT_NE(tap->transform().localEulerAngles().z, z) << "the handle turns";
        if (s.waterAfterTurn) {
            EXPECT_FALSE(water->activeSelf()) << "not before half a second";
        }
        w.run(2);
        // 2.3 s after the press the turn is over, so this is the settled state, also for the steps
        // that must stay dry.
        EXPECT_EQ(water->activeSelf(), s.waterAfterTurn);
    }
}

TEST(Faucet, OnWhenThePumpStartsStaysDryUntilTurnedAgain) {
    DeviceWorld w;
    GameObject* valveSteam = nullptr;
    auto* v = handle<Valve>(w, "Steam", valveSteam, {5, 1, 3});
    GameObject* water = nullptr;
    auto* tap = handle<Faucet>(w, "Water", water);
    w.open();
    // Turned on while the pump is still dead. The tap does not look again when the valve starts
    // the pump, so the water stays hidden to the end of the test.
    w.press(tap->gameObject());
    w.run(2.5);
    w.pc->fusesPlaced = w.pc->engineStarted = true;
    w.press(v->gameObject());
    w.run(2.5);
    EXPECT_FALSE(water->activeSelf());
}

TEST(Faucet, PlacedOnShowsWaterFromTheStartAndWorksWithoutItsEffect) {
    DeviceWorld w;
    GameObject* water = nullptr;
    auto* tap = handle<Faucet>(w, "Water", water);
    // Set before open(), so the tap wakes already on and shows its effect without a press.
    tap->isOn = true;
    // Nothing is placed beside this tap, so the press and the whole turn have to work with no
    // effect to show.
    auto* bare = w.device("BareTap", {3, 1, 3})->addComponent<Faucet>();
    w.open();
    EXPECT_TRUE(water->activeSelf());
    w.press(bare->gameObject());
    w.run(2.5);
    EXPECT_TRUE(bare->isOn);
}

// `part` is the piece that swings, and its angle is what the tests read. The lever, which is
// pressed and carries the Toilet, is its child.
struct ToiletRig {
    GameObject* lever = nullptr;
    GameObject* part = nullptr;
    Toilet* toilet = nullptr;
    Transform* cistern = nullptr;
    Transform* bowl = nullptr;
};

// Builds the toilet with its two bodies of water at their full height. Without `markers` they have
// no Top and Bottom, which leaves the toilet nothing to move them between.
ToiletRig toiletRig(DeviceWorld& w, bool markers = true) {
    ToiletRig r;
    GameObject* toilet = w.w.object("Toilet");
    toilet->transform().setPosition({0, 0, 3});
    auto water = [&](const char* name, float top, float bottom) {
        GameObject* o = w.w.object(name, toilet);
        o->transform().setLocalPosition({0, top, 0});
        if (markers) {
            w.w.object("Top", o);
            // The marker's place is relative to the water, so the cistern's is 0.6 - 1.0 = -0.4
            // and the bowl's 0.1 - 0.3 = -0.2. The toilet stands at height 0, so their world
            // heights are 0.6 and 0.1.
            w.w.object("Bottom", o)->transform().setLocalPosition({0, bottom - top, 0});
        }
        return &o->transform();
    };
    r.cistern = water("WaterCistern", 1.0f, 0.6f);
    r.bowl = water("WaterBowl", 0.3f, 0.1f);
    r.part = w.w.object("Flush", toilet);
    r.part->addComponent<AudioSource>()->playOnAwake = false;
    r.lever = w.w.object("Lever", r.part);
    r.lever->tag = "Interact";
    r.lever->addComponent<AudioSource>()->playOnAwake = false;
    r.lever->addComponent<Interact>()->type = Interact::Type::Button;
    r.toilet = r.lever->addComponent<Toilet>();
    // The two clips differ in name, and the name is what heard() reports: "flush" for an accepted
    // press, "dry" for a refused one.
    r.toilet->flushSound = AudioClip::tone("flush", 100, 1.0, 0.5f, 1000);
    r.toilet->noWaterSound = AudioClip::tone("dry", 100, 0.3, 0.5f, 1000);
    return r;
}

TEST(Toilet, FlushesDrainsAndRefillsSlowlyRefusingForFiveSeconds) {
    DeviceWorld w;
    ToiletRig t = toiletRig(w);
    w.open();
    EXPECT_EQ(w.heard([&] { DeviceWorld::press(t.lever); }), std::vector<std::string>{"flush"});
    w.run(0.5);
    // Folded because an angle below zero may be read as one near 360: 330 becomes -30, which
    // passes, while the plain 330 would not.
    EXPECT_LT(folded(t.part->transform().localEulerAngles().y), -20) << "the lever goes down";
    EXPECT_EQ(w.heard([&] { DeviceWorld::press(t.lever); }), std::vector<std::string>{"dry"})
        << "the second press is dry but still moves the lever";
    w.run(0.3);
    // About 0.8 s after the flush the cistern has come down from 1.0 to near its marker at 0.6,
    // and the bowl from 0.3 to near 0.1.
    EXPECT_LT(t.cistern->position().y, 0.71f) << "drained fast, to its bottom marker";
    EXPECT_LT(t.bowl->position().y, 0.16f);
    w.run(2.2);
    w.run(1.0); // 4 s after the flush: the water is down, still refused
    EXPECT_EQ(w.heard([&] { DeviceWorld::press(t.lever); }), std::vector<std::string>{"dry"});
    // About 5.5 s after the flush. The refused presses at 0.5 and 4 s have not started the five
    // seconds anew, or the next press would be dry as well.
    w.run(1.5);
    // Between the bottom at 0.6 and the top at 1.0: the water is on its way up and a new flush
    // does not have to wait for it.
    EXPECT_GT(t.cistern->position().y, 0.75f) << "refilling slowly";
    EXPECT_LT(t.cistern->position().y, 0.95f) << "not yet full";
    EXPECT_EQ(w.heard([&] { DeviceWorld::press(t.lever); }), std::vector<std::string>{"flush"})
        << "accepted again after five seconds";
    w.run(4);
    EXPECT_NEAR(folded(t.part->transform().localEulerAngles().y), 0, 1) << "back at rest";
}

TEST(Toilet, WithoutItsMarkersOnlyTheLeverMoves) {
    DeviceWorld w;
    ToiletRig t = toiletRig(w, false);
    w.open();
    DeviceWorld::press(t.lever);
    w.run(2);
    // Still at its starting height two seconds after the press, when a cistern with markers would
    // have been drained.
    EXPECT_FLOAT_EQ(t.cistern->localPosition().y, 1.0f);
}

TEST(Medicine, TheOldJarThroughTheLidTicksTheObjective) {
    struct Case {
        bool oldJar;
        bool ticked;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.oldJar);
        DeviceWorld w;
        GameObject* jar = w.device("Jar");
        jar->addComponent<TrashCanLid>()->isOldJar = c.oldJar;
        w.open();
        DeviceWorld::press(jar);
        // The jar disappears whichever it is; `isOldJar` decides whether the objective counts.
        EXPECT_FALSE(jar->activeSelf());
        EXPECT_EQ(w.get<bool>("JarRemoved"), c.ticked);
        EXPECT_EQ(w.ticked(Medicine), c.ticked);
        EXPECT_EQ(w.solved(), c.ticked ? 1 : 0);
    }
}

TEST(Medicine, TheOldJarDestroyedInPlayTicksTheObjective) {
    DeviceWorld w;
    GameObject* jar = w.w.object("OldJar");
    jar->addComponent<OldJarPill>();
    w.open();
    // Destroyed directly, without a press or a lid: the pill component has to report the loss by
    // itself, and the result is read a frame later.
    w.w.runtime.destroy(jar);
    w.frame();
    EXPECT_TRUE(w.get<bool>("JarRemoved"));
    EXPECT_TRUE(w.ticked(Medicine));
    EXPECT_EQ(w.solved(), 1);
}

TEST(Medicine, TheSceneGoingAwayIsNoThrowingAway) {
    DeviceWorld w;
    w.w.object("OldJar")->addComponent<OldJarPill>();
    w.open();
    int loaded = 0;
    // Stands in for a real scene. The counter goes up before it is compared, so the loader reports
    // success and the test can see that it ran once.
    w.w.runtime.setSceneLoader([&](Runtime&, int) { return ++loaded > 0; });
    // The player is gone first (lower in the list of roots or not), then the jar.
    EXPECT_TRUE(w.w.runtime.loadSceneNow(1));
    EXPECT_EQ(loaded, 1);
    // And the runtime's own end, with a player still around, calls nobody.
    auto other = std::make_unique<DeviceWorld>();
    other->w.object("OldJar")->addComponent<OldJarPill>();
    other->open();
    PlayerControl* pc = other->pc;
    (void)pc;
    other.reset(); // must not touch a destroyed player (sanitizer runs catch it)
}

TEST(Medicine, TheOldJarDestroyedWithThePlayerGoneCallsNobody) {
    DeviceWorld w;
    GameObject* jar = w.w.object("OldJar");
    jar->addComponent<OldJarPill>();
    w.open();
    // The player goes a frame before the jar, so when the jar is destroyed there is no player left
    // to tell.
    w.w.runtime.destroy(w.player);
    w.frame();
    w.w.runtime.destroy(jar);
    w.frame();
    // There is no state left to compare: getting here without a crash is the result.
    SUCCEED();
}

} // namespace
} // namespace nh::test
