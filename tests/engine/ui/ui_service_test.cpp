// Touch routing: touches that begin on a control stay with it and never reach the game.
#include "engine/ui/ui_service.h"

#include "engine/ui/button.h"
#include "ui_fixture.h"

namespace nh::test {
namespace {

// Feeds touches to the interface service frame by frame and checks who gets each finger: a button,
// through its pressed state and clicks, or the game, through gameTouches. The owner is settled in
// the frame a touch begins and holds until the finger lifts, wherever it moves meanwhile. The
// world is kept apart from the gtest fixture so that a table test can build a fresh one for each
// case. The click counter is raised by the button's own handler.
struct RoutingWorld : UiWorld {
    GameObject* root = canvas("Canvas");
    Button* button = nullptr;
    int clicks = 0;
    // A 100 x 100 button in the lower-right, from (650, 50) to (750, 150).
    RoutingWorld() {
        // The anchor is the screen's lower-right corner (800, 0), and the offset (-100, 100) puts
        // the button's centre at (700, 100), the point the tests touch.
        GameObject* o = imageWidget("Interact", root, {{1, 0}, {1, 0}, Vec2(0.5f), {100, 100}, {-100, 100}});
        button = o->addComponent<Button>();
        // The handler keeps a pointer to this world, which holds because UiWorld cannot be copied.
        button->onClick.add([this] { ++clicks; });
    }
    std::vector<int> gameFingers() const {
        std::vector<int> ids;
        for (auto& t : ui->gameTouches()) ids.push_back(t.fingerId);
        return ids;
    }
};

struct RoutingScene : ::testing::Test, RoutingWorld {};

TEST(TouchRouting, ATouchReachesTheGameUnlessItBeganOnAControl) {
    struct Case {
        const char* what;
        std::function<void(RoutingWorld&)> arrange;
        bool reachesGame;
    };
    const std::vector<Case> cases = {
        {"on the button", [](RoutingWorld&) {}, false},
        {"on the hidden button", [](RoutingWorld& s) { s.button->gameObject()->setActive(false); }, true},
        {"on a button of a canvas that takes no touches",
         [](RoutingWorld& s) { s.root->getComponent<CanvasRaycaster>()->setEnabled(false); }, true},
        {"on a button whose image is no raycast target",
         [](RoutingWorld& s) { s.button->getComponent<Image>()->raycastTarget = false; }, true},
        {"on a button under a panel of a canvas drawn above",
         [](RoutingWorld& s) {
             // The panel covers the whole screen and is hit before the button, so the button gets
             // nothing. The panel is no control itself, so the touch goes on to the game.
             GameObject* top = s.canvas("Top", 5);
             s.imageWidget("Panel", top, {{0, 0}, {1, 1}, Vec2(0.5f), {0, 0}, {0, 0}});
         },
         true},
        {"on a disabled button, which still holds its finger",
         [](RoutingWorld& s) { s.button->interactable = false; }, false},
    };
    for (auto& c : cases) {
        // A new world per case leaves no held finger, click count or changed component behind for
        // the next one.
        RoutingWorld s;
        c.arrange(s);
        s.frame({s.touch(3, Touch::Phase::Began, {700, 100})});
        EXPECT_EQ(s.gameFingers().empty(), !c.reachesGame) << c.what;
        EXPECT_EQ(s.ui->isTouchOverUi(3), !c.reachesGame) << c.what;
        s.frame({s.touch(3, Touch::Phase::Ended, {700, 100})});
        // A click is expected when the button held the finger and is interactable. The last case
        // holds the finger, keeping it from the game, yet counts no click.
        EXPECT_EQ(s.clicks, 0 + (!c.reachesGame && s.button->interactable ? 1 : 0)) << c.what;
    }
}

TEST_F(RoutingScene, OnlyTheFingerOnTheButtonIsKeptFromTheGame) {
    frame({touch(0, Touch::Phase::Began, {700, 100}), touch(1, Touch::Phase::Began, {600, 400})});
    EXPECT_EQ(gameFingers(), std::vector<int>{1});
    // The button's finger stays the button's even once it slides off it.
    frame({touch(0, Touch::Phase::Moved, {500, 400}), touch(1, Touch::Phase::Moved, {700, 100})});
    EXPECT_EQ(gameFingers(), std::vector<int>{1});
    frame({touch(0, Touch::Phase::Ended, {500, 400}), touch(1, Touch::Phase::Ended, {700, 100})});
    // The game also receives the last frame of its own finger, so it can see the touch end.
    EXPECT_EQ(gameFingers(), std::vector<int>{1});
    EXPECT_TRUE(ui->isTouchOverUi(0)); // in the frame it lifted
    EXPECT_EQ(clicks, 0);              // lifted away from the button
    frame({touch(0, Touch::Phase::Began, {100, 400})});
    EXPECT_EQ(gameFingers(), std::vector<int>{0}); // a free finger id again
}

TEST_F(RoutingScene, AClickNeedsTheFingerToLiftOverTheButton) {
    struct Case {
        const char* what;
        Vec2 liftAt;
        Touch::Phase lift;
        int clicks;
    };
    for (auto& c : std::vector<Case>{{"lifted over it", {710, 90}, Touch::Phase::Ended, 1},
                                     {"lifted outside", {710, 300}, Touch::Phase::Ended, 0},
                                     {"canceled over it", {710, 90}, Touch::Phase::Canceled, 0}}) {
        // The button and its counter are shared by the three cases, so the count starts again from
        // zero each time.
        clicks = 0;
        frame({touch(0, Touch::Phase::Began, {700, 100})});
        EXPECT_TRUE(button->pressed()) << c.what;
        EXPECT_EQ(clicks, 0) << c.what; // nothing on the way down
        // The button spans 650 to 750 by 50 to 150, so (710, 90) is inside and (710, 300) is above
        // it. A canceled touch gives no click even inside, but it still releases the button.
        frame({touch(0, c.lift, c.liftAt)});
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(button->pressed()) << c.what;
    }
}

TEST_F(RoutingScene, AFingerWhoseEndWasMissedStartsAfresh) {
    frame({touch(0, Touch::Phase::Began, {700, 100})});
    // A second Began for a held id drops the old hold without a click, and the new position
    // decides the owner. If the old hold survived, the game would not get this finger.
    frame({touch(0, Touch::Phase::Began, {200, 300})}); // the same id, down again elsewhere
    EXPECT_EQ(gameFingers(), std::vector<int>{0});
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(RoutingScene, TheDumpNamesHeldFingers) {
    // With no finger held the record has no entries at all, rather than an empty list.
    EXPECT_TRUE(ui->dumpState(w.runtime).empty());
    frame({touch(2, Touch::Phase::Began, {700, 100})});
    ValueRecord d = ui->dumpState(w.runtime);
    ASSERT_EQ(d.size(), 1u);
    const auto& held = d[0].second.as<ValueArray>();
    ASSERT_EQ(held.size(), 1u);
    const auto& r = held[0].as<ValueRecord>();
    // The entries are read by position, so the finger id must stay first and the control's path
    // second.
    EXPECT_EQ(r[0].second.as<int64_t>(), 2);
    EXPECT_EQ(r[1].second.as<std::string>(), "/Canvas/Interact");
}

} // namespace
} // namespace nh::test
