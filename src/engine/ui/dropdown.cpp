/*
 * Keeps a chosen index, shows its label in the caption and opens a list of options around the
 * control. A press records what it landed on, and the release acts on that record, so the two must
 * come as a pair. Option rectangles are computed anew on each request, from the control's current
 * frame, and exist only while the list is expanded.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

namespace nh {

// An empty list gives 0, which selectedLabel then turns into an empty string.
int Dropdown::clampIndex(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, int(options.size()) - 1);
}

void Dropdown::setValue(int index) {
    const int before = value_;
    setValueWithoutNotify(index);
    // Compared after clamping: with three options and 2 chosen, setting 7 gives 2 again and
    // notifies nobody.
    if (value_ == before) return;
    runUiCalls(onValueChangedCalls_, *this, "onValueChanged", value_);
    onValueChanged.invoke(value_);
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clampIndex(index);
    refreshShownValue();
}

std::string Dropdown::selectedLabel() const {
    if (value_ < 0 || value_ >= int(options.size())) return {};
    return options[size_t(value_)];
}

void Dropdown::refreshShownValue() {
    if (auto* caption = captionText.get()) caption->text = selectedLabel();
}

void Dropdown::show() {
    if (options.empty() || !isInteractable()) return;
    expanded_ = true;
}

void Dropdown::hide() {
    expanded_ = false;
}

std::vector<UiRect> Dropdown::optionRects() const {
    std::vector<UiRect> out;
    if (!expanded_) return out;
    auto frame = screenFrame(*gameObject());
    if (!frame) return out;
    const UiRect self = frame->rect;
    const float h = self.size().y;
    // The list opens downwards if it fits or if it would not fit above either. With a control from
    // y 50 to 80 and three options, 50 - 90 is below 0, so on a screen 600 high it opens upwards
    // and option 0 spans 80 to 110.
    const bool below = self.min.y - h * float(options.size()) >= 0 ||
                       self.max.y + h * float(options.size()) > screenSize().y;
    for (size_t i = 0; i < options.size(); ++i) {
        const float k = float(i);
        UiRect r = self;
        if (below) {
            r.max.y = self.min.y - h * k;
            r.min.y = r.max.y - h;
        } else {
            r.min.y = self.max.y + h * k;
            r.max.y = r.min.y + h;
        }
        out.push_back(r);
    }
    return out;
}

int Dropdown::optionAt(Vec2 p) const {
    auto rects = optionRects();
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(p)) return int(i);
    return -1;
}

void Dropdown::onPress(const UiPointer& p) {
    pressedOption_ = -1;
    pressOn_ = PressOn::Self;
    if (!expanded_) return;
    pressedOption_ = optionAt(p.position);
    if (pressedOption_ >= 0) {
        pressOn_ = PressOn::Option;
        return;
    }
    auto frame = screenFrame(*gameObject());
    // A press on the control itself leaves the list open; closing it here would make the release
    // open it again.
    if (frame && frame->rect.contains(p.position)) return;
    pressOn_ = PressOn::Outside;
    hide();
}

void Dropdown::onRelease(const UiPointer& p, bool canceled) {
    if (canceled || !isInteractable()) return;
    switch (pressOn_) {
    case PressOn::Option:
        // The finger must lift over the option it pressed; sliding to another chooses nothing and
        // leaves the list open.
        if (optionAt(p.position) == pressedOption_) {
            // Closed before the value changes, so handlers find the list already collapsed.
            hide();
            setValue(pressedOption_);
        }
        return;
    case PressOn::Self:
        if (!p.over) return;
        if (expanded_)
            hide();
        else
            show();
        return;
    case PressOn::Outside:
        return;
    }
}

void Dropdown::Awake() {
    // Scene data writes the index directly, past the setter, so it is brought into range here,
    // without notifying.
    value_ = clampIndex(value_);
    refreshShownValue();
    checkUiCalls(onValueChangedCalls_, *this, "onValueChanged", 0);
}

void Dropdown::OnDisable() {
    UiControl::OnDisable();
    // Otherwise the list would still be expanded when the control is enabled again.
    hide();
}

void Dropdown::Describe(ComponentInfo<Dropdown>& c) {
    c.NH_FIELD(interactable)
        .NH_FIELD(options)
        .field("value", &Self::value_)
        .NH_FIELD(captionText)
        .field("onValueChanged", &Self::onValueChangedCalls_)
        .state([](const Dropdown& d) {
            return ValueRecord{{"caption", d.selectedLabel()}, {"expanded", d.isExpanded()}};
        });
}

} // namespace nh
