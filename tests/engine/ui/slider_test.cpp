// The slider: clamping stored and set values, change events, and dragging it with a finger.
#include "engine/ui/slider.h"

#include "ui_fixture.h"

namespace nh::test {
namespace {

struct SliderScene : UiScene {
    GameObject* root = canvas("Canvas");
    std::vector<float> raised;

    // Built the way the scene loader builds it: fields first, then the object comes to life.
    Slider* loadSlider(float stored, float minValue = 0, float maxValue = 1, bool wholeNumbers = false) {
        GameObject* o = w.runtime.createDetached("Slider", &root->transform());
        // With the canvas centre at x 400, this width puts the slider between x 300 and 500, which
        // the drag test relies on.
        o->addComponent<RectTransform>()->sizeDelta = {200, 20};
        o->addComponent<Image>();
        auto* s = o->addComponent<Slider>();
        // The value goes in before its limits, which works because the object is still detached: a
        // stored 12 is measured against the final 2..10 when the slider wakes.
        setField(s, "value", stored);
        setField(s, "minValue", minValue);
        setField(s, "maxValue", maxValue);
        setField(s, "wholeNumbers", wholeNumbers);
        w.runtime.bringToLife(o);
        // Added after waking, so raised holds just what later calls on the slider cause.
        s->onValueChanged.add([this](float v) { raised.push_back(v); });
        return s;
    }
};

TEST_F(SliderScene, AStoredValueOutsideTheRangeIsPulledIn) {
    struct Case {
        float stored, minValue, maxValue;
        bool whole;
        float value;
    };
    // With whole numbers the value is rounded, not cut off: 3.6 becomes 4. The last case is above
    // its maximum and ends at 10.
    for (auto [stored, lo, hi, whole, value] : std::vector<Case>{{1.7f, 0, 1, false, 1},
                                                                 {-0.3f, 0, 1, false, 0},
                                                                 {0.25f, 0, 1, false, 0.25f},
                                                                 {3.6f, 0, 10, true, 4},
                                                                 {12, 2, 10, true, 10}}) {
        Slider* s = loadSlider(stored, lo, hi, whole);
        EXPECT_FLOAT_EQ(s->value(), value) << "stored " << stored;
        // The dump reads the field: it shows the clamped value too.
        EXPECT_DOUBLE_EQ(s->type().field("value")->get(s).as<double>(), double(value)) << "stored " << stored;
    }
    EXPECT_TRUE(raised.empty());
}

TEST_F(SliderScene, ChangesRaiseTheEventOnceAndTheSameValueNothing) {
    Slider* s = loadSlider(0.5f);
    s->setValue(0.5f);
    EXPECT_TRUE(raised.empty());
    // Clamped to 1, which differs from 0.5, so this is the one call here that raises the event.
    s->setValue(1.7f);
    s->setValue(1.2f); // clamps to the 1 it already has
    // Moves the value silently, so the setValue after it finds 0.1 already there and has no change
    // to report.
    s->setValueWithoutNotify(0.1f);
    s->setValue(0.1f);
    EXPECT_EQ(raised, std::vector<float>{1.0f});
    EXPECT_FLOAT_EQ(s->value(), 0.1f);
}

TEST_F(SliderScene, FillAndHandleFollowTheValue) {
    Slider* s = loadSlider(0);
    GameObject* fill = widget("Fill", s->gameObject());
    GameObject* handle = widget("Handle", s->gameObject());
    s->fillRect = Ref<RectTransform>(fill->getComponent<RectTransform>());
    s->handleRect = Ref<RectTransform>(handle->getComponent<RectTransform>());
    // The rects were attached after the slider woke, so it takes a real change, here from 0 to
    // 0.25, to place them.
    s->setValue(0.25f);
    // The fill is stretched from anchor 0 to the value, while both anchors of the handle sit on
    // the value, so it travels without being stretched.
    EXPECT_FLOAT_EQ(fill->getComponent<RectTransform>()->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(fill->getComponent<RectTransform>()->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(handle->getComponent<RectTransform>()->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(handle->getComponent<RectTransform>()->anchorMax.x, 0.25f);
}

TEST_F(SliderScene, AFingerDragsTheValue) {
    Slider* s = loadSlider(0.5f, 0, 10, true); // 200 px wide, from x 300 to 500
    // 50 of 200 pixels is a share of 0.25, or 2.5 on a range of 0 to 10.
    frame({touch(0, Touch::Phase::Began, {350, 300})});
    EXPECT_FLOAT_EQ(s->value(), 3); // 2.5 rounded
    // Far past the right end, yet the finger still drives the slider it went down on, and the
    // value stops at the maximum.
    frame({touch(0, Touch::Phase::Moved, {900, 300})});
    EXPECT_FLOAT_EQ(s->value(), 10);
    frame({touch(0, Touch::Phase::Ended, {900, 300})});
    // Two changes give two events; lifting the finger at the same place adds none.
    EXPECT_EQ(raised, (std::vector<float>{3, 10}));
    EXPECT_TRUE(ui->gameTouches().empty());
}

} // namespace
} // namespace nh::test
