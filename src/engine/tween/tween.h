#pragma once
// Game code's value tweens: move a transform's world x or y, fade an image's or a text's alpha,
// over a duration in game seconds, ease-out quadratic unless told otherwise.
#include <functional>
#include <memory>
#include <string>

#include "core/math.h"
#include "core/ref.h"
#include "engine/tween/ease.h"

namespace nh {

class Transform;
class Component;
class Image;
class Text;
class WorldText;
struct TweenState;

// A running tween; settings chain: Tween::moveX(t, -8, 17).setEase(Ease::Linear).onComplete(f).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}
    TweenHandle& setEase(Ease e);
    // Called once, when the tween reaches its end; not when it is killed or its target dies.
    TweenHandle& onComplete(std::function<void()> f);
    void kill();
    bool isActive() const;

private:
    std::shared_ptr<TweenState> s_;
};

class Tween {
public:
    // From the current world coordinate; the other coordinates are left as they are each step.
    static TweenHandle moveX(Transform& t, float to, float duration);
    static TweenHandle moveY(Transform& t, float to, float duration);
    // From the current alpha; the colour's other channels are left as they are each step.
    static TweenHandle fade(Image& image, float to, float duration);
    static TweenHandle fade(Text& text, float to, float duration);
    static TweenHandle fade(WorldText& text, float to, float duration);
    // Any colour behind a getter and a setter, ending with `life`; `target` is what kill matches.
    static TweenHandle fade(const void* target, std::shared_ptr<LifeToken> life, std::function<Color()> get,
                            std::function<void(Color)> set, float to, float duration,
                            std::string label = "fade");
    // Any float; the tween starts at `from`.
    static TweenHandle value(const void* target, std::shared_ptr<LifeToken> life, float from, float to,
                             float duration, std::function<void(float)> apply, std::string label = "value");

    // Ends every tween of the target, without their onComplete; returns how many.
    static int kill(const Transform& t);
    static int kill(const Component& c);
    static int kill(const void* target);
};

} // namespace nh
