// The aim from the screen centre: reach, layers and tags decide the interaction button; a press
// goes by the aimed object's tag.
#include "player_fixture.h"

namespace nh::test {
namespace {

// The camera sits about 2 units above the player's feet, looking along +Z; screen rays start on
// its near plane, 0.3 in front of it.
constexpr float eye = 2.0f;
constexpr float nearPlane = 0.3f;

struct Target {
    float distance; // from the aim ray's start to the near face
    std::string tag;
    int layer = 0;
};

GameObject* place(PlayerWorld& w, const std::string& name, const Target& t) {
    return w.box(name, {0, eye, nearPlane + t.distance + 0.05f}, {0.5f, 0.5f, 0.1f}, t.layer, t.tag);
}

TEST(PlayerAim, ButtonShowsForUsableThingsWithinReach) {
    struct Case {
        const char* name;
        std::vector<Target> targets;
        bool carrying, onLadder, shown;
    };
    const Case cases[] = {
        {"item at 2.9", {{2.9f, "Item"}}, false, false, true},
        {"item at 3.1", {{3.1f, "Item"}}, false, false, false},
        {"door", {{2.9f, "Interact"}}, false, false, true},
        {"drop spot, empty hands", {{2.9f, "Hint"}}, false, false, true},
        {"other tag", {{1, "Untagged"}}, false, false, false},
        {"item on layer 5", {{1, "Item", 5}}, false, false, false},
        {"layer 5 in front of an item", {{1, "Untagged", 5}, {2, "Item"}}, false, false, true},
        {"layer 1 item", {{2, "Item", 1}}, false, false, true},
        {"obstacle in front of a door", {{1, "Untagged"}, {2, "Interact"}}, false, false, false},
        {"carrying: door", {{2, "Interact"}}, true, false, false},
        {"carrying: item", {{2, "Item"}}, true, false, false},
        {"carrying: drop spot", {{2, "Hint"}}, true, false, true},
        {"ladder: item", {{2, "Item"}}, false, true, false},
        {"ladder: door", {{2, "Interact"}}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld world;
        for (size_t i = 0; i < c.targets.size(); ++i)
            place(world, "Target" + std::to_string(i), c.targets[i]);
        // A ladder just in front of the feet; the aim ray passes it, since it is on layer 8.
        if (c.onLadder) world.box("01Ladder", {0, 1.5f, 0.8f}, {1, 3, 0.2f}, 8);
        if (c.carrying)
            world.set<Ref<Transform>>("carried", Ref<Transform>(&world.w.object("Carried")->transform()));
        world.frames(3);
        EXPECT_EQ(world.get<bool>("onLadder"), c.onLadder);
        EXPECT_EQ(world.button->activeSelf(), c.shown);
    }
}

TEST(PlayerAim, PressGoesByTheAimedTag) {
    struct Case {
        const char* tag;
        bool carrying;
        int toggles;
    };
    const Case cases[] = {
        {"Interact", false, 1}, {"Interact", true, 0},  {"Hint", false, 0},
        {"Item", false, 0},     {"Untagged", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " " << c.carrying);
        PlayerWorld world;
        GameObject* aimed = place(world, "Aimed", {2, c.tag});
        auto* recorder = aimed->addComponent<ToggleRecorder>();
        if (c.carrying)
            world.set<Ref<Transform>>("carried", Ref<Transform>(&world.w.object("Carried")->transform()));
        world.frames(2);
        // The button's click, bound in scene data by name.
        world.player->sendMessage("InteractWithObject");
        EXPECT_EQ(recorder->toggles, c.toggles);
    }
}

TEST_F(PlayerScene, InteractKeyPressesOnlyAShownButton) {
    build();
    GameObject* door = place(s(), "Door", {2, "Interact"});
    auto* recorder = door->addComponent<ToggleRecorder>();
    s().run(0.5);
    ASSERT_TRUE(s().button->activeInHierarchy());
    s().input->pressInteract();
    s().frame();
    EXPECT_EQ(recorder->toggles, 1);

    // Hidden with the blocked controls, the button takes no press.
    s().pc->blockPlayer();
    s().input->pressInteract();
    s().frame();
    EXPECT_EQ(recorder->toggles, 1);
}

TEST_F(PlayerScene, CrosshairShowsThePlayTexture) {
    build();
    s().frame();
    auto* renderer = s().w.runtime.find("Crosshair")->getComponent<MeshRenderer>();
    ASSERT_NE(renderer->material()->mainTexture(), nullptr);
    EXPECT_EQ(renderer->material()->mainTexture()->name, "play");
}

TEST_F(PlayerScene, MessageLineShowsTheText) {
    build();
    s().player->sendMessage("sendPlayerMessage", std::string("You need a crowbar"));
    EXPECT_TRUE(s().message->activeSelf());
    EXPECT_EQ(s().message->getComponent<Text>()->text, "You need a crowbar");
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {
TEST_F(PlayerScene, PauseKeyShowsAndHidesTheSettingsPanel) {
    build();
    GameObject* panel = s().w.object("SettingsPanel");
    panel->setActive(false);
    s().pc->settingsPanel = Ref<GameObject>(panel);
    s().run(0.5);
    for (bool expected : {true, false}) {
        s().input->pressPause();
        s().frame();
        EXPECT_EQ(panel->activeSelf(), expected);
    }
    s().frame();
    EXPECT_FALSE(panel->activeSelf()) << "a press lasts one frame";
}
} // namespace
} // namespace nh::test
