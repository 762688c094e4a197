// Finding objects by tag, name and path, and components on, under and above an object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world.h"

namespace nh {
namespace {

// One plain component and one behaviour, so the searches are tried on both sorts.
class Lock : public Component {};
class Key : public Behaviour {};

// /Level { Door [Lock], Hidden (inactive) [Lock] { Key [Key] }, Shelf { Key [Key, Key] } },
// /Other, /Door. Tagged "Door": Level/Door, Level/Hidden, Other.
class Finding : public ::testing::Test {
protected:
    void SetUp() override {
        // The order of creation sets the order of the hierarchy, which the expected results depend
        // on. Hidden comes before Shelf, so a search that failed to skip inactive objects would
        // meet the wrong key first.
        level = world.object("Level");
        door = world.object("Door", level);
        door->tag = "Door";
        door->addComponent<Lock>();
        hidden = world.object("Hidden", level);
        hidden->tag = "Door";
        hidden->addComponent<Lock>();
        hiddenKey = world.object("Key", hidden)->addComponent<Key>();
        // Only Hidden itself is switched off. Its key stays on but counts as inactive because of
        // its parent.
        hidden->setActive(false);
        shelf = world.object("Shelf", level);
        GameObject* shelfKeyObject = world.object("Key", shelf);
        shelfKey = shelfKeyObject->addComponent<Key>();
        // A second Key on the same object, to show which one a single search returns and that a
        // search for all of them returns both.
        spareKey = shelfKeyObject->addComponent<Key>();
        other = world.object("Other");
        other->tag = "Door";
        rootDoor = world.object("Door");
    }
    test::World world;
    GameObject *level, *door, *hidden, *shelf, *other, *rootDoor;
    Key *hiddenKey, *shelfKey, *spareKey;
};

TEST_F(Finding, ObjectsByTag) {
    EXPECT_EQ(GameObject::findWithTag("Door"), door) << "the first active one, in hierarchy order";
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Door"), (std::vector<GameObject*>{door, other}));
    EXPECT_EQ(GameObject::findWithTag("Player"), nullptr);
    EXPECT_EQ(level->tag, "Untagged");
    EXPECT_TRUE(door->compareTag("Door"));
    door->setActive(false);
    // With the first door off, Hidden is next in order but inactive too, so the search goes on to
    // Other.
    EXPECT_EQ(GameObject::findWithTag("Door"), other);
}

TEST_F(Finding, ObjectsByNameOrPath) {
    // A name without a leading slash may match at any depth, which is why "Door" gives the one
    // under Level before the one at the root. A leading slash ties the path to the root, and
    // further parts go down one level each.
    struct Case {
        std::string query;
        GameObject* found;
    };
    for (const auto& c : std::vector<Case>{
             {"Level", level},
             {"Door", door},
             {"Key", shelfKey->gameObject()}, // the inactive one is skipped
             {"Shelf/Key", shelfKey->gameObject()},
             {"/Door", rootDoor},
             {"/Level/Shelf/Key", shelfKey->gameObject()},
             {"/Level/Hidden/Key", nullptr},
             {"/Level/Nope", nullptr},
             {"Hidden", nullptr},
             {"Nobody", nullptr},
             {"", nullptr},
         }) {
        SCOPED_TRACE("\"" + c.query + "\"");
        EXPECT_EQ(GameObject::find(c.query), c.found);
    }
}

TEST_F(Finding, ByPathFromTheRoot) {
    struct Case {
        std::string path;
        bool includeInactive;
        GameObject* found;
    };
    for (const auto& c : std::vector<Case>{
             {"/Level", true, level},
             {"/Level/Hidden", true, hidden},
             {"/Level/Hidden/Key", true, hiddenKey->gameObject()},
             {"/Level/Hidden/Key", false, nullptr},
             {"/Door", true, rootDoor},
             {"/Level/Door", true, door},
             {"Level/Door", true, nullptr}, // a path starts at the root
             {"/Level/", true, nullptr},
             {"/", true, nullptr},
             {"/Level/Shelf/Key/Deeper", true, nullptr},
         }) {
        SCOPED_TRACE(c.path);
        // Stricter than GameObject::find: a path without the leading slash finds nothing, and
        // neither does one ending in a slash. In return it can reach inactive objects when asked
        // to.
        EXPECT_EQ(world.runtime.findByPath(c.path, c.includeInactive), c.found);
    }
    EXPECT_EQ(hiddenKey->gameObject()->path(), "/Level/Hidden/Key");
}

TEST_F(Finding, ChildrenByName) {
    EXPECT_EQ(level->transform().find("Shelf"), &shelf->transform());
    EXPECT_EQ(level->transform().find("Hidden"), &hidden->transform()) << "inactive children count";
    // The path is relative to this transform and each part goes down one level, so a grandchild is
    // found only when its parent is named.
    EXPECT_EQ(level->transform().find("Shelf/Key"), &shelfKey->transform());
    EXPECT_EQ(level->transform().find("Key"), nullptr) << "only direct children";
    EXPECT_EQ(level->transform().find("Level"), nullptr);
}

TEST_F(Finding, ComponentsOnAndAroundAnObject) {
    GameObject* shelfKeyObject = shelfKey->gameObject();
    // Of two components of one type, the one added first is returned.
    EXPECT_EQ(shelfKeyObject->getComponent<Key>(), shelfKey);
    EXPECT_EQ(shelfKeyObject->getComponents<Key>(), (std::vector<Key*>{shelfKey, spareKey}));
    EXPECT_EQ(shelfKeyObject->getComponent<Lock>(), nullptr);
    // The same search with the type given at run time, for code that knows it only by its
    // description.
    EXPECT_EQ(shelfKeyObject->getComponent(typeOf<Key>()), shelfKey);
    // Asking a component searches the object it sits on.
    EXPECT_EQ(shelfKey->getComponent<Key>(), shelfKey);

    EXPECT_EQ(level->getComponentInChildren<Key>(), shelfKey) << "the inactive branch is skipped";
    EXPECT_EQ(level->getComponentInChildren<Key>(true), hiddenKey);
    EXPECT_EQ(level->getComponentsInChildren<Key>(), (std::vector<Key*>{shelfKey, spareKey}));
    EXPECT_EQ(level->getComponentsInChildren<Key>(true), (std::vector<Key*>{hiddenKey, shelfKey, spareKey}));
    EXPECT_EQ(hidden->getComponentInChildren<Key>(), nullptr) << "an inactive object finds nothing below";
    EXPECT_EQ(door->getComponentInChildren<Lock>(), door->getComponent<Lock>()) << "the object itself counts";

    // Hidden is inactive and its Lock is found all the same, so looking upwards needs no flag for
    // inactive objects here.
    EXPECT_EQ(hiddenKey->gameObject()->getComponentInParent<Lock>(), hidden->getComponent<Lock>());
    EXPECT_EQ(shelfKeyObject->getComponentInParent<Lock>(), nullptr);
}

TEST_F(Finding, AllComponentsOfAType) {
    // Results follow the hierarchy, so when inactive objects are included the key under Hidden
    // comes before the two on the shelf.
    EXPECT_EQ(world.runtime.findObjectsOfType<Key>(), (std::vector<Key*>{shelfKey, spareKey}));
    EXPECT_EQ(world.runtime.findObjectsOfType<Key>(true), (std::vector<Key*>{hiddenKey, shelfKey, spareKey}));
    EXPECT_EQ(world.runtime.findObjectOfType<Lock>(), door->getComponent<Lock>());
}

TEST_F(Finding, DestroyedThingsAreNotFound) {
    Destroy(shelf);
    Destroy(door->getComponent<Lock>());
    // Destroyed things vanish from searches at once, before the next step. The shelf takes its
    // keys with it, and the key that is left is inactive, so the name finds nothing.
    EXPECT_EQ(GameObject::find("Key"), nullptr);
    EXPECT_EQ(level->transform().find("Shelf"), nullptr);
    EXPECT_EQ(door->getComponent<Lock>(), nullptr);
    EXPECT_EQ(world.runtime.findObjectsOfType<Key>(true), std::vector<Key*>{hiddenKey});
    world.step();
    EXPECT_EQ(GameObject::find("Key"), nullptr);
    // Counted after the step: Door and Hidden remain. Door lost only its Lock and is still a
    // child.
    EXPECT_EQ(level->transform().childCount(), 2u);
}

} // namespace
} // namespace nh
