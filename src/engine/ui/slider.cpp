/*
 * Keeps a number within its limits and mirrors it in the anchors of the fill and the handle. A
 * drag becomes a fraction of the track, then a value, and goes through setValue, so it notifies
 * just as a script's change does. Loading writes value_ directly, so Awake pulls it into range and
 * OnEnable brings the visuals up to date.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace nh {

float Slider::clampValue(float v) const {
    // The limits may be given in reverse, but std::clamp needs them ordered; a non-finite value
    // becomes the lower one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    const float before = value();
    setValueWithoutNotify(v);
    // Limited values are compared, so asking for 5 when already at a maximum of 1 raises nothing.
    if (value() == before) return;
    runUiCalls(onValueChangedCalls_, *this, "onValueChanged", value());
    // Read again here, so code listeners get the newer value if a scene-bound handler changed it.
    onValueChanged.invoke(value());
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Reversed ones work: 4 between 10 and 0 gives 0.6.
    if (maxValue == minValue) return 0;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Awake() {
    value_ = value();
    checkUiCalls(onValueChangedCalls_, *this, "onValueChanged", 0.0f);
}

void Slider::OnEnable() {
    updateVisuals();
}

void Slider::onDrag(const UiPointer& p) {
    if (!isInteractable()) return;
    // The track is the area the handle moves in, or the fill's, or the slider itself.
    const GameObject* track = gameObject();
    if (auto* h = handleRect.get(); h && h->transform().parent())
        track = h->transform().parent()->gameObject();
    else if (auto* f = fillRect.get(); f && f->transform().parent())
        track = f->transform().parent()->gameObject();
    auto frame = screenFrame(*track);
    if (!frame || frame->rect.size().x <= 0) return;
    // On a track starting at x 100 and 200 wide, a touch at 150 gives 0.25.
    setNormalizedValue((p.position.x - frame->rect.min.x) / frame->rect.size().x);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (auto* f = fillRect.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
    if (auto* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::Describe(ComponentInfo<Slider>& c) {
    c.NH_FIELD(interactable)
        .NH_FIELD(minValue)
        .NH_FIELD(maxValue)
        .NH_FIELD(wholeNumbers)
        .field("value", &Self::value_)
        .NH_FIELD(fillRect)
        .NH_FIELD(handleRect)
        .field("onValueChanged", &Self::onValueChangedCalls_)
        .state([](const Slider& s) {
            return ValueRecord{{"normalizedValue", double(s.normalizedValue())}};
        });
}

} // namespace nh
