// A frame of the game scene, headless, with the house's openables at rest and with every one of
// them kept on the move, so their easing shows against the frame budget.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/game_app.h"
#include "core/runtime.h"
#include "game/openables/interact.h"

namespace {

void BM_HouseOpenablesFrame(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    const std::string settings = (std::filesystem::temp_directory_path() / "nh_bench_settings.txt").string();
    auto parsed = nh::app::parseOptions(
        {"--headless", "--scene", "2", "--seed", "1", "--difficulty", "4", "--settings", settings});
    nh::app::GameApp game(parsed.options, NH_SOURCE_DIR "/scenes");
    if (!parsed.ok() || game.prepare() != 0) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    nh::Runtime& rt = game.runtime();
    for (int i = 0; i < 60; ++i) rt.step(1.0 / 60);
    std::vector<Interact*> openables;
    for (Interact* i : rt.findObjectsOfType<Interact>())
        if (i->type != Interact::Type::Button && i->type != Interact::Type::Lock) {
            i->lockedWith.reset();
            i->requiredToBeOpen.clear();
            i->requiredToBeClosed.clear();
            openables.push_back(i);
        }
    int frame = 0;
    for (auto _ : state) {
        if (moving && frame++ % 90 == 0)
            for (Interact* i : openables) i->Toggle();
        rt.step(1.0 / 60);
    }
    state.counters["openables"] = double(openables.size());
}
BENCHMARK(BM_HouseOpenablesFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
