/*
 * Fades the screen by changing the alpha of one panel step by step in AlphaTransition. The FadeIn
 * and FadeOut overloads store the colour and callback they are given, then start that coroutine,
 * with the sign of the time carrying the direction. Colour, callback and finished flag are single
 * members shared between fades, so a later call replaces what an earlier one stored.
 */
#include "game/flow/fade_controller.h"

#include <cmath>

#include "core/runtime.h"
#include "core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace nh;

FadeController* FadeController::Instance() {
    if (m_instance) return m_instance.get();
    Runtime& rt = Runtime::current();
    GameObject* root = rt.createObject("FadeControllerObject");
    auto* fader = root->addComponent<FadeController>();
    m_instance = Ref<FadeController>(fader);
    root->dontDestroyOnLoad();

    GameObject* canvasObject = rt.createObject("FadeCnavas");
    m_canvasComp = Ref<Canvas>(canvasObject->addComponent<Canvas>());
    canvasObject->addComponent<CanvasScaler>();
    canvasObject->transform().setParent(&root->transform());

    GameObject* panel = rt.createObject("FadePanel");
    auto* rect = panel->addComponent<RectTransform>();
    panel->transform().setParent(&canvasObject->transform());
    m_fadePanel = Ref<Image>(panel->addComponent<Image>());

    m_canvasComp->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    // Anchors at opposite corners with no extra size stretch the panel over the whole canvas at
    // whatever resolution.
    rect->anchorMin = Vec2(0, 0);
    rect->anchorMax = Vec2(1, 1);
    rect->sizeDelta = Vec2(0, 0);
    return fader;
}

Image* FadeController::fadePanel() {
    return m_fadePanel.get();
}
Canvas* FadeController::canvas() {
    return m_canvasComp.get();
}

void FadeController::Start() {
    isFinish_ = false;
}

void FadeController::OnDestroy() {
    // Only the registered fader clears the reference, so destroying another one leaves it in
    // place; once it is cleared, the next Instance call builds a new fader.
    if (m_instance.get() == this) m_instance.reset();
}

void FadeController::SetSortingOrder(int order) {
    if (m_canvasComp) m_canvasComp->sortingOrder = order;
}

void FadeController::storeCallback(std::function<void()> cb, Component* owner) {
    m_callBack = std::move(cb);
    callbackOwner_ = owner ? Ref<Component>(owner) : Ref<Component>();
    // An empty handle can mean no owner or an owner that has gone. This flag keeps the two apart,
    // so a callback without an owner still runs.
    callbackOwned_ = owner != nullptr;
    ++callbackGeneration_;
}

void FadeController::FadeIn(float t) {
    startCoroutine(&FadeController::AlphaTransition, MessageArg(-t));
}
void FadeController::FadeOut(float t) {
    startCoroutine(&FadeController::AlphaTransition, MessageArg(t));
}
void FadeController::FadeIn(float t, Color c) {
    m_color = c;
    FadeIn(t);
}
void FadeController::FadeOut(float t, Color c) {
    m_color = c;
    FadeOut(t);
}
void FadeController::FadeIn(float t, std::function<void()> cb) {
    storeCallback(std::move(cb));
    FadeIn(t);
}
void FadeController::FadeOut(float t, std::function<void()> cb) {
    storeCallback(std::move(cb));
    FadeOut(t);
}
void FadeController::FadeIn(float t, Color c, std::function<void()> cb) {
    m_color = c;
    storeCallback(std::move(cb));
    FadeIn(t);
}
void FadeController::FadeOut(float t, Color c, std::function<void()> cb) {
    m_color = c;
    storeCallback(std::move(cb));
    FadeOut(t);
}

Routine FadeController::AlphaTransition(float _fadeTime) {
    float alpha = _fadeTime < 0 ? 1.0f : 0.0f;
    isFinish_ = false;
    // NaN fails both comparisons, so it counts as outside the range.
    while (alpha >= 0 && alpha <= 1) {
        float d = Time::deltaTime();
        // For FadeOut(2) a frame of 0.1 seconds adds 0.05, starting from 0; for FadeIn(2) the time
        // arrives as -2 and the same frame takes off 0.05, starting from 1.
        alpha += d / _fadeTime;
        if (m_fadePanel) m_fadePanel->color = Color{m_color.r, m_color.g, m_color.b, alpha};
        co_await seconds(d);
    }
    // Set before the callback runs: a fade chained from it may clear the flag again, and setting
    // it afterwards would mark that new fade as finished.
    isFinish_ = true;
    if (m_callBack) {
        // Runs from a copy because the callback may start a fade that replaces m_callBack while it
        // is still executing.
        auto callback = m_callBack;
        unsigned generation = callbackGeneration_;
        const bool ownerGone = callbackOwned_ && (!callbackOwner_ || callbackOwner_->destroyed());
        if (!ownerGone) callback();
        // A callback that stored a new one (a fade chained from a fade) keeps it.
        if (generation == callbackGeneration_) m_callBack = nullptr;
    }
}
