// The dropdown: selection, caption, change events, and its list of options under a finger.
#include "engine/ui/dropdown.h"

#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace nh::test {
namespace {

struct DropdownScene : UiScene {
    GameObject* root = canvas("Canvas");
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<std::pair<int, std::string>> raised; // index, caption seen by the handler

    DropdownScene() {
        // 200 x 40 at the centre: from (300, 280) to (500, 320).
        GameObject* o =
            imageWidget("Difficulty", root, {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {200, 40}, {0, 0}});
        caption = widget("Label", o)->addComponent<Text>();
        dropdown = o->addComponent<Dropdown>();
        dropdown->options = {"Sleeping", "One", "Two", "Four", "Five"};
        dropdown->captionText = Ref<Text>(caption);
        // Stores the caption as it reads during the call, which lets a test tell whether the text
        // was updated before the event was raised.
        dropdown->onValueChanged.add([this](int i) { raised.emplace_back(i, caption->text); });
    }
};

TEST_F(DropdownScene, SelectingTheCurrentOptionRaisesNothing) {
    // Starts from a known value and drops whatever event that raised. The cases below run in
    // sequence, each from the value the one before it left.
    dropdown->setValue(2);
    raised.clear();
    struct Case {
        int set;
        int value;
        bool raises;
    };
    // Indices are clamped to 0..4 before they are compared with the current one: 9 becomes 4 and
    // raises, then 7 becomes 4 as well and raises nothing, and -1 becomes 0.
    for (auto [set, value, raises] : std::vector<Case>{
             {2, 2, false}, {3, 3, true}, {3, 3, false}, {9, 4, true}, {7, 4, false}, {-1, 0, true}}) {
        raised.clear();
        dropdown->setValue(set);
        EXPECT_EQ(dropdown->value(), value) << "set " << set;
        EXPECT_EQ(caption->text, dropdown->options[size_t(value)]) << "set " << set;
        ASSERT_EQ(raised.size(), raises ? 1u : 0u) << "set " << set;
        // Handlers read the caption already showing the new choice.
        if (raises) {
            EXPECT_EQ(raised[0], std::make_pair(value, dropdown->options[size_t(value)]));
        }
    }
}

TEST_F(DropdownScene, WithoutNotifyChangesQuietly) {
    dropdown->setValueWithoutNotify(4);
    EXPECT_EQ(dropdown->value(), 4);
    EXPECT_EQ(caption->text, "Five");
    EXPECT_TRUE(raised.empty());
}

TEST_F(DropdownScene, ATapOpensTheListAndATapOnAnOptionSelectsIt) {
    tap({400, 300});
    ASSERT_TRUE(dropdown->isExpanded());
    auto rects = dropdown->optionRects();
    ASSERT_EQ(rects.size(), 5u);
    EXPECT_FLOAT_EQ(rects[0].max.y, 280); // the list hangs below the dropdown
    // Rows are 40 high, like the dropdown itself, so the bottom of the fourth is 280 - 4 * 40 =
    // 120.
    EXPECT_FLOAT_EQ(rects[3].min.y, 120);
    tap(rects[3].center());
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 3);
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(DropdownScene, ATapOutsideTheOpenListClosesItAndGoesNowhereElse) {
    tap({400, 300});
    // The list closes as the finger comes down, not when it lifts. The touch still belongs to the
    // UI, so the game does not see it, and the lift in the later frame neither reopens the list
    // nor selects an option.
    frame({touch(1, Touch::Phase::Began, {700, 550})});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_TRUE(ui->gameTouches().empty());
    EXPECT_TRUE(ui->isTouchOverUi(1));
    frame({touch(1, Touch::Phase::Ended, {700, 550})});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_TRUE(raised.empty());
}

TEST_F(DropdownScene, ALoadedIndexIsShownAndClamped) {
    // Detached, the object does not wake until bringToLife, so the options, index and caption are
    // in place when the dropdown first applies them. The stored 5 is beyond two options and
    // becomes the last index, 1.
    GameObject* o = w.runtime.createDetached("Loaded", &root->transform());
    auto* label = o->addComponent<Text>();
    auto* d = o->addComponent<Dropdown>();
    setField(d, "options", std::vector<std::string>{"A", "B"});
    setField(d, "value", 5);
    setField(d, "captionText", Ref<Text>(label));
    w.runtime.bringToLife(o);
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(label->text, "B");
}

} // namespace
} // namespace nh::test
