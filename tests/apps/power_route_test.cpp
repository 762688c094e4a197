// The power and the water restored through the headless runner as a player does it: the
// committed route script walks, looks and presses its way round the house, and only the dump and
// the log say what came of it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "apps/game_app.h"
#include "run_folder.h"

namespace {

using nlohmann::json;

struct PowerRoute : nh::test::RunFolderTest {
    PowerRoute() : RunFolderTest("nh_power_route_") {}

    // Plays the route at difficulty 0 (no girls: the route is about the devices) and reads the
    // dump of its last frame.
    json play(double seconds) {
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "2",
                                         "--seed",
                                         "1",
                                         "--difficulty",
                                         "0",
                                         "--seconds",
                                         std::to_string(seconds),
                                         "--settings",
                                         path("settings.txt"),
                                         "--script",
                                         NH_SOURCE_DIR "/scenes/scripts/power_and_water.script",
                                         "--log",
                                         path("log.txt"),
                                         "--dump",
                                         path("end.json")};
        EXPECT_EQ(RunFolderTest::play(args), 0);
        return read("end.json");
    }
    std::string log() const { return text("log.txt"); }
    static json fields(const json& dump, const std::string& p, const std::string& type) {
        const json* o = object(dump, p);
        if (!o) return {};
        const json* c = component(*o, type);
        return c ? (*c)["fields"] : json();
    }
    static int heldNamed(const json& dump, const std::string& part) {
        int n = 0;
        const std::string inventory = "/Player/cameraPapa/Main Camera/Inventory/";
        for (auto& o : dump["objects"]) {
            const std::string p = o["path"];
            if (p.rfind(inventory, 0) == 0 && p.find('/', inventory.size()) == std::string::npos &&
                p.find(part) != std::string::npos)
                ++n;
        }
        return n;
    }
};

// The whole route, some seven minutes of play: the four fuses found round the house and put in
// the box, five jerrycans from the garage, the upper corridor, the basement's storage (past the
// hunter) and the garden poured into the generator, the pump's valve turned, and the old jar
// thrown away on the way. The urge to go is met five times and wins twice: each costs a life,
// and the route goes on from the front yard.
TEST_F(PowerRoute, ThePowerAndTheWaterComeBackAsAPlayerBringsThem) {
    const json end = play(421);
    const json player = fields(end, "/Player", "PlayerControl");
    ASSERT_FALSE(player.is_null());
    const std::string lines = log();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = lines.find(what); at != std::string::npos; at = lines.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Player went to the toilet"), 5u);
    EXPECT_EQ(count("Player died from holding it too long"), 2u);
    EXPECT_FALSE(player["dead"]);
    EXPECT_EQ(player["remainingLives"], 1) << "two of the three lives";
    EXPECT_EQ(end["scene"], 2) << "still the night";
    // The bell handed over the side door's key on the way in.
    EXPECT_EQ(heldNamed(end, "SideDoorKey"), 1);

    // The fuses.
    const json box = fields(end, "/Devices/Garage/FuseBox", "FuseController");
    ASSERT_FALSE(box.is_null());
    for (const char* slot : {"fuse1Bool", "fuse2Bool", "fuse3Bool", "fuse4Bool"})
        EXPECT_TRUE(box[slot]) << slot;
    for (const char* fuse : {"Fuse1", "Fuse2", "Fuse3", "Fuse4"})
        EXPECT_TRUE((*object(end, std::string("/Devices/Garage/FuseBox/") + fuse))["activeSelf"]) << fuse;
    EXPECT_TRUE(box["powerOn"]);
    EXPECT_EQ(heldNamed(end, "Fuse_Item"), 0);
    EXPECT_TRUE(player["fusesPlaced"]);

    // The generator.
    const json generator = fields(end, "/Devices/Garage/Generator", "ElecGenerator");
    ASSERT_FALSE(generator.is_null());
    EXPECT_EQ(generator["fillAmount"], 5);
    EXPECT_EQ(fields(end, "/Devices/Garage/Generator/Gauge/FillText", "Text")["text"], "50");
    EXPECT_NEAR(double(fields(end, "/Devices/Garage/Generator/Gauge/FillBar", "Image")["fillAmount"]), 1,
                1e-4);
    EXPECT_EQ(fields(end, "/Devices/Garage/Generator/StateLight", "MeshRenderer")["materials"][0],
              generator["greenButton"]);
    EXPECT_EQ(heldNamed(end, "Jerrycan"), 5);
    EXPECT_FALSE(player["playerHasJerryCan"]) << "all poured";
    EXPECT_TRUE(player["engineStarted"]);
    bool hum = false;
    for (auto& v : end["services"]["audio"]["voices"]) hum = hum || v["clip"] == "generatorHum";
    EXPECT_TRUE(hum) << "the engine runs";

    // The pump.
    const json valve = fields(end, "/Devices/Garden/Pump/Valve", "Valve");
    ASSERT_FALSE(valve.is_null());
    EXPECT_TRUE(valve["isOn"]);
    EXPECT_EQ((*object(end, "/Devices/Garden/Pump/Valve"))["tag"], "Untagged") << "used once";
    EXPECT_TRUE((*object(end, "/Devices/Garden/Pump/Steam"))["activeSelf"]);
    EXPECT_TRUE(player["didPlayerFixedWaterPump"]);
    EXPECT_TRUE((*object(end, "/PoolLooks/BluePool"))["activeSelf"]);

    // The old jar, pressed on the bathroom cabinet's shelf on the first visit, went in the bin.
    EXPECT_FALSE((*object(end, "/Devices/Bathroom/OldJar"))["activeSelf"]);
    EXPECT_TRUE(player["JarRemoved"]);

    // Four of the six marks, each ticked once; the bomb and the laxative are still to do.
    EXPECT_EQ(player["puzzlesSolved"], 3);
    for (const char* mark : {"electricaldone", "fusedone", "pumpdone", "medicinedone"})
        EXPECT_EQ(fields(end, std::string("/Canvas/Objectives/") + mark, "Image")["sprite"], player["tick"])
            << mark;
    for (const char* mark : {"bombdone", "laxativedone"})
        EXPECT_NE(fields(end, std::string("/Canvas/Objectives/") + mark, "Image")["sprite"], player["tick"])
            << mark;
}

} // namespace
