#pragma once
// A small interface scene for the UI tests: an 800 x 600 screen, canvases and widgets built in
// code, and touches fed to the interface service one frame at a time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/describe.h"
#include "core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_service.h"
#include "support/world.h"

namespace nh::test {

struct Placement {
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, size{100, 100}, position{0};
};

struct UiWorld {
    World w;
    UiService* ui = nullptr;
    std::vector<Touch> touches;
    Vec2 keys{0}; // the keys' movement axes

    UiWorld() {
        registerUiComponents();
        Screen::setSize(800, 600);
        ui = w.runtime.addService(std::make_unique<UiService>([this] { return touches; }));
        ui->setMoveSource([this] { return keys; });
    }
    ~UiWorld() { Screen::setSize(1280, 720); }
    UiWorld(const UiWorld&) = delete;
    UiWorld& operator=(const UiWorld&) = delete;

    // A screen-space canvas that takes touches unless told otherwise.
    GameObject* canvas(const std::string& name, int sortingOrder = 0, bool takesTouches = true) {
        GameObject* c = w.object(name);
        c->addComponent<Canvas>()->sortingOrder = sortingOrder;
        if (takesTouches) c->addComponent<CanvasRaycaster>();
        return c;
    }
    GameObject* widget(const std::string& name, GameObject* parent, const Placement& p = {}) {
        GameObject* o = w.object(name, parent);
        auto* r = o->addComponent<RectTransform>();
        r->anchorMin = p.anchorMin;
        r->anchorMax = p.anchorMax;
        r->pivot = p.pivot;
        r->sizeDelta = p.size;
        r->setAnchoredPosition(p.position);
        return o;
    }
    // A widget with a raycast-target image, the way every control is drawn.
    GameObject* imageWidget(const std::string& name, GameObject* parent, const Placement& p = {}) {
        GameObject* o = widget(name, parent, p);
        o->addComponent<Image>();
        return o;
    }

    // One frame with these touches.
    void frame(std::vector<Touch> t = {}) {
        touches = std::move(t);
        w.step();
        touches.clear();
    }
    void frame(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }
    static Touch touch(int finger, Touch::Phase phase, Vec2 at) { return {finger, phase, at, Vec2(0)}; }
    // A finger that goes down at `from` and lifts at `to`, over three frames.
    void tap(Vec2 from, Vec2 to, int finger = 0) {
        frame({touch(finger, Touch::Phase::Began, from)});
        frame({touch(finger, Touch::Phase::Moved, to)});
        frame({touch(finger, Touch::Phase::Ended, to)});
    }
    void tap(Vec2 at, int finger = 0) { tap(at, at, finger); }
};

struct UiScene : ::testing::Test, UiWorld {};

// Sets a registered field the way the scene loader does, before the object comes to life.
template <class C, class M> void setField(C* c, const char* name, const M& value) {
    const FieldInfo* f = c->type().field(name);
    ASSERT_NE(f, nullptr) << name;
    f->set(c, FieldTraits<M>::get(value));
}

} // namespace nh::test
