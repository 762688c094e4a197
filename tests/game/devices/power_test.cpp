// The power puzzle: fuses into the box, pours into the generator, the fuel barrel, the counter.
#include "core/log.h"
#include "devices_fixture.h"
#include "game/devices/power.h"
#include "support/log_recorder.h"

namespace nh::test {
namespace {

// A fuse box as the tests see it: slot i has its fuse object in fuses[i] and its lamp in
// lights[i], and `green` is the material a lamp is compared with to tell whether it is lit.
struct FuseBox {
    GameObject* box = nullptr;
    FuseController* fc = nullptr;
    std::vector<GameObject*> fuses, lights;
    std::shared_ptr<Material> green = std::make_shared<Material>();
};

// Sets the box up without opening the world. The caller calls open() afterwards, so the preset
// flags are in place before the controller starts and it has to show them itself.
FuseBox fuseBox(DeviceWorld& w, std::vector<bool> preset = {false, false, false, false}) {
    FuseBox b;
    b.box = w.device("FuseBox", {0, 1, 3}, "powerUp");
    b.fc = b.box->addComponent<FuseController>();
    // The controller has four numbered fields of each kind. Arrays of their addresses let the loop
    // fill them by index, so fuses[0] writes to fuseObject1.
    Ref<GameObject>* fuses[] = {&b.fc->fuseObject1, &b.fc->fuseObject2, &b.fc->fuseObject3,
                                &b.fc->fuseObject4};
    Ref<GameObject>* lights[] = {&b.fc->light1, &b.fc->light2, &b.fc->light3, &b.fc->light4};
    bool* flags[] = {&b.fc->fuse1Bool, &b.fc->fuse2Bool, &b.fc->fuse3Bool, &b.fc->fuse4Bool};
    for (int i = 0; i < 4; ++i) {
        b.fuses.push_back(w.w.object("Fuse" + std::to_string(i), b.box));
        // Hidden even for a preset slot, so a fuse seen after open() was put there by the
        // controller and not by this function.
        b.fuses.back()->setActive(false);
        b.lights.push_back(w.light("Light" + std::to_string(i), b.box));
        *fuses[i] = Ref<GameObject>(b.fuses.back());
        *lights[i] = Ref<GameObject>(b.lights.back());
        *flags[i] = preset[size_t(i)];
    }
    // The same shared material as in the returned struct, so the tests compare the lamps with the
    // very object the controller was given.
    b.fc->greenButton = b.green;
    return b;
}

std::vector<bool> slots(const FuseBox& b) {
    return {b.fc->fuse1Bool, b.fc->fuse2Bool, b.fc->fuse3Bool, b.fc->fuse4Bool};
}

TEST(FuseBox, FillsTheFirstEmptySlotsWithEveryFuseHeld) {
    struct Press {
        // `fuses` are handed to the player just before the press, and `left` is what they still
        // hold after it. With six fuses four fill the box and `left` is 0, so the surplus goes
        // too; once the box is powered, two more fuses stay at 2.
        int fuses;
        std::vector<bool> after;
        bool powered;
        int left;
    };
    struct Case {
        const char* name;
        std::vector<bool> preset;
        std::vector<Press> presses;
    };
    // Slots fill from the first empty one. With slot 2 preset, one fuse goes into slot 1, and the
    // next two pass over slot 2 into slots 3 and 4, which brings the power.
    const Case cases[] = {
        {"three, then one",
         {false, false, false, false},
         {{3, {true, true, true, false}, false, 0}, {1, {true, true, true, true}, true, 0}}},
        {"six at once are all used up",
         {false, false, false, false},
         {{6, {true, true, true, true}, true, 0}}},
        {"none does nothing", {false, false, false, false}, {{0, {false, false, false, false}, false, 0}}},
        {"a preset slot is skipped",
         {false, true, false, false},
         {{1, {true, true, false, false}, false, 0}, {2, {true, true, true, true}, true, 0}}},
        {"after powering no fuse is taken",
         {false, false, false, false},
         {{4, {true, true, true, true}, true, 0}, {2, {true, true, true, true}, true, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceWorld w;
        FuseBox b = fuseBox(w, c.preset);
        w.open();
        // Before the first press the box must already show its preset, fuse and lamp alike.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(b.fuses[i]->activeSelf(), c.preset[i]) << i;
            EXPECT_EQ(DeviceWorld::lit(b.lights[i], b.green), c.preset[i]) << i;
        }
        for (const Press& p : c.presses) {
            w.giveFuses(p.fuses);
            w.press(b.box);
            w.frame();
            EXPECT_EQ(slots(b), p.after);
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(b.fuses[i]->activeSelf(), p.after[i]) << i;
                EXPECT_EQ(DeviceWorld::lit(b.lights[i], b.green), p.after[i]) << i;
            }
            // The result is read in separate places: the controller, the player's flag, the list
            // of objectives and the box's sound. They have to change on the same press, the one
            // that fills the fourth slot.
            EXPECT_EQ(b.fc->powerOn, p.powered);
            EXPECT_EQ(w.get<bool>("fusesPlaced"), p.powered);
            EXPECT_EQ(w.ticked(Fuses), p.powered);
            EXPECT_EQ(w.fusesHeld(), p.left);
            EXPECT_EQ(b.box->getComponent<AudioSource>()->isPlaying(), p.powered);
        }
        // Checked after the last press, so the case that presses a powered box again would show a
        // second count here.
        EXPECT_EQ(w.solved(), b.fc->powerOn ? 1 : 0) << "the objective counts once";
    }
}

TEST(FuseBox, FourSlotsFilledInTheSceneArePoweredAtStart) {
    DeviceWorld w;
    FuseBox b = fuseBox(w, {true, true, true, true});
    w.open();
    // No press comes before this: opening the world with four flags set is enough to bring the
    // power.
    EXPECT_TRUE(b.fc->powerOn);
    EXPECT_TRUE(w.get<bool>("fusesPlaced"));
    EXPECT_TRUE(w.ticked(Fuses));
    w.giveFuses(1);
    w.press(b.box);
    // The box is already powered, so the press takes nothing and the objective stays at one.
    EXPECT_EQ(w.fusesHeld(), 1);
    EXPECT_EQ(w.solved(), 1);
}

TEST(Generator, ReadsOutEachPourAndStartsOnTheFifth) {
    struct Case {
        int pours;
        std::string text;
        float bar;
        bool started;
    };
    // The text shows ten for each pour and the bar a fifth: the third pour reads "30" and 0.6. The
    // sixth goes on to "60" and 1.2 and leaves the engine running without counting the objective
    // again.
    const Case cases[] = {{1, "10", 0.2f, false}, {2, "20", 0.4f, false}, {3, "30", 0.6f, false},
                          {4, "40", 0.8f, false}, {5, "50", 1.0f, true},  {6, "60", 1.2f, true}};
    DeviceWorld w;
    GameObject* gen = w.device("Generator", {0, 1, 3}, "engine");
    auto* g = gen->addComponent<ElecGenerator>();
    auto* text = w.w.object("FillText", gen)->addComponent<Text>();
    auto* bar = w.w.object("FillBar", gen)->addComponent<Image>();
    GameObject* light = w.light("StateLight", gen);
    g->fillText = Ref<Text>(text);
    g->fillImage = Ref<Image>(bar);
    g->stateLight = Ref<GameObject>(light);
    g->greenButton = std::make_shared<Material>();
    w.open();

    w.press(gen); // no jerrycan: nothing
    w.frame();
    EXPECT_EQ(g->fillAmount, 0);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(w.playing("oilDrip"), 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.pours);
        w.run(1.5); // the last pour's sound is over
        // Needed for each pour, because the one before took the can away.
        w.giveJerrycan();
        w.press(gen);
        w.frame();
        EXPECT_EQ(g->fillAmount, c.pours);
        EXPECT_EQ(text->text, c.text);
        EXPECT_NEAR(bar->fillAmount, c.bar, 1e-5);
        // Exactly one, which is why the pause above comes first: a drip still playing from the
        // last pour would be counted as well.
        EXPECT_EQ(w.playing("oilDrip"), 1);
        EXPECT_FALSE(w.get<bool>("playerHasJerryCan")) << "each pour takes the can";
        EXPECT_EQ(DeviceWorld::lit(light, g->greenButton), c.started);
        EXPECT_EQ(w.get<bool>("engineStarted"), c.started);
        EXPECT_EQ(w.ticked(Electricity), c.started);
        EXPECT_EQ(gen->getComponent<AudioSource>()->isPlaying(), c.started);
        EXPECT_EQ(w.solved(), c.started ? 1 : 0);
    }
}

TEST(FuelBarrel, FillsTheJerrycanTheyBring) {
    // Declared before the world, so it is destroyed after it and can record for the world's whole
    // life.
    LogRecorder log;
    DeviceWorld w;
    GameObject* barrel = w.device("FuelBarrel");
    barrel->addComponent<FuellBarrel>();
    w.open();
    w.press(barrel);
    EXPECT_FALSE(w.get<bool>("jerryCanFilled"));
    // The message shows that the press did reach the barrel, so the flag above stayed false
    // because there was no can and not because the press was lost.
    EXPECT_TRUE(log.contains("FuellBarrel PushButton"));
    w.giveJerrycan();
    w.press(barrel);
    EXPECT_TRUE(w.get<bool>("jerryCanFilled"));
}

TEST(FuseCounter, CountsUpAndDown) {
    DeviceWorld w;
    GameObject* o = w.w.object("FuseCounter");
    auto* counter = o->addComponent<InventoryController_Fuse>();
    auto* text = o->addComponent<Text>();
    counter->fuseUI = Ref<Text>(text);
    // Starts from two: one up gives the "3" below, then two down give "1". The text is checked
    // rather than the number, so the display has to follow the count.
    counter->inventoryFuses = 2;
    w.frame();
    counter->UpdateFuseUI();
    EXPECT_EQ(text->text, "3");
    counter->MinusFuseUI();
    counter->MinusFuseUI();
    EXPECT_EQ(text->text, "1");
}

} // namespace
} // namespace nh::test
