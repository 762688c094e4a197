// Rect layout: anchors, pivots, anchored positions and the canvas scaler at two screen sizes.
#include "engine/ui/ui_layout.h"

#include "ui_fixture.h"

namespace nh::test {
namespace {

// Checks the screen rectangles computed from anchors, pivots, sizes, parent scales and the canvas
// scaler, and which canvases count as being on the screen. The root canvas scales by width against
// an 800 x 600 reference, so on the starting screen one unit is one pixel and expected numbers can
// be read straight from the placement. Widgets are placed through the fixture and their rectangles
// read back without stepping a frame. Changing the screen size between two reads is enough to
// change the result.
struct LayoutScene : UiScene {
    GameObject* root = nullptr;
    LayoutScene() {
        root = canvas("Canvas");
        auto* scaler = root->addComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {800, 600};
        scaler->matchWidthOrHeight = 0;
    }
};

// The assertion stops this helper before an empty optional is read, but it returns only from the
// helper, so the calling test goes on to its next check.
void expectRect(const std::optional<UiRect>& r, Vec2 min, Vec2 max, const std::string& what) {
    ASSERT_TRUE(r.has_value()) << what;
    EXPECT_NEAR(r->min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r->min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r->max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r->max.y, max.y, 1e-3f) << what;
}

TEST_F(LayoutScene, AnchorsPivotsAndScalerAtTwoScreenSizes) {
    struct Case {
        const char* name;
        Placement place;
        Vec2 min800, max800;   // 800 x 600: factor 1
        Vec2 min1600, max1600; // 1600 x 900 matched by width: factor 2, canvas 800 x 450 units
    };
    // Upper-right case at 1600 x 900: the canvas is 800 x 450 units, so the pivot lies at (790,
    // 440) and the rect runs from (690, 400) to (790, 440). Doubled, that is (1380, 800) to (1580,
    // 880). In the stretched case a size of -20 means 20 units less than the parent, 10 on each
    // side.
    const std::vector<Case> cases = {
        {"centred", {}, {350, 250}, {450, 350}, {700, 350}, {900, 550}},
        {"lower-left corner",
         {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}},
         {10, 20},
         {110, 70},
         {20, 40},
         {220, 140}},
        {"stretched with a margin",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}},
         {10, 10},
         {790, 590},
         {20, 20},
         {1580, 880}},
        {"upper-right corner, pivot there",
         {{1, 1}, {1, 1}, {1, 1}, {100, 40}, {-10, -10}},
         {690, 550},
         {790, 590},
         {1380, 800},
         {1580, 880}},
        {"bottom strip",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 5}},
         {0, 5},
         {800, 65},
         {0, 10},
         {1600, 130}},
    };
    // The widgets pile up under one root from case to case. That does not disturb the results,
    // since a rect depends on its parent and not on its siblings.
    for (auto& c : cases) {
        auto* rt = widget(c.name, root, c.place)->getComponent<RectTransform>();
        Screen::setSize(800, 600);
        expectRect(rt->screenRect(), c.min800, c.max800, std::string(c.name) + " at 800x600");
        Screen::setSize(1600, 900);
        expectRect(rt->screenRect(), c.min1600, c.max1600, std::string(c.name) + " at 1600x900");
    }
}

// For 1600 x 900 the width ratio is 2 and the height ratio 1.5. Halfway gives the square root of 2
// * 1.5, not the average 1.75, so half the width and double the height cancel out: 400 x 1200
// gives 1. A match of 7 is clamped to 1 and yields the height ratio.
TEST(CanvasScalerTest, MatchesWidthHeightOrBetween) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    CanvasScaler s;
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {800, 600};
    for (auto [screen, match, factor] : std::vector<Case>{{{800, 600}, 0.5f, 1},
                                                          {{1600, 900}, 0, 2},
                                                          {{1600, 900}, 1, 1.5f},
                                                          {{1600, 900}, 0.5f, std::sqrt(3.0f)},
                                                          {{400, 1200}, 0.5f, 1},
                                                          {{1600, 900}, 7, 1.5f}}) {
        s.matchWidthOrHeight = match;
        EXPECT_NEAR(s.factorFor(screen), factor, 1e-4f) << screen.x << "x" << screen.y << " match " << match;
    }
    // In this mode the factor is scaleFactor itself; the screen and the match value left over from
    // the loop play no part.
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 1.25f;
    EXPECT_FLOAT_EQ(s.factorFor({1600, 900}), 1.25f);
}

TEST_F(LayoutScene, ChildrenLieInTheirParentsScaledRect) {
    // The local scale of 0.5 shrinks the 200-unit parent around its centre (400, 300), giving 350
    // to 450 by 250 to 350. The 50-unit corner widget inherits the scale, so it is 25 pixels wide
    // and ends at the parent's upper-right corner.
    GameObject* parent = widget("Parent", root, {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {200, 200}, {0, 0}});
    parent->transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject* corner = widget("Corner", parent, {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {0, 0}});
    GameObject* filler = w.object("NoRect", parent); // no rect transform: fills its parent
    expectRect(parent->getComponent<RectTransform>()->screenRect(), {350, 250}, {450, 350}, "parent");
    expectRect(corner->getComponent<RectTransform>()->screenRect(), {425, 325}, {450, 350}, "corner");
    auto f = screenFrame(*filler);
    ASSERT_TRUE(f);
    expectRect(f->rect, {350, 250}, {450, 350}, "filler");
}

TEST_F(LayoutScene, MovingTheTransformMovesTheWidget) {
    auto* rt = widget("W", root)->getComponent<RectTransform>();
    // Anchors and pivot are all centred here, so the local x and y equal the anchored position and
    // z is dropped. The centre moves to (430, 260), and 50 on each side gives the expected rect.
    rt->transform().setLocalPosition({30, -40, 5});
    EXPECT_EQ(rt->anchoredPosition(), Vec2(30, -40));
    expectRect(rt->screenRect(), {380, 210}, {480, 310}, "moved");
}

TEST_F(LayoutScene, WorldSpaceCanvasesAreNotOnTheScreen) {
    GameObject* sign = w.object("Sign");
    sign->addComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    auto* rt = widget("Label", sign)->getComponent<RectTransform>();
    // A widget under a world-space canvas has no screen rect at all, so callers must test the
    // optional before using it.
    EXPECT_FALSE(rt->screenRect().has_value());
    auto canvases = screenCanvases(w.runtime);
    ASSERT_EQ(canvases.size(), 1u);
    EXPECT_EQ(canvases[0]->gameObject(), root);
}

TEST_F(LayoutScene, CanvasesThatOutliveLoadsDrawOverTheSceneAtTheirSortingOrder) {
    // The kept canvas exists first; the scene's, made later, still go under it unless they sort
    // higher.
    GameObject* kept = canvas("Kept", 0, false);
    kept->dontDestroyOnLoad();
    GameObject* hud = canvas("Hud", 0);
    GameObject* above = canvas("Above", 1);
    GameObject* below = canvas("Below", -1);
    std::vector<const GameObject*> order;
    for (const Canvas* c : screenCanvases(w.runtime)) order.push_back(c->gameObject());
    // Sorting order decides first: -1, then 0, then 1. Among the three canvases at 0 the kept one
    // goes last, after root and hud, yet it still lies under the one at 1.
    EXPECT_EQ(order, (std::vector<const GameObject*>{below, root, hud, kept, above}));
}

} // namespace
} // namespace nh::test
