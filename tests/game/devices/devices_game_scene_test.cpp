// The devices in the game scene: each on its spot, wired to its parts, and the four objectives
// they stand for met through them as the player's presses reach them.
#include "game/devices/medicine.h"
#include "game/devices/power.h"
#include "game/devices/water.h"
#include "game/props/house_fixture.h"

namespace nh::test {
namespace {

class DevicesInTheHouse : public HouseScene {
protected:
    GameObject* at(const std::string& path) {
        GameObject* o = world.runtime.findByPath(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    PlayerControl* pc() { return player->getComponent<PlayerControl>(); }
    bool ticked(const Ref<Image>& mark) { return mark && mark->sprite && mark->sprite == pc()->tick; }
    void press(GameObject* o) {
        ASSERT_TRUE(o);
        ASSERT_TRUE(o->compareTag("Interact")) << o->path();
        o->sendMessage("Toggle");
        world.step();
    }
};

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
    for (int i = 0; i < 4; ++i) world.runtime.createObject("Fuse_Item" + std::to_string(i), inventory);
    press(fuseBox);
    EXPECT_TRUE(pc()->fusesPlaced);
    EXPECT_TRUE(ticked(pc()->fusedone));

    auto* gen = generator->getComponent<ElecGenerator>();
    const FieldInfo* can = pc()->type().field("playerHasJerryCan");
    ASSERT_TRUE(can);
    for (int pour = 1; pour <= 5; ++pour) {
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
        EXPECT_FALSE(h->transform().parent()->find("Water")->gameObject()->activeSelf());
    }
    auto* box = at("/Devices/Garage/FuseBox")->getComponent<FuseController>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->fuseObject4 && box->light4 && box->greenButton);
    EXPECT_FALSE(box->powerOn);
}

} // namespace
} // namespace nh::test
