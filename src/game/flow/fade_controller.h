#pragma once
// The game-wide screen fader: one full-screen panel over everything whose opacity runs from clear
// to opaque (FadeOut) or back (FadeIn). Built on first use of Instance(); survives scene loads.
#include <functional>

#include "core/describe.h"
#include "core/ref.h"

namespace nh {
class Image;
class Canvas;
} // namespace nh

class FadeController : public nh::Behaviour {
    NH_COMPONENT(FadeController);

public:
    nh::Color m_color{0, 0, 0, 1};
    std::function<void()> m_callBack;

    static FadeController* Instance();
    bool IsFinish() const { return isFinish_; }

    void FadeIn(float _fadeTime);
    void FadeOut(float _fadeTime);
    void FadeIn(float _fadeTime, nh::Color _color);
    void FadeOut(float _fadeTime, nh::Color _color);
    void FadeIn(float _fadeTime, std::function<void()> _finishedCallBack);
    void FadeOut(float _fadeTime, std::function<void()> _finishedCallBack);
    void FadeIn(float _fadeTime, nh::Color _color, std::function<void()> _finishedCallBack);
    void FadeOut(float _fadeTime, nh::Color _color, std::function<void()> _finishedCallBack);
    // A callback that is a component's own method is held with a weak handle to it: when the
    // component is gone by the end of the fade (a scene loaded meanwhile), it is not run.
    // Callbacks of game components take this form.
    template <class T> void FadeIn(float _fadeTime, T* owner, void (T::*method)()) {
        storeCallback(bound(owner, method), owner);
        FadeIn(_fadeTime);
    }
    template <class T> void FadeOut(float _fadeTime, T* owner, void (T::*method)()) {
        storeCallback(bound(owner, method), owner);
        FadeOut(_fadeTime);
    }
    template <class T> void FadeIn(float _fadeTime, nh::Color _color, T* owner, void (T::*method)()) {
        m_color = _color;
        FadeIn(_fadeTime, owner, method);
    }
    template <class T> void FadeOut(float _fadeTime, nh::Color _color, T* owner, void (T::*method)()) {
        m_color = _color;
        FadeOut(_fadeTime, owner, method);
    }
    void SetColor(nh::Color _color) { m_color = _color; }
    void SetSortingOrder(int _sortingOrder);

    void Start() override;
    void OnDestroy() override;

    // Negative times fade in, positive ones fade out.
    nh::Routine AlphaTransition(float _fadeTime);

    static nh::Image* fadePanel();
    static nh::Canvas* canvas();

private:
    template <class T> static std::function<void()> bound(T* owner, void (T::*method)()) {
        nh::Ref<T> self(owner);
        return [self, method] {
            if (T* o = self.get()) (o->*method)();
        };
    }
    // `owner`, when given, must still be alive for the callback to run.
    void storeCallback(std::function<void()> cb, nh::Component* owner = nullptr);

    bool isFinish_ = false;
    unsigned callbackGeneration_ = 0;
    nh::Ref<nh::Component> callbackOwner_;
    bool callbackOwned_ = false;

    static inline nh::Ref<FadeController> m_instance;
    static inline nh::Ref<nh::Image> m_fadePanel;
    static inline nh::Ref<nh::Canvas> m_canvasComp;

public:
    static void Describe(nh::ComponentInfo<FadeController>& c) {
        c.NH_FIELD(m_color).state("IsFinish", &Self::isFinish_).NH_ROUTINE(AlphaTransition);
    }
};
