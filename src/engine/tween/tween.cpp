/*
 * Builds tween states and hands them to the running TweenService, which steps them later. Moves
 * and fades all end up in Tween::value, differing only in the key, the starting value and the
 * function that writes each step. A handle shares its state with the service, so settings chained
 * after creation still take effect. The writing functions hold raw pointers to their target, so
 * each tween must carry that target's life token, which the service checks before every write.
 */
#include "engine/tween/tween.h"

#include "core/component.h"
#include "core/log.h"
#include "core/runtime.h"
#include "core/transform.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/world_text.h"

namespace nh {

namespace {

TweenService* service() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->service<TweenService>() : nullptr;
}

// The same object as one key whichever base class pointer it is named by.
const void* keyOf(const Component& c) {
    // A dynamic_cast to void pointer yields the address of the whole object, so a fade started
    // through Image& is found by a kill through Component&.
    return dynamic_cast<const void*>(&c);
}

TweenHandle moveAxis(Transform& t, int axis, float to, float duration) {
    Transform* tr = &t;
    // Keyed by the Transform's own address, the same one Tween::kill(const Transform&) passes on.
    return Tween::value(
        tr, t.lifetime().token(), t.position()[axis], to, duration,
        [tr, axis](float v) {
            Vec3 p = tr->position();
            p[axis] = v;
            tr->setPosition(p);
        },
        std::string(axis == 0 ? "moveX " : "moveY ") + t.path());
}

template <class T> TweenHandle fadeColor(T& target, float to, float duration) {
    T* p = &target;
    return Tween::fade(
        keyOf(target), target.lifetime().token(), [p] { return p->color; }, [p](Color c) { p->color = c; },
        to, duration, "fade " + target.transform().path());
}

} // namespace

TweenHandle& TweenHandle::setEase(Ease e) {
    if (s_) s_->ease = e;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> f) {
    // There is one slot: a second call replaces the first function.
    if (s_) s_->onComplete = std::move(f);
    return *this;
}

void TweenHandle::kill() {
    // Only marks the state; the service drops it at the end of its next afterUpdate.
    if (s_) s_->active = false;
}

bool TweenHandle::isActive() const {
    // Looks at the life token too, since a target may have died before the service's next step
    // notices it.
    return s_ && s_->active && s_->life && s_->life->alive;
}

TweenHandle Tween::value(const void* target, std::shared_ptr<LifeToken> life, float from, float to,
                         float duration, std::function<void(float)> apply, std::string label) {
    TweenService* svc = service();
    if (!svc) {
        log::error("tween " + label + ": no tween service running");
        // The empty handle is harmless to chain on, as its methods check for a state first.
        return {};
    }
    auto s = std::make_shared<TweenState>();
    s->target = target;
    s->life = std::move(life);
    s->label = std::move(label);
    s->from = from;
    s->to = to;
    // Negative and NaN durations become 0, which finishes on the first step. Earlier tweens of the
    // same target keep running, so kill them first to replace them.
    s->duration = duration > 0 ? duration : 0;
    s->apply = std::move(apply);
    svc->add(s);
    return TweenHandle(s);
}

TweenHandle Tween::moveX(Transform& t, float to, float duration) {
    return moveAxis(t, 0, to, duration);
}
TweenHandle Tween::moveY(Transform& t, float to, float duration) {
    return moveAxis(t, 1, to, duration);
}

TweenHandle Tween::fade(const void* target, std::shared_ptr<LifeToken> life, std::function<Color()> get,
                        std::function<void(Color)> set, float to, float duration, std::string label) {
    float from = get().a;
    return value(
        target, std::move(life), from, to, duration,
        [get, set](float a) {
            // Reads the colour afresh at each step so that changes other code makes to red, green
            // or blue survive the fade.
            Color c = get();
            c.a = a;
            set(c);
        },
        std::move(label));
}

TweenHandle Tween::fade(Image& image, float to, float duration) {
    return fadeColor(image, to, duration);
}
TweenHandle Tween::fade(Text& text, float to, float duration) {
    return fadeColor(text, to, duration);
}
TweenHandle Tween::fade(WorldText& text, float to, float duration) {
    return fadeColor(text, to, duration);
}

int Tween::kill(const Transform& t) {
    return kill(static_cast<const void*>(&t));
}
int Tween::kill(const Component& c) {
    return kill(keyOf(c));
}

int Tween::kill(const void* target) {
    TweenService* svc = service();
    return svc ? svc->kill(target) : 0;
}

} // namespace nh
