// The game scene's items, drop spots, locks and keypad as the code relies on them: exact names,
// enough jerrycans and fuses, spots hidden and listed once, padlocks in front of what they hold,
// and a keypad panel the player can always leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "content/registry.h"
#include "content/scene_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_call.h"
#include "game/openables/door_bell.h"
#include "game/openables/interact.h"
#include "game/openables/key_pad.h"
#include "game/openables/key_pad_interact.h"
#include "game/openables/lock.h"
#include "game/player/hint.h"
#include "game/player/item.h"
#include "game/player/player_control.h"
#include "support/log_recorder.h"
#include "support/world.h"

namespace nh::test {
namespace {

// Loads the real game scene with its templates, brings it to life and checks its data against what
// the code expects. The fixture does the loading anew for each test, and the tests then gather
// components by type, inactive objects included, and follow their references from one to another.
// Several rules rest on exact object names, so a rename in the scene can break the game without
// any compile error. Minimum counts guard against loops that would pass because they found nothing
// to check.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

class HouseOpenables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::registerAllComponents(); }
    void SetUp() override {
        world.runtime.addService(std::make_unique<PhysicsService>());
        const std::string scenes = std::string(NH_SOURCE_DIR) + "/scenes";
        content::SceneLoader loader(world.runtime, scenes + "/templates");
        content::LoadErrors errors;
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // half-loaded scene.
        ASSERT_TRUE(loader.loadFile(scenes + "/game.json", errors)) << errors.text();
        // The loop walks a copy of the root list, because bringing an object to life may add or
        // remove roots.
        for (auto* r : std::vector<GameObject*>(world.runtime.roots())) world.runtime.bringToLife(r);
        world.step(2);
    }
    // The argument true includes inactive objects. Without it the hidden drop spots and the closed
    // keypad panel would not be found.
    template <class T> std::vector<T*> all() { return world.runtime.findObjectsOfType<T>(true); }

    // Declared before the world, so it is already recording when the scene loads and starts.
    LogRecorder log;
    World world;
};

TEST_F(HouseOpenables, EverythingStartsWithoutAWarning) {
    for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
    for (Interact* i : all<Interact>()) EXPECT_TRUE(i->usable()) << i->gameObject()->path();
    for (Lock* l : all<Lock>()) EXPECT_TRUE(l->usable()) << l->gameObject()->path();
    for (Item* i : all<Item>()) EXPECT_TRUE(i->usable()) << i->gameObject()->path();
}

TEST_F(HouseOpenables, ItemsAreNamedAsTheGameKnowsThem) {
    // Each word the game looks for, exactly as it looks for it.
    const std::map<std::string, std::string> words = {
        {"smartphone", "smartphone"}, {"jerrycan", "Jerrycan"}, {"fuse_item", "Fuse_Item"},
        {"crowbar", "Crowbar"},       {"jarpills", "JarPills"}, {"carbomb", "CarBomb"},
    };
    std::map<std::string, int> counts;
    for (Item* item : all<Item>()) {
        const std::string& name = item->gameObject()->name;
        SCOPED_TRACE(item->gameObject()->path());
        EXPECT_EQ(item->gameObject()->tag, "Item");
        // The lower-case word finds an item however it is spelt, and the exact word then has to be
        // in the name too. An item called "jerrycan_2" is found by "jerrycan" but fails for lack
        // of "Jerrycan", while "Jerrycan_2" passes.
        for (const auto& [low, exact] : words)
            if (lower(name).find(low) != std::string::npos) {
                EXPECT_NE(name.find(exact), std::string::npos) << "spelt " << exact << " exactly";
                ++counts[exact];
            }
        // The taken kinds are found by a part of their name; the carried ones by all of it.
        if (name.find("Jerrycan") != std::string::npos || name.find("Fuse_Item") != std::string::npos ||
            name == "Crowbar" || name == "smartphone" || lower(name).find("key") != std::string::npos) {
            EXPECT_EQ(item->type, Item::Type::Take);
        }
        // A name such as "JarPills_2" gets in here by its part and then fails the whole comparison
        // below.
        if (name.find("JarPills") != std::string::npos || name.find("CarBomb") != std::string::npos) {
            EXPECT_TRUE(name == "JarPills" || name == "CarBomb") << "compared whole";
            EXPECT_EQ(item->type, Item::Type::Carry);
            // A carried item without hints would have no spot to be put down on.
            EXPECT_FALSE(item->hints.empty());
        }
    }
    // Looking up a word that was never counted gives 0, so a kind missing from the scene fails
    // here as well.
    EXPECT_GE(counts["Jerrycan"], 5) << "each pour uses one up";
    EXPECT_GE(counts["Fuse_Item"], 4);
    EXPECT_EQ(counts["smartphone"], 1);
    EXPECT_EQ(counts["Crowbar"], 1);
    EXPECT_EQ(counts["JarPills"], 1);
    EXPECT_EQ(counts["CarBomb"], 1);
    int bolts = 0;
    for (Interact* i : all<Interact>())
        if (i->gameObject()->name == "Bolt") {
            ++bolts;
            // The name and this flag work together: a single-use object called exactly "Bolt" also
            // loses its collider when it is used.
            EXPECT_TRUE(i->singleUse);
        }
    EXPECT_GE(bolts, 1);
}

