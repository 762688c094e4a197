#pragma once
// A horizontal slider from `minValue` (left) to `maxValue` (right). Its value always lies in that
// range (a stored value beyond it is pulled in when the scene starts), whole numbers only when
// `wholeNumbers`. A change raises `onValueChanged`, scene-bound handlers first; setting the
// value it already has raises nothing. A finger on it drags the value; the fill and the handle
// follow it.
#include <vector>

#include "core/describe.h"
#include "core/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_control.h"

namespace nh {

class Slider : public UiControl {
    NH_COMPONENT(Slider);

public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Stretched from the left edge to the value, and placed at the value.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return clampValue(value_); }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void Awake() override;
    void OnEnable() override;

private:
    void onPress(const UiPointer& p) override { onDrag(p); }
    void onDrag(const UiPointer& p) override;
    float clampValue(float v) const;
    void updateVisuals();

    float value_ = 0;
    std::vector<UiCall> onValueChangedCalls_;

public:
    static void Describe(ComponentInfo<Slider>& c);
};

} // namespace nh
