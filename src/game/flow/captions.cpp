/*
 * Shows spoken lines as timed captions on a canvas built on first use. Show splits the text into
 * parts short enough for the band and starts the play coroutine, which puts up one part after
 * another through showPart and then clears the band. The single shared instance holds the running
 * coroutine, so a new caption replaces the old one, and destroying it lets the next Show build
 * another.
 */
#include "game/flow/captions.h"

#include "core/runtime.h"
#include "core/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace nh;

namespace {

// Above the screen fader's canvas (sorting order 0), so a caption reads over a black screen.
constexpr int kSortingOrder = 50;

bool endsSentence(const std::string& s, size_t i) {
    char c = s[i];
    // Requiring a space or the end of the text keeps the dot in "3.5" from counting as a sentence
    // end.
    return (c == '.' || c == '?' || c == '!') && (i + 1 == s.size() || s[i + 1] == ' ');
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Cuts `s` after the last break that keeps the head within `max`; breaks are tried from the
// strongest (sentence ends) to the weakest (spaces).
void cut(const std::string& s, size_t max, std::vector<std::string>& out) {
    // With max 10, "Run! Hide now, girl" becomes "Run!", "Hide now," and "girl". max must be at
    // least 1, or the loop would never shorten the rest.
    std::string rest = trim(s);
    while (rest.size() > max) {
        size_t at = std::string::npos;
        // Here i is the length of the head. Stopping at a third of max avoids leaving a tiny part
        // on screen for the sake of a stronger break.
        for (size_t i = max; i > max / 3 && at == std::string::npos; --i)
            if (endsSentence(rest, i - 1)) at = i;
        for (size_t i = max; i > max / 3 && at == std::string::npos; --i)
            if (rest[i - 1] == ',' && i < rest.size() && rest[i] == ' ') at = i;
        // Index max is valid because the rest is longer than max. The space itself goes to the
        // tail and is trimmed there.
        for (size_t i = max; i > 0 && at == std::string::npos; --i)
            if (rest[i] == ' ') at = i;
        if (at == std::string::npos) at = max; // one word longer than a part
        out.push_back(trim(rest.substr(0, at)));
        rest = trim(rest.substr(at));
    }
    if (!rest.empty()) out.push_back(rest);
}

} // namespace

bool Captions::Enabled() {
    // Captions count as on until a preference has been stored.
    return Settings::current().getInt(PREF_KEY, 1) != 0;
}

void Captions::SetEnabled(bool on) {
    Settings::current().setInt(PREF_KEY, on ? 1 : 0);
    if (!on) Hide();
}

Captions* Captions::Instance() {
    if (instance_) return instance_.get();
    Runtime& rt = Runtime::current();
    GameObject* root = rt.createObject("CaptionsCanvas");
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vec2(1280, 720);
    scaler->matchWidthOrHeight = 0.5f;
    auto* captions = root->addComponent<Captions>();
    instance_ = Ref<Captions>(captions);

    // A dark band under two lines of text, off the bottom edge where thumbs rest.
    GameObject* box = rt.createObject("CaptionBox", &root->transform());
    auto* boxRect = box->addComponent<RectTransform>();
    boxRect->anchorMin = boxRect->anchorMax = Vec2(0.5f, 0);
    boxRect->pivot = Vec2(0.5f, 0);
    boxRect->sizeDelta = Vec2(1120, 104);
    boxRect->setAnchoredPosition(Vec2(0, 28));
    auto* image = box->addComponent<Image>();
    image->color = Color{0, 0, 0, 0.62f};
    image->raycastTarget = false;
    captions->box_ = Ref<Image>(image);

    // 34 units: 51 pixels on a 1080p screen.
    GameObject* line = rt.createObject("CaptionText", &box->transform());
    auto* lineRect = line->addComponent<RectTransform>();
    lineRect->anchorMin = Vec2(0, 0);
    lineRect->anchorMax = Vec2(1, 1);
    // The anchors stretch to the band, so these are margins: 1120 by 104 leaves 1080 by 92 for the
    // text.
    lineRect->sizeDelta = Vec2(-40, -12);
    auto* text = line->addComponent<Text>();
    text->fontSize = 34;
    text->color = Color{0.93f, 0.9f, 0.84f, 1};
    text->alignment = TextAnchor::MiddleCenter;
    captions->text_ = Ref<Text>(text);
    // Starts hidden; showPart activates the band once there is text.
    box->setActive(false);
    return captions;
}

void Captions::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

std::vector<std::string> Captions::SplitIntoParts(const std::string& text) {
    std::vector<std::string> out;
    cut(text, MAX_PART, out);
    return out;
}

void Captions::Show(const std::string& text, float seconds) {
    // An empty text returns early and leaves a caption already showing in place.
    if (!Enabled() || text.empty()) return;
    Captions* c = Instance();
    // Two running coroutines would overwrite each other's parts, and the older one would blank the
    // newer caption when it ended.
    if (c->playing_.running()) c->stopCoroutine(c->playing_);
    c->playing_ = c->startCoroutine(c->play(SplitIntoParts(text), seconds));
}

void Captions::Hide() {
    // Hiding must not build the canvas just to have something to hide.
    if (!instance_) return;
    Captions* c = instance_.get();
    if (c->playing_.running()) c->stopCoroutine(c->playing_);
    c->showPart({});
}

std::string Captions::Current() {
    return instance_ ? instance_->current_ : std::string();
}

void Captions::showPart(const std::string& part) {
    current_ = part;
    if (text_) text_->text = part;
    if (box_) box_->gameObject()->setActive(!part.empty());
}

// The parts are taken by value because the coroutine goes on after Show has returned.
Routine Captions::play(std::vector<std::string> parts, float seconds) {
    size_t total = 0;
    for (auto& p : parts) total += p.size();
    for (auto& p : parts) {
        showPart(p);
        // Each part gets time in proportion to its length: 6 seconds over parts of 20 and 40
        // characters gives 2 and 4.
        co_await nh::seconds(double(seconds) * double(p.size()) / double(total ? total : 1));
    }
    showPart({});
}
