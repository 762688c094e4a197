// The interface's per-frame work on a menu-sized scene: laying out and listing what to draw,
// and finding what a finger lands on.
#include <benchmark/benchmark.h>

#include "core/runtime.h"
#include "core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_raycast.h"

namespace {

// Eight panels of 24 buttons, each with a label: about 400 widgets.
struct MenuScene {
    nh::Runtime rt;
    // Components are registered and the screen size set before any widget is made. Both benchmarks
    // then use the scene unchanged in every iteration.
    MenuScene() {
        nh::registerUiComponents();
        nh::Screen::setSize(1920, 1080);
        nh::GameObject* canvas = rt.createObject("Canvas");
        canvas->addComponent<nh::Canvas>();
        canvas->addComponent<nh::CanvasRaycaster>();
        auto* scaler = canvas->addComponent<nh::CanvasScaler>();
        scaler->uiScaleMode = nh::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        for (int p = 0; p < 8; ++p) {
            nh::GameObject* panel = rt.createObject("Panel", &canvas->transform());
            // All eight panels fill the same parent, so their buttons lie on top of each other in
            // eight layers.
            panel->addComponent<nh::RectTransform>()->stretchToParent();
            // The panels cover everything, so their images are taken out of the search and the
            // buttons are left as targets.
            panel->addComponent<nh::Image>()->raycastTarget = false;
            for (int b = 0; b < 24; ++b) {
                nh::GameObject* button = rt.createObject("Button", &panel->transform());
                auto* r = button->addComponent<nh::RectTransform>();
                r->sizeDelta = {120, 30};
                // Four columns by six rows: x goes from -200 to 190 and y from -120 to 80. Steps
                // of 130 and 40 leave 10 between buttons of 120 by 30. The division b / 4 is meant
                // to drop the remainder; b = 6 gives column 2, row 1, at (60, -80).
                r->setAnchoredPosition({float(b % 4) * 130 - 200, float(b / 4) * 40 - 120});
                button->addComponent<nh::Image>();
                button->addComponent<nh::Button>();
                nh::GameObject* label = rt.createObject("Label", &button->transform());
                label->addComponent<nh::Text>()->text = "Option";
            }
        }
    }
};

void BM_CollectScreenUi(benchmark::State& state) {
    MenuScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(nh::collectScreenUi(scene.rt));
}
BENCHMARK(BM_CollectScreenUi);

void BM_RaycastUi(benchmark::State& state) {
    MenuScene scene;
    // The point is the middle of the 1920 by 1080 screen.
    for (auto _ : state) benchmark::DoNotOptimize(nh::raycastUi(scene.rt, {960, 540}));
}
BENCHMARK(BM_RaycastUi);

} // namespace
