// One simulated frame of the real game scene, headless, at difficulty 4 (every girl awake), with
// the player walking a scripted loop on the joystick: the figure the rest of the game is held
// to. The benchmark's own time is the mean; the counters give the median and the 90th and 99th
// percentiles of the frames, which a stray slow frame (a scene reload after a death) cannot move,
// and the slowest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "apps/game_app.h"
#include "content/scene_files.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/runtime.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/ui_commands.h"

namespace {

using namespace nh;

void BM_GameSceneFrame(benchmark::State& state) {
    log::setMinimumLevel(LogLevel::Error);
    const auto settings = std::filesystem::temp_directory_path() / "nh_game_scene_bench_settings.txt";
    auto parsed = app::parseOptions(
        {"--headless", "--scene", "2", "--seed", "5", "--difficulty", "4", "--settings", settings.string()});
    if (!parsed.ok()) {
        state.SkipWithError(parsed.error.c_str());
        return;
    }
    app::GameApp game(parsed.options, content::defaultScenesDir(""));
    if (game.prepare() != 0) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    Runtime& rt = game.runtime();
    const double dt = 1.0 / 60;
    for (int i = 0; i < 60; ++i) rt.step(dt); // past the opening fade

    // Forward, right, back, left: two seconds each.
    const float path[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    GameObject* player = rt.findWithTag("Player");
    if (!player) {
        state.SkipWithError("the game scene has no player");
        return;
    }
    double walked = 0;
    Vec3 last = player->transform().position();
    std::vector<double> frames;
    frames.reserve(size_t(state.max_iterations));
    long frame = 0;
    for (auto _ : state) {
        if (frame % 120 == 0)
            if (FixedJoystick* j = ui::findJoystick(rt)) {
                const auto& leg = path[(frame / 120) % 4];
                j->setAxes(leg[0], leg[1]);
            }
        const auto t0 = std::chrono::steady_clock::now();
        rt.step(dt);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++frame;
        const Vec3 now = player->transform().position();
        walked += glm::length(now - last);
        last = now;
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["max_ms"] = frames.back();
        state.counters["walked_m"] = walked; // the path was walked, not stood at
    }
    std::filesystem::remove(settings);
}
BENCHMARK(BM_GameSceneFrame)->Iterations(4000)->Unit(benchmark::kMillisecond);

} // namespace
