// A frame of the menu scene, headless, with its rain falling and its music playing: the front
// end must leave a phone's battery alone.
#include <benchmark/benchmark.h>

#include "content/registry.h"
#include "content/scene_loader.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/settings.h"
#include "engine/audio/audio_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_service.h"

namespace {

void BM_MenuSceneFrame(benchmark::State& state) {
    nh::content::registerAllComponents();
    nh::Screen::setSize(1920, 1080);
    nh::Settings settings; // memory only: the privacy question is asked, as on a first start
    nh::Settings::setCurrent(&settings);
    {
        nh::Runtime rt;
        rt.addService(std::make_unique<nh::UiService>());
        rt.addService(std::make_unique<nh::AudioService>());
        rt.addService(std::make_unique<nh::TweenService>());
        rt.setSceneLoader([](nh::Runtime& r, int) {
            nh::content::SceneLoader loader(r, NH_SOURCE_SCENES "/templates");
            nh::content::LoadErrors errors;
            return loader.loadFile(NH_SOURCE_SCENES "/menu.json", errors);
        });
        if (!rt.loadSceneNow(1)) {
            state.SkipWithError("the menu scene did not load");
            nh::Settings::setCurrent(nullptr);
            return;
        }
        for (int i = 0; i < 60; ++i) rt.step(1.0 / 60);
        for (auto _ : state) rt.step(1.0 / 60);
    }
    nh::Settings::setCurrent(nullptr);
}
BENCHMARK(BM_MenuSceneFrame);

} // namespace
