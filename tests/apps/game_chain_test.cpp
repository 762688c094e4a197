// Plays the house's locks and openables through the headless runner: a test rig stands the
// player in front of each thing and turns the look at it; the script then presses the real
// interaction button, walks into ajar doors and types the code the first run's dump showed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/game_app.h"
#include "core/describe.h"
#include "core/runtime.h"
#include "engine/render/camera.h"
#include "game/player/player_control.h"

namespace {

using nlohmann::json;
using namespace nh;

// Takes "dx,dz,floor,/path": stands the player on that floor at that offset from the object at /path
// and, for a moment, turns the look toward it, as a player lines up the crosshair.
struct ScriptedAim : Behaviour {
    Ref<GameObject> target;
    int framesLeft = 0;

    void aimAt(std::string spec) {
        float dx = 0, dz = 0, floor = 0;
        char path[256] = {0};
        if (std::sscanf(spec.c_str(), "%f,%f,%f,%255s", &dx, &dz, &floor, path) != 4) return;
        GameObject* player = GameObject::findWithTag("Player");
        target = Ref<GameObject>(Runtime::current().findByPath(path, true));
        if (!player || !target) return;
        const Vec3 t = target->transform().position();
        player->transform().setPosition(Vec3(t.x + dx, floor + 0.08f, t.z + dz));
        framesLeft = 20;
    }
    void Update() override {
        if (framesLeft <= 0 || !target) return;
        --framesLeft;
        GameObject* player = GameObject::findWithTag("Player");
        Camera* camera = Camera::main();
        if (!player || !camera) return;
        auto* control = player->getComponent<PlayerControl>();
        const Vec3 d = target->transform().position() - camera->transform().position();
        const float yaw = std::atan2(d.x, d.z) * math::Rad2Deg;
        const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * math::Rad2Deg;
        control->type().field("rotationX")->set(control, Value(double(yaw)));
        control->type().field("rotationY")->set(control, Value(double(pitch)));
    }
    static void Describe(ComponentInfo<ScriptedAim>& c) { c.message("aimAt", &ScriptedAim::aimAt); }
};

struct GameChainTest : ::testing::Test {
    void SetUp() override {
        registerComponent<ScriptedAim>("ScriptedAim");
        dir = std::filesystem::path(::testing::TempDir()) / ("nh_game_chain_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The game scene with the rig beside it.
        std::ifstream in(NH_SOURCE_DIR "/scenes/game.json");
        json scene = json::parse(in);
        scene["objects"].push_back({{"name", "TestRig"}, {"components", {{{"type", "ScriptedAim"}}}}});
        std::ofstream(dir / "game.json") << scene.dump(1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string path(const std::string& name) { return (dir / name).string(); }

    json play(const std::string& script, double seconds) {
        std::ofstream(dir / "chain.script") << script;
        std::vector<std::string> args = {"--headless",
                                         "--scene-file",
                                         path("game.json"),
                                         "--seed",
                                         "11",
                                         "--difficulty",
                                         "0",
                                         "--seconds",
                                         std::to_string(seconds),
                                         "--settings",
                                         path("settings.txt"),
                                         "--script",
                                         path("chain.script"),
                                         "--dump",
                                         path("end.json")};
        auto parsed = app::parseOptions(args);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
        EXPECT_EQ(game.prepare(), 0);
        EXPECT_EQ(game.runHeadless(), 0);
        std::ifstream in(dir / "end.json");
        return json::parse(in);
    }

    static const json* object(const json& dump, const std::string& p) {
        for (auto& o : dump["objects"])
            if (o["path"] == p) return &o;
        return nullptr;
    }
    static json field(const json& dump, const std::string& p, const std::string& component,
                      const std::string& name) {
        const json* o = object(dump, p);
        if (!o) return nullptr;
        for (auto& c : (*o)["components"])
            if (c["type"] == component) return c["fields"].value(name, json());
        return nullptr;
    }
    static bool held(const json& dump, const std::string& name) {
        return object(dump, "/Player/cameraPapa/Main Camera/Inventory/" + name) != nullptr;
    }

    std::filesystem::path dir;
};

// One step of the chain: stand somewhere, line up on the thing, press the button.
struct Script {
    std::ostringstream s;
    double t = 0.6; // past the opening fade
    // `spec`: "dx,dz,floor,/path", where to stand from the thing, on which floor, and the thing.
    void aim(const std::string& spec) {
        s << "at " << t << " send /TestRig aimAt \"" << spec << "\"\n";
        t += 0.4;
    }
    void press(const std::string& spec, double wait = 0.3) {
        aim(spec);
        s << "at " << t << " click /Canvas/MainControls/InteractionButton\n";
        t += wait;
    }
    void walk(double h, double v, double seconds) {
        s << "at " << t << " joystick " << h << " " << v << "\n";
        t += seconds;
        s << "at " << t << " joystick 0 0\n";
        t += 0.2;
    }
    void click(const std::string& p) {
        s << "at " << t << " click " << p << "\n";
        t += 0.1;
    }
    void wait(double seconds) { t += seconds; }
};

TEST_F(GameChainTest, ThePlayerOpensTheWayThroughTheHouse) {
    // The code is drawn at start-up; the same seed draws it again.
    const json first = play("at 0.2 dump \"" + path("code.json") + "\"\n", 0.3);
    const std::string code = field(first, "/Player", "PlayerControl", "doorCode");
    ASSERT_EQ(code.size(), 4u);
    EXPECT_EQ(field(first, "/House/GroundFloor/DoorCodeNote/DoorCodeSign", "WorldText", "text"), code);

    const std::string ground = "/Openables/GroundFloor", kitchen = "/Openables/Kitchen";
    const std::string drawer = kitchen + "/KitchenDrawerRunners/KitchenDrawer";
    const std::string cupboard = kitchen + "/WallCupboard";
    const std::string cabinet = "/Openables/Basement/ToolCabinet";
    const std::string upper = "/Openables/UpperFloor";
    const std::string stand = "/Openables/EastBedroom/NightstandEast";
    const std::string front = ground + "/FrontDoorHinge/FrontDoor";
    const std::string right = cupboard + "/CupboardRightHinge/CupboardRight";
    const std::string left = cupboard + "/CupboardLeftHinge/CupboardLeft";
    Script s;
    // Outside: the front door is locked; the bell on the kitchen's wall opens the garden door.
    s.press("-1.5,0,0," + front);
    s.press("1.4,0,0," + ground + "/DoorBell", 1.2);
    // The kitchen: the drawer with the padlock key, the cupboard whose left door waits for the
    // right one to be shut, a fuse; a jerrycan in the garage, a second one upstairs.
    s.press("0,-1.2,0," + drawer + "/Front", 2.5);
    s.press("0,-1.0,0," + drawer + "/PadlockKey");
    s.press("0,-1.5,0," + right, 1);
    s.press("0,-1.5,0," + left, 0.3);
    s.s << "at " << s.t << " dump \"" << path("cupboard.json") << "\"\n";
    s.press("0,-1.5,0," + right, 1.5);
    s.press("0,-1.5,0," + left, 2);
    s.press("0,-1.2,0,/Items/GroundFloor/Fuse_Item1");
    s.press("0,1.3,0,/Items/GroundFloor/Jerrycan1");
    s.press("-1.3,0,3.2,/Items/UpperFloor/Jerrycan4");
    // The door from the dining room into the kitchen: ajar on the press, pushed open walking in.
    s.press("-1.5,0,0," + ground + "/KitchenDoorHinge/KitchenDoor", 0.6);
    s.walk(0, 1, 0.4);
    // The keypad by the front door, the code from the note, then out through the front door.
    s.press("1.4,0,0," + ground + "/KeyPad");
    for (char d : code) s.click(std::string("/KeyPadCanvas/KeyPadPanel/Digit") + d);
    s.click("/KeyPadCanvas/KeyPadPanel/OK");
    s.wait(0.6);
    s.aim("1.6,0,0," + front);
    s.walk(0, 1, 0.3);
    // The basement: the padlock with its key, the cabinet and the crowbar; the bomb to the car.
    s.press("0,-1.3,-3," + cabinet + "/Padlock");
    s.press("0,-1.3,-3," + cabinet + "/Padlock", 2.2);
    s.press("0,-1.5,-3," + cabinet + "/ToolCabinetDoorHinge/ToolCabinetDoor", 2);
    s.press("0,-1.2,-3,/Items/Basement/Crowbar");
    s.press("0,1.2,-3,/Items/Basement/CarBomb");
    s.press("0,1.3,0,/Items/Garden/BombSpot");
    // The jar from the basement shelf to the bathroom cabinet.
    s.press("0,-1.2,-3,/Items/Basement/JarPills");
    s.press("1.2,0,3.2,/Items/GroundFloor/JarSpot");
    // Upstairs: the crowbar door, the bolted study, the toy chest, the teddy to the parents' bed.
    s.press("0,-1.5,3.2," + upper + "/EastBedroomDoorHinge/EastBedroomDoor");
    s.press("0,-1.5,3.2," + upper + "/EastBedroomDoorHinge/EastBedroomDoor");
    s.press("0,-1.5,3.2," + upper + "/WestBedroomDoorHinge/WestBedroomDoor");
    s.press("0,-1.2,3.2," + upper + "/BoltMount/Bolt", 1.5);
    s.press("0,-1.5,3.2," + upper + "/WestBedroomDoorHinge/WestBedroomDoor");
    s.press("0,1.3,3.2,/Openables/WestBedroom/ToyChest/ToyChestHinge/ToyChestLid", 2.5);
    s.press("0,0.9,3.2,/Items/UpperFloor/Fuse_Item4");
    s.press("1.0,0,3.2,/Items/UpperFloor/Teddy");
    s.press("1.5,-1.2,3.2,/Items/UpperFloor/TeddySpotBed");
    // The nightstand: the lower drawer wakes the doll; the top one holds the phone.
    s.press("0,1.2,3.2," + stand + "/LowDrawerRunners/LowDrawer/Front", 2.5);
    s.press("0,1.2,3.2," + stand + "/PhoneDrawerRunners/PhoneDrawer/Front", 2.5);
    s.s << "at " << s.t << " dump \"" << path("before_phone.json") << "\"\n";
    s.wait(0.1);
    s.press("0,0.9,3.2," + stand + "/PhoneDrawerRunners/PhoneDrawer/smartphone");
    const json end = play(s.s.str(), s.t + 0.5);
    std::ifstream cin(dir / "cupboard.json"), pin(dir / "before_phone.json");
    const json atCupboard = json::parse(cin), beforePhone = json::parse(pin);

    auto state = [&](const json& d, const std::string& p) { return field(d, p, "Interact", "state"); };
    constexpr int closed = 0, open = 1;
    EXPECT_EQ(field(end, "/Player", "PlayerControl", "doorCode"), code) << "the same seed, the same code";
    EXPECT_TRUE(held(end, "SideDoorKey")) << "the bell handed it over";
    EXPECT_EQ(state(end, ground + "/SideDoorHinge/SideDoor"), open);
    EXPECT_TRUE(held(end, "PadlockKey"));
    EXPECT_EQ(state(atCupboard, left), closed) << "the right door stood open";
    EXPECT_EQ(state(end, left), open);
    EXPECT_TRUE(held(end, "Fuse_Item1"));
    EXPECT_TRUE(held(end, "Jerrycan1"));
    EXPECT_FALSE(held(end, "Jerrycan4")) << "one jerrycan at a time";
    EXPECT_TRUE(object(end, "/Items/UpperFloor/Jerrycan4"));
    EXPECT_EQ(state(end, ground + "/KitchenDoorHinge/KitchenDoor"), open) << "pushed open";
    EXPECT_TRUE(held(end, "FrontDoorKey")) << "the keypad handed it over";
    EXPECT_EQ(state(end, front), open);
    EXPECT_FALSE((*object(end, "/KeyPadCanvas/KeyPadPanel"))["activeSelf"]);
    EXPECT_EQ(object(end, cabinet + "/Padlock"), nullptr) << "the padlock fell and went";
    EXPECT_TRUE(held(end, "Crowbar"));
    EXPECT_EQ(field(beforePhone, "/Player", "PlayerControl", "JarReplaced"), true);
    EXPECT_EQ(field(beforePhone, "/Player", "PlayerControl", "bombPlaced"), true);
    EXPECT_EQ(field(beforePhone, "/Player", "PlayerControl", "puzzlesSolved"), 2);
    EXPECT_EQ(state(end, upper + "/EastBedroomDoorHinge/EastBedroomDoor"), 2)
        << "unlocked with the crowbar, ajar";
    EXPECT_EQ(state(end, upper + "/WestBedroomDoorHinge/WestBedroomDoor"), 2) << "ajar once unbolted";
    EXPECT_EQ((*object(end, upper + "/BoltMount/Bolt"))["tag"], "Untagged");
    EXPECT_EQ(state(end, "/Openables/WestBedroom/ToyChest/ToyChestHinge/ToyChestLid"), open);
    EXPECT_TRUE(held(end, "Fuse_Item4"));
    EXPECT_TRUE((*object(end, "/Items/UpperFloor/TeddyCandle"))["activeSelf"]) << "the teddy put down";
    EXPECT_TRUE((*object(end, stand + "/LowDrawerRunners/LowDrawer/DollHead"))["activeSelf"]);
    EXPECT_TRUE(held(end, "smartphone"));
    EXPECT_EQ(field(end, "/Player", "PlayerControl", "UiCanvasInteractionOnGoing"), true)
        << "the ending holds";
}

} // namespace

namespace {

TEST_F(GameChainTest, TheKitchenDoorStandingOpenLeavesTheCounterFree) {
    // Swung wide open into the kitchen, the door must not stand in front of the counter: the
    // drawer holds the padlock key and the wall cupboard a fuse.
    const std::string door = "/Openables/GroundFloor/KitchenDoorHinge/KitchenDoor";
    const std::string drawer = "/Openables/Kitchen/KitchenDrawerRunners/KitchenDrawer";
    const std::string right = "/Openables/Kitchen/WallCupboard/CupboardRightHinge/CupboardRight";
    Script s;
    // In from the dining room: ajar on the press, pushed open walking through.
    s.press("-1.5,0,0," + door, 0.6);
    s.walk(0, 1, 0.8);
    s.wait(1.5);
    s.s << "at " << s.t << " dump \"" << path("door_open.json") << "\"\n";
    s.wait(0.1);
    s.press("0,-1.2,0," + drawer + "/Front", 2.5);
    s.press("0,-1.5,0," + right, 1);
    const json end = play(s.s.str(), s.t + 0.5);
    std::ifstream din(dir / "door_open.json");
    const json doorOpen = json::parse(din);
    constexpr int open = 1;
    EXPECT_EQ(field(doorOpen, door, "Interact", "state"), open);
    EXPECT_EQ(field(end, door, "Interact", "state"), open) << "left standing open";
    EXPECT_EQ(field(end, drawer, "Interact", "state"), open);
    EXPECT_EQ(field(end, right, "Interact", "state"), open);
}

} // namespace
