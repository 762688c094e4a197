// The power puzzle played through the headless runner as a player plays it: the committed route
// script walks, looks and presses its way round the house, and only the dump and the log say
// what came of it.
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
                                         NH_SOURCE_DIR "/tests/apps/routes/power_and_water.script",
                                         "--log",
                                         path("log.txt"),
                                         "--dump",
                                         path("end.json")};
        auto parsed = nh::app::parseOptions(args);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
        EXPECT_EQ(game.prepare(), 0);
        EXPECT_EQ(game.runHeadless(), 0);
        return read("end.json");
    }
    std::string log() const {
        std::ifstream in(dir / "log.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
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

// The route: in by the side door; a fuse from the kitchen's cupboard; the toilet; the jerrycan at
// the end of the upper corridor; the fuse in the kids' toy chest; the toilet; the garage (two
// fuses in, two jerrycans poured); the toilet; the fuse on the basement's workbench; the toilet;
// the fuse on the living room's bookshelf; the garage, where the box takes the last two.
TEST_F(PowerRoute, FourFusesFoundRoundTheHousePowerTheBoxAndTwoPoursGoInTheGenerator) {
    const json end = play(214);
    const json player = fields(end, "/Player", "PlayerControl");
    ASSERT_FALSE(player.is_null());
    EXPECT_FALSE(player["dead"]);
    EXPECT_EQ(log().find("\U0001F480"), std::string::npos) << "the urge never ran out";
    size_t flushes = 0;
    for (size_t at = log().find("Player went to the toilet"); at != std::string::npos;
         at = log().find("Player went to the toilet", at + 1))
        ++flushes;
    EXPECT_EQ(flushes, 4u);
    // The bell handed over the side door's key on the way in.
    EXPECT_EQ(heldNamed(end, "SideDoorKey"), 1);

    const json box = fields(end, "/Devices/Garage/FuseBox", "FuseController");
    ASSERT_FALSE(box.is_null());
    for (const char* slot : {"fuse1Bool", "fuse2Bool", "fuse3Bool", "fuse4Bool"})
        EXPECT_TRUE(box[slot]) << slot;
    for (const char* fuse : {"Fuse1", "Fuse2", "Fuse3", "Fuse4"})
        EXPECT_TRUE((*object(end, std::string("/Devices/Garage/FuseBox/") + fuse))["activeSelf"]) << fuse;
    EXPECT_TRUE(box["powerOn"]);
    EXPECT_EQ(heldNamed(end, "Fuse_Item"), 0);
    EXPECT_TRUE(player["fusesPlaced"]);
    EXPECT_EQ(player["puzzlesSolved"], 1);
    EXPECT_EQ(fields(end, "/Canvas/Objectives/fusedone", "Image")["sprite"], player["tick"]);
    EXPECT_NE(fields(end, "/Canvas/Objectives/electricaldone", "Image")["sprite"], player["tick"]);

    const json generator = fields(end, "/Devices/Garage/Generator", "ElecGenerator");
    ASSERT_FALSE(generator.is_null());
    EXPECT_EQ(generator["fillAmount"], 2);
    EXPECT_EQ(fields(end, "/Devices/Garage/Generator/Gauge/FillText", "Text")["text"], "20");
    EXPECT_NEAR(double(fields(end, "/Devices/Garage/Generator/Gauge/FillBar", "Image")["fillAmount"]), 0.4,
                1e-4);
    EXPECT_FALSE(player["playerHasJerryCan"]) << "both poured";
    EXPECT_FALSE(player["engineStarted"]);
}

} // namespace