TEST_F(HouseOpenables, DropSpotsBelongToOneItemAndStartHidden) {
    // Counts how often each spot appears across the hints of all items, before the spots
    // themselves are visited.
    std::map<GameObject*, int> listed;
    for (Item* item : all<Item>())
        for (auto& h : item->hints) ++listed[h.get()];
    int spots = 0;
    for (Hint* hint : all<Hint>()) {
        GameObject* spot = hint->gameObject();
        SCOPED_TRACE(spot->path());
        ++spots;
        EXPECT_EQ(spot->tag, "Hint");
        // A count of 0 means that no item leads to the spot; 2 means that it is shared or listed
        // twice.
        EXPECT_EQ(listed[spot], 1) << "in one item's hints only";
        EXPECT_FALSE(spot->activeSelf()) << "any active spot takes a carried item";
        EXPECT_FALSE(spot->getComponent<Interact>());
        if (hint->showOnDrop) {
            // An object under the spot could not be seen while the spot is inactive, even when
            // switched on itself.
            EXPECT_FALSE(hint->showOnDrop->transform().isChildOf(&spot->transform()))
                << "hidden with its spot";
            EXPECT_FALSE(hint->showOnDrop->activeSelf());
        }
    }
    EXPECT_GE(spots, 4);
}

TEST_F(HouseOpenables, LocksNameItemsAndPadlocksBlockWhatTheyHold) {
    // Filled completely by the first loop, since the second one tests requirements against the
    // whole set.
    std::set<Interact*> padlocks;
    for (Lock* lock : all<Lock>()) {
        SCOPED_TRACE(lock->gameObject()->path());
        auto* i = lock->gameObject()->getComponent<Interact>();
        // Fatal, because the pointer is dereferenced just below.
        ASSERT_TRUE(i);
        padlocks.insert(i);
        EXPECT_EQ(i->type, Interact::Type::Lock);
        ASSERT_TRUE(i->lockedWith);
        EXPECT_TRUE(i->lockedWith->getComponent<Item>());
        auto* body = lock->gameObject()->getComponent<Rigidbody>();
        ASSERT_TRUE(body);
        // A kinematic body is not moved by gravity, so the padlock stays where it hangs.
        EXPECT_TRUE(body->isKinematic);
        ASSERT_TRUE(lock->lockedObject);
        EXPECT_LE(lock->lockedObject->gameObject()->layer, 1) << "where the aim meets it";
        EXPECT_FALSE(lock->lockedObject->isTrigger);
    }
    EXPECT_GE(padlocks.size(), 1u);
    bool crowbarDoor = false;
    for (Interact* i : all<Interact>()) {
        SCOPED_TRACE(i->gameObject()->path());
        EXPECT_EQ(i->gameObject()->tag, "Interact");
        // A requirement is met only by an object in the Open state, so one that names a padlock
        // would block its owner for good.
        for (auto& r : i->requiredToBeOpen)
            EXPECT_FALSE(padlocks.count(r.get())) << "a padlock is never opened";
        if (!i->lockedWith) continue;
        EXPECT_TRUE(i->lockedWith->getComponent<Item>()) << "locked with an item";
        // Padlocks are left out, so a crowbar that only breaks padlocks does not satisfy the check
        // after the loop.
        crowbarDoor = crowbarDoor || (i->lockedWith->name == "Crowbar" && i->type != Interact::Type::Lock);
    }
    EXPECT_TRUE(crowbarDoor);
}

TEST_F(HouseOpenables, KeypadAndBellAreWiredAndThePanelCanAlwaysBeLeft) {
    auto pads = all<KeyPad>();
    ASSERT_EQ(pads.size(), 1u);
    KeyPad* pad = pads.front();
    // Fatal, as the lines below follow these references.
    ASSERT_TRUE(pad->keyPadObject && pad->doorToOpen && pad->targetScript && pad->entryText);
    auto* button = pad->keyPadObject->getComponent<Interact>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->type, Interact::Type::Button);
    EXPECT_TRUE(pad->keyPadObject->getComponent<BoxCollider>());
    EXPECT_TRUE(pad->keyPadObject->getComponent<KeyPadInteract>());
    EXPECT_TRUE(pad->doorToOpen->getComponent<Interact>());
    // The pad and the door refer to the item separately. Both must mean the same object, or the
    // pad's target would not be what the door is locked with.
    EXPECT_EQ(pad->doorToOpen->getComponent<Interact>()->lockedWith.get(), pad->targetScript->gameObject());
    auto players = all<PlayerControl>();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players.front()->keyPadUI.get(), pad->gameObject());
    EXPECT_FALSE(pad->gameObject()->activeSelf());
    // Every control the panel needs, bound by name to its operation.
    std::multiset<std::string> bound;
    // The panel is inactive at this point, so its buttons are found only with the argument true.
    for (Button* b : pad->gameObject()->getComponentsInChildren<Button>(true)) {
        const FieldInfo* f = b->type().field("onClick");
        ASSERT_TRUE(f);
        // Held in a local so that the array walked below stays alive for the whole loop.
        const Value calls = f->get(b);
        for (const Value& v : calls.as<ValueArray>())
            for (const auto& [k, fv] : v.as<ValueRecord>())
                if (k == "method") bound.insert(fv.as<std::string>());
    }
    EXPECT_EQ(bound.count("enter"), 10u);
    EXPECT_EQ(bound.count("remove"), 1u);
    EXPECT_EQ(bound.count("validate"), 1u);
    // The binding goes by the method's name as text, so this spelling has to match the scene's.
    EXPECT_EQ(bound.count("stoptKeyPad"), 1u);
    auto bells = all<DoorBell>();
    ASSERT_GE(bells.size(), 1u);
    for (DoorBell* bell : bells) {
        ASSERT_TRUE(bell->targetScript && bell->doorToOpen);
        EXPECT_TRUE(bell->gameObject()->getComponent<Interact>());
        EXPECT_EQ(bell->doorToOpen->getComponent<Interact>()->lockedWith.get(),
                  bell->targetScript->gameObject());
    }
}

} // namespace
} // namespace nh::test
