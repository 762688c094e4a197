// What the renderer is handed: order across canvases and within one, what is left out, fill and
// text sizes in pixels.
#include "engine/ui/ui_draw_list.h"

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace nh::test {
namespace {

// Builds canvases of coloured quads and texts and checks the flat list that collectScreenUi
// returns for them. Each quad gets a distinct red value that serves as its label, so order() can
// turn the list into short strings and a test can compare the whole drawing order at once. Tests
// on pixel sizes, fill and tint read the UiQuad and UiText items directly instead. The list is
// collected afresh at each call, so it shows the scene as it stands then.
struct DrawScene : UiScene {
    // Each drawn item by its colour's red channel (quads) or its text, in drawing order.
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (auto& d : collectScreenUi(w.runtime)) {
            // The label is the red channel times ten, cut to a whole number: 0.4 gives "quad 4".
            // Reds closer than a tenth may share a label, so tests keep them a tenth apart.
            if (auto* q = std::get_if<UiQuad>(&d.item))
                out.push_back("quad " + std::to_string(int(q->color.r * 10)));
            else
                out.push_back("text " + std::get<UiText>(d.item).text);
        }
        return out;
    }
    Image* quad(GameObject* parent, float red, const Placement& p = {}) {
        auto* i = imageWidget(std::string("Q").append(std::to_string(int(red * 10))), parent, p)
                      ->getComponent<Image>();
        i->color = {red, 0, 0, 1};
        return i;
    }
};

// Low sorts at -1 and comes first with its quad and text. High and Later tie at 10, so High's
// items precede Later's. Within High a parent is drawn before its child, and the child before the
// parent's next sibling: 1, 2, 3.
TEST_F(DrawScene, CanvasesBySortingOrderThenHierarchyOrder) {
    GameObject* high = canvas("High", 10);
    GameObject* low = canvas("Low", -1);
    GameObject* same = canvas("Later", 10); // ties keep hierarchy order
    Image* parent = quad(high, 0.1f);
    quad(parent->gameObject(), 0.2f);
    quad(high, 0.3f);
    quad(low, 0.4f);
    quad(same, 0.5f);
    widget("Label", low)->addComponent<Text>()->text = "hello";
    EXPECT_EQ(order(),
              (std::vector<std::string>{"quad 4", "text hello", "quad 1", "quad 2", "quad 3", "quad 5"}));
}

// Each number left out stands for one reason: 1 and 2 for an inactive parent and its child, 3 for
// a disabled image, 4 for zero alpha, 5 for a disabled canvas, 6 for a world-space canvas. The
// empty text adds no item either. Quad 7 shows that its canvas is still collected.
TEST_F(DrawScene, HiddenDisabledAndInvisibleThingsAreLeftOut) {
    GameObject* c = canvas("C");
    Image* hiddenParent = quad(c, 0.1f);
    quad(hiddenParent->gameObject(), 0.2f);
    hiddenParent->gameObject()->setActive(false);
    quad(c, 0.3f)->setEnabled(false);
    quad(c, 0.4f)->color.a = 0;
    widget("Empty", c)->addComponent<Text>();
    GameObject* off = canvas("Off");
    quad(off, 0.5f);
    off->getComponent<Canvas>()->setEnabled(false);
    GameObject* world = w.object("World");
    world->addComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    quad(world, 0.6f);
    quad(c, 0.7f);
    EXPECT_EQ(order(), std::vector<std::string>{"quad 7"});
}

TEST_F(DrawScene, QuadsAndTextsInPixels) {
    GameObject* c = canvas("C");
    c->addComponent<CanvasScaler>()->scaleFactor = 2;
    // With anchors and pivot at the lower-left, the bar spans 5 to 105 by 5 to 15 units, and the
    // scale factor 2 makes that 10 to 210 by 10 to 30 pixels.
    Image* bar = quad(c, 1, {{0, 0}, {0, 0}, {0, 0}, {100, 10}, {5, 5}});
    bar->fillAmount = 1.4f; // more than full shows as full
    bar->fillMethod = Image::FillMethod::Vertical;
    bar->fillOrigin = 1;
    auto* t = widget("T", c, {{0, 0}, {0, 0}, {0, 0}, {100, 30}, {0, 100}})->addComponent<Text>();
    t->text = "Day 2\nagain";
    t->fontSize = 20;
    t->alignment = TextAnchor::LowerRight;
    auto items = collectScreenUi(w.runtime);
    ASSERT_EQ(items.size(), 2u);
    const auto& q = std::get<UiQuad>(items[0].item);
    EXPECT_EQ(q.min, Vec2(10, 10));
    EXPECT_EQ(q.max, Vec2(210, 30));
    EXPECT_EQ(q.fillAmount, 1);
    EXPECT_FALSE(q.fillHorizontal);
    EXPECT_EQ(q.fillOrigin, 1);
    const auto& text = std::get<UiText>(items[1].item);
    EXPECT_EQ(text.min, Vec2(0, 200));
    // The text starts 100 units up and is 30 high, so it runs from 200 to 260 pixels. The font
    // size is scaled by the same factor, 20 to 40.
    EXPECT_EQ(text.max, Vec2(200, 260));
    EXPECT_EQ(text.fontSize, 40);
    EXPECT_EQ(text.alignment, 8);
    EXPECT_EQ(text.text, "Day 2\nagain");
}

TEST_F(DrawScene, APressedButtonDarkensAndAnOpenDropdownListIsDrawnLast) {
    GameObject* c = canvas("C");
    Image* img = quad(c, 1);
    auto* b = img->gameObject()->addComponent<Button>();
    // The default placement centres the quad on the 800 x 600 screen, so (400, 300) lands on the
    // button.
    frame({touch(0, Touch::Phase::Began, {400, 300})});
    ASSERT_TRUE(b->pressed());
    EXPECT_NEAR(std::get<UiQuad>(collectScreenUi(w.runtime)[0].item).color.r, 0.78f, 1e-5f);
    frame({touch(0, Touch::Phase::Ended, {400, 300})});

    GameObject* front = canvas("Front", 3);
    // The dropdown sits on the rear canvas on purpose: its open list must still come after the
    // quad of the front one.
    auto* d = quad(c, 0.5f, {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {100, 20}, {0, 200}})
                  ->gameObject()
                  ->addComponent<Dropdown>();
    quad(front, 0.3f);
    d->options = {"x", "y"};
    d->show();
    auto items = order();
    // Seven items: the button's quad, the dropdown's quad, the front quad, the list's background,
    // one highlight and two option texts.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[2], "quad 3"); // the front canvas
    EXPECT_EQ(items[3], "quad 1"); // the list's background, then the chosen option's highlight
    EXPECT_EQ(items[5], "text x");
    EXPECT_EQ(items.back(), "text y");
}

} // namespace
} // namespace nh::test
