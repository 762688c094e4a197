// Items as the player handles them: the material sound of a press, taking by name with its
// message, carrying poses, drop spots and their markers, the inventory's queries, items that ride
// in a drawer, and items set up wrongly.
#include "game/audio/sound_manager.h"
#include "game/openables/openables_fixture.h"

namespace nh::test {
namespace {

using Sounds = std::vector<std::string>;
using Type = Item::Type;

// Call this before the first step in tests where a take may be refused. The named clip lets
// heard() report the refusal as "error".
SoundManager* soundManager(OpenablesWorld& w) {
    GameObject* o = w.w.object("SoundManager");
    o->addComponent<AudioSource>()->playOnAwake = false;
    auto* m = o->addComponent<SoundManager>();
    m->error.clip = namedSound("error");
    return m;
}

TEST(PlayerItems, TakingGoesByNameWithOneMessage) {
    struct Case {
        const char* name;
        std::string message;
        bool jerrycan;
    };
    // The mixed names fix the order of the checks: Jerrycan_key counts as a jerrycan and
    // Fuse_Item_key as a key, so jerrycan goes before key and key before fuse. The last three
    // names match nothing, yet those items are still taken, only without a message.
    const Case cases[] = {
        {"Jerrycan3", "You picked a jerrycan.", true},
        {"GarageKey", "You picked a Key.", false},
        {"keyRed", "You picked a Key.", false},
        {"KEY_Shed", "You picked a Key.", false},
        {"Fuse_Item2", "You picked a fuse.", false},
        {"Crowbar", "You picked a Crowbar.", false},
        {"Jerrycan_key", "You picked a jerrycan.", true},
        {"Fuse_Item_key", "You picked a Key.", false},
        {"jerrycan", "", false}, // the names are case-sensitive
        {"Fuse", "", false},
        {"Photo", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps an earlier jerrycan or message from affecting the next
        // result.
        OpenablesWorld w;
        GameObject* icon = w.w.object("JerryCanIcon");
        icon->setActive(false);
        w.pc->jerryCanIcon = Ref<GameObject>(icon);
        Item* item = w.item(c.name, Type::Take, {0, OpenablesWorld::eye, 1.5f}, Item::MaterialType::Metal);
        // Start-up work happens in the first steps, so the press has to wait for them.
        w.frames(2);
        // The list is compared in order and in full: the material sound comes first (Metal gives
        // mat3), then take, and nothing else.
        EXPECT_EQ(w.heard([&] { w.press(item->gameObject()); }), (Sounds{"mat3", "take"}));
        EXPECT_EQ(w.messageText(), c.message);
        EXPECT_TRUE(w.inInventory(item->gameObject()));
        EXPECT_TRUE(w.pc->HasItem(item->gameObject()));
        EXPECT_FALSE(item->gameObject()->activeSelf());
        // A taken item sits inactive at the inventory's origin, so its local position is zero
        // wherever it was picked up.
        EXPECT_EQ(item->transform().localPosition(), Vec3(0));
        EXPECT_EQ(w.get<bool>("playerHasJerryCan"), c.jerrycan);
        EXPECT_EQ(icon->activeSelf(), c.jerrycan);
        EXPECT_FALSE(w.get<Ref<Transform>>("target"));
    }
}

TEST(PlayerItems, SecondJerrycanStaysWithAnErrorSound) {
    OpenablesWorld w;
    soundManager(w);
    Item* first = w.item("Jerrycan1", Type::Take, {0, OpenablesWorld::eye, 1.5f});
    Item* second = w.item("Jerrycan2", Type::Take, {2, OpenablesWorld::eye, 1.5f});
    w.frames(2);
    w.press(first->gameObject());
    // The refused press still makes the material sound, and error comes where take would have
    // been.
    EXPECT_EQ(w.heard([&] { w.press(second->gameObject()); }), (Sounds{"mat0", "error"}));
    EXPECT_EQ(w.messageText(), "You already have a jerrycan.");
    EXPECT_FALSE(w.inInventory(second->gameObject()));
    EXPECT_TRUE(second->gameObject()->activeSelf());
    // Once the generator has used the first one up, the second can be taken.
    w.set<bool>("playerHasJerryCan", false);
    // The first jerrycan is still in the inventory here. Only the flag was cleared, which shows
    // that the flag, not a search of the inventory, decides the refusal.
    w.press(second->gameObject());
    EXPECT_TRUE(w.inInventory(second->gameObject()));
}

TEST(PlayerItems, OnlyATakingTellsTheItemOnceItIsInTheInventory) {
    struct Listener : Behaviour {
        NH_COMPONENT(Listener);

        PlayerControl* pc = nullptr;
        int taken = 0;
        // Filled in from inside the message, so it is true only if the item was already in the
        // inventory when the message arrived.
        bool heldWhenTold = false;
        void Taken() {
            ++taken;
            heldWhenTold = pc->HasItem(gameObject());
        }
        static void Describe(ComponentInfo<Listener>& c) { c.NH_MESSAGE(Taken); }
    };
    registerComponent<Listener>("ItemTakenListener");
    struct Case {
        const char* name;
        Type type;
        bool secondJerrycan; // one is held already
        int taken;
    };
    const Case cases[] = {
        {"Teddy", Type::Take, false, 1},     {"Teddy", Type::Carry, false, 0},
        {"Teddy", Type::Standard, false, 0}, {"Jerrycan2", Type::Take, true, 0},
        {"Jerrycan2", Type::Take, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(c.type)));
        OpenablesWorld w;
        soundManager(w);
        Item* item = w.item(c.name, c.type, {0, OpenablesWorld::eye, 1.5f});
        auto* listener = item->gameObject()->addComponent<Listener>();
        listener->pc = w.pc;
        w.frames(2);
        // Setting the flag directly stands for a jerrycan already held, without needing a second
        // item in the scene.
        w.set<bool>("playerHasJerryCan", c.secondJerrycan);
        w.press(item->gameObject());
        EXPECT_EQ(listener->taken, c.taken);
        // An item that was never told keeps false, so one comparison covers both the silent cases
        // and the order in the taken ones.
        EXPECT_EQ(listener->heldWhenTold, c.taken == 1);
    }
}

TEST(PlayerItems, TakingTheSmartphoneSchedulesTheEndingOnceUnlessPractising) {
    for (int difficulty : {0, 2}) {
        SCOPED_TRACE(difficulty);
        OpenablesWorld w(SceneOptions{.difficulty = difficulty});
        Item* phone = w.item("smartphone", Type::Take);
        w.frames(2);
        w.press(phone->gameObject());
        EXPECT_TRUE(w.inInventory(phone->gameObject()));
        // Difficulty 0 is practice: the phone is taken as usual but no ending is scheduled. At 2
        // the call is only pending, as the test does not wait for it.
        EXPECT_EQ(w.pc->isInvoking(&PlayerControl::endGame), difficulty != 0);
        EXPECT_EQ(w.w.runtime.pendingInvokeCount() > 0, difficulty != 0);
    }
}

TEST(PlayerItems, PressOnOtherKindsOnlySounds) {
    struct Replies : Behaviour {
        NH_COMPONENT(Replies);

        int resets = 0, equips = 0;
        void Reset() { ++resets; }
        void ToggleEquip(bool) { ++equips; }
        static void Describe(ComponentInfo<Replies>& c) { c.NH_MESSAGE(Reset).NH_MESSAGE(ToggleEquip); }
    };
    registerComponent<Replies>("ItemReplies");
    for (Type type : {Type::Standard, Type::Book, Type::Equip}) {
        SCOPED_TRACE(int(type));
        OpenablesWorld w;
        Item* item = w.item("Vase", type, {0, OpenablesWorld::eye, 1.5f}, Item::MaterialType::Ceramic);
        auto* replies = item->gameObject()->addComponent<Replies>();
        w.frames(2);
        const Vec3 at = item->transform().position();
        EXPECT_EQ(w.heard([&] { w.press(item->gameObject()); }), Sounds{"mat1"});
        EXPECT_EQ(item->transform().position(), at);
        EXPECT_FALSE(w.get<Ref<Transform>>("carried"));
        // Sent home, a book closes and an equipable item is told so.
        item->Drop();
        // The counters run from before the press, so a Reset sent by the press as well would bring
        // a book to 2 and fail here.
        EXPECT_EQ(replies->resets, type == Type::Book ? 1 : 0);
        EXPECT_EQ(replies->equips, type == Type::Equip ? 1 : 0);
    }
}

TEST(PlayerItems, CarriedItemsHaveTheirPoseAndShowTheirSpots) {
    struct Case {
        const char* name;
        Vec3 position, euler;
    };
    // Teddy's z of -0.8 is the negated viewDistance set below, while the jar and the bomb have
    // poses that do not follow it.
    const Case cases[] = {
        {"JarPills", {0.1f, 1, 0.25f}, {-90, 0, 0}},
        {"CarBomb", {0.1f, 1.25f, 0.21f}, {-10, 0, -10}},
        {"Teddy", {-0.3f, 1, -0.8f}, {-10, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenablesWorld w;
        Item* item = w.item(c.name, Type::Carry);
        item->viewDistance = 0.8f;
        GameObject* spot = w.spot("Spot", item, {3, OpenablesWorld::eye, 4});
        w.frames(2);
        EXPECT_FALSE(spot->activeSelf()) << "hidden until carried";
        w.press(item->gameObject());
        EXPECT_EQ(w.get<Ref<Transform>>("carried").get(), &item->transform());
        EXPECT_EQ(item->transform().parent(), &w.player->transform());
        EXPECT_NEAR(glm::distance(item->transform().localPosition(), c.position), 0, 1e-5f);
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // above 0.99999 allows about half a degree of difference.
        EXPECT_GT(std::fabs(glm::dot(item->transform().localRotation(), math::euler(c.euler))), 0.99999f);
        EXPECT_FALSE(item->gameObject()->getComponent<BoxCollider>()->enabled());
        EXPECT_TRUE(spot->activeSelf());
        EXPECT_FALSE(w.pc->HasItem(item->gameObject())) << "carried is not held";
        EXPECT_EQ(w.get<Ref<GameObject>>("saveBombObject").get(),
                  std::string(c.name) == "CarBomb" ? item->gameObject() : nullptr);
    }
}

TEST(PlayerItems, PlacingOnASpotSolvesTheJarAndTheBomb) {
    struct Case {
        const char* name;
        bool jar, bomb, colliderBack;
    };
    // The jar and the bomb each solve a puzzle and keep their collider off after placing; Teddy
    // solves nothing and gets its collider back.
    const Case cases[] = {
        {"JarPills", true, false, false},
        {"CarBomb", false, true, false},
        {"Teddy", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenablesWorld w;
        auto tick = std::make_shared<Sprite>();
        w.pc->tick = tick;
        auto* laxative = w.w.object("laxativedone")->addComponent<Image>();
        auto* bomb = w.w.object("bombdone")->addComponent<Image>();
        w.pc->laxativedone = Ref<Image>(laxative);
        w.pc->bombdone = Ref<Image>(bomb);
        Item* item = w.item(c.name, Type::Carry, {0, OpenablesWorld::eye, 1.5f}, Item::MaterialType::Glass);
        GameObject* marker = w.w.object("Marker");
        GameObject* spot = w.spot("Spot", item, {3, OpenablesWorld::eye, 4}, marker);
        // The turned spot and the layer of 1 differ from the defaults, so the later checks can
        // tell a copied rotation and a reset layer from values that were never touched.
        spot->transform().setEulerAngles({0, 30, 0});
        item->gameObject()->layer = 1;
        w.frames(2);
        EXPECT_FALSE(marker->activeSelf()) << "the spot's marker starts hidden";
        w.press(item->gameObject());
        EXPECT_EQ(w.heard([&] { w.press(spot); }), Sounds{"mat2"});
        EXPECT_FALSE(w.get<Ref<Transform>>("carried"));
        EXPECT_EQ(item->transform().parent(), nullptr);
        EXPECT_NEAR(glm::distance(item->transform().position(), spot->transform().position()), 0, 1e-5f);
        EXPECT_GT(std::fabs(glm::dot(item->transform().rotation(), spot->transform().rotation())), 0.99999f);
        EXPECT_EQ(item->gameObject()->layer, 0);
        EXPECT_FALSE(spot->activeSelf());
        EXPECT_TRUE(marker->activeSelf());
        EXPECT_EQ(item->gameObject()->getComponent<BoxCollider>()->enabled(), c.colliderBack);
        EXPECT_EQ(w.get<bool>("JarReplaced"), c.jar);
        EXPECT_EQ(w.get<bool>("bombPlaced"), c.bomb);
        // Each world places one item, so the count is 1 for the jar or the bomb and 0 for Teddy.
        EXPECT_EQ(w.get<int>("puzzlesSolved"), c.jar || c.bomb ? 1 : 0);
        EXPECT_EQ(laxative->sprite == tick, c.jar);
        EXPECT_EQ(bomb->sprite == tick, c.bomb);
        // An ordinary item can be carried again; the jar and the bomb are out of reach.
        w.aimAt(item->gameObject());
        // The interaction button shows whether aiming finds the item, which needs its collider
        // enabled.
        EXPECT_EQ(w.button->activeSelf(), c.colliderBack);
        // Its home is where it lay at the start.
        item->Drop();
        EXPECT_NEAR(glm::distance(item->transform().position(), Vec3(0, OpenablesWorld::eye, 1.5f)), 0,
                    1e-5f);
    }
}

TEST(PlayerItems, OnlyTheCarriedItemsSpotsTakeIt) {
    OpenablesWorld w;
    Item* jar = w.item("JarPills", Type::Carry, {0, OpenablesWorld::eye, 1.5f});
    Item* bomb = w.item("CarBomb", Type::Carry, {2, OpenablesWorld::eye, 1.5f});
    GameObject* jarSpot = w.spot("JarSpot", jar, {4, OpenablesWorld::eye, 4});
    GameObject* bombSpot = w.spot("BombSpot", bomb, {6, OpenablesWorld::eye, 4});
    w.frames(2);
    w.press(jar->gameObject());
    EXPECT_TRUE(jarSpot->activeSelf());
    EXPECT_FALSE(bombSpot->activeSelf());
}

// HasFuse is not a plain query: each true answer removes a fuse from the inventory, so calling it
// twice costs two.
TEST(PlayerItems, HasFuseUsesUpOneFuseAtATime) {
    OpenablesWorld w;
    EXPECT_FALSE(w.pc->HasFuse()) << "empty inventory";
    EXPECT_FALSE(w.pc->HasItem(nullptr));
    GameObject* key = w.w.object("Key", w.inventory);
    GameObject* a = w.w.object("Fuse_Item1", w.inventory);
    GameObject* b = w.w.object("Fuse_Item2", w.inventory);
    // These references turn false once their object is destroyed, so the test can ask about a fuse
    // without touching a dead pointer.
    Ref<GameObject> aliveA(a), aliveB(b);
    w.frames(1);
    EXPECT_TRUE(w.pc->HasFuse());
    EXPECT_FALSE(w.pc->HasItem(a)) << "the first one goes at once";
    EXPECT_TRUE(w.pc->HasItem(b));
    w.frames(1);
    EXPECT_FALSE(aliveA);
    EXPECT_TRUE(aliveB);
    // This uses up the second fuse, and the next call follows without a step between. A fuse
    // waiting to be destroyed must therefore already be out of the count.
    EXPECT_TRUE(w.pc->HasFuse());
    EXPECT_FALSE(w.pc->HasFuse());
    EXPECT_TRUE(w.pc->HasItem(key));
}

TEST(PlayerItems, ItemInADrawerRidesWithItUntilTaken) {
    OpenablesWorld w;
    Door drawer = w.drawer("Drawer", {0, 1.9f, 3});
    Item* key = w.item("DrawerKey", Type::Take, {0, 2.05f, 3});
    // Set before the first step, because start-up is when the item becomes a child of the drawer.
    key->inside = Ref<Transform>(&drawer.door->transform());
    w.frames(2);
    EXPECT_EQ(key->transform().parent(), &drawer.door->transform());
    const Vec3 start = key->transform().position();
    drawer.interact->Toggle();
    w.run(4);
    // The open drawer has slid 0.5 along +z, and the key's world position moved by the same
    // amount.
    EXPECT_NEAR(key->transform().position().z, start.z + 0.5f, 1e-3f);
    w.press(key->gameObject());
    EXPECT_TRUE(w.inInventory(key->gameObject()));
    EXPECT_FALSE(key->inside);
    drawer.interact->Toggle();
    w.run(3);
    EXPECT_TRUE(w.inInventory(key->gameObject()));
    // Closing the drawer would shift the key if it were still attached; a local position of zero
    // shows that taking it cut the link.
    EXPECT_EQ(key->transform().localPosition(), Vec3(0));
}

TEST(PlayerItems, ItemWithAnEmptyHintWarnsAndStaysInert) {
    // Created before the world so that it also catches warnings logged during start-up.
    LogRecorder log;
    OpenablesWorld w;
    Item* item = w.item("JarPills", Type::Carry);
    item->hints.push_back(Ref<GameObject>());
    Item* other = w.item("Crowbar", Type::Take, {2, OpenablesWorld::eye, 1.5f});
    w.frames(2);
    // Exactly one warning after two steps: the faulty item reports once, not on every frame.
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("Item /JarPills"));
    w.press(item->gameObject());
    EXPECT_FALSE(w.get<Ref<Transform>>("carried"));
    w.press(other->gameObject());
    EXPECT_TRUE(w.inInventory(other->gameObject())) << "the rest works";
}

TEST(PlayerItems, CarryResetPutsAFreshCopyBack) {
    OpenablesWorld w;
    GameObject* original = w.w.runtime.createTemplate("Teddy");
    original->transform().setPosition({4, 1, 4});
    original->tag = "Item";
    original->addComponent<Item>()->type = Type::Carry;
    // The placed object starts at (1, 0.5, 1) and the template at (4, 1, 4), so the final position
    // shows which of them the fresh copy follows.
    GameObject* placed = w.w.runtime.instantiate(original, Vec3(1, 0.5f, 1), Quat(1, 0, 0, 0));
    placed->addComponent<CarryReset>()->originalPrefab = Ref<GameObject>(original);
    Ref<GameObject> alive(placed);
    w.frames(2);
    placed->sendMessage("reset");
    w.frames(1);
    EXPECT_FALSE(alive);
    GameObject* copy = nullptr;
    // The placed object is gone by now, so its pointer is only compared here, never followed.
    for (GameObject* r : w.w.runtime.roots())
        if (r != placed && r->getComponent<Item>()) copy = r;
    ASSERT_TRUE(copy);
    EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(4, 1, 4)), 0, 1e-5f);
    // Items are recognised by name, so a suffix added to the copy could change how it is handled.
    EXPECT_EQ(copy->name, "Teddy") << "known by its exact name";
}

} // namespace
} // namespace nh::test
