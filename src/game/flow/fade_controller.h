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
    void SetColor(nh::Color _color) { m_color = _color; }
    void SetSortingOrder(int _sortingOrder);

    void Start() override;
    void OnDestroy() override;

    // Negative times fade in, positive ones fade out.
    nh::Routine AlphaTransition(float _fadeTime);

    static nh::Image* fadePanel();
    static nh::Canvas* canvas();

private:
    void storeCallback(std::function<void()> cb);

    bool isFinish_ = false;
    unsigned callbackGeneration_ = 0;

    static inline nh::Ref<FadeController> m_instance;
    static inline nh::Ref<nh::Image> m_fadePanel;
    static inline nh::Ref<nh::Canvas> m_canvasComp;

public:
    static void Describe(nh::ComponentInfo<FadeController>& c) {
        c.NH_FIELD(m_color).state("IsFinish", &Self::isFinish_).NH_ROUTINE(AlphaTransition);
    }
};
