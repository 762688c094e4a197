// The watching girls: one sight test (cone and line of sight) in a house of walls, and a frame of
// the real game scene with all five girls watching, headless.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "apps/game_app.h"
#include "content/registry.h"
#include "core/log.h"
#include "core/runtime.h"
#include "core/vision_target.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_service.h"
#include "game/enemies/enemy_los.h"

namespace {

// A girl in a grid of 200 wall pieces, the player in her cone eight metres off, with a wall
// beside the line between them.
void BM_SightCheck(benchmark::State& state) {
    nh::content::registerAllComponents();
    nh::Runtime rt;
    rt.addService(std::make_unique<nh::PhysicsService>());
    for (int i = 0; i < 200; ++i) {
        nh::GameObject* wall = rt.createObject("Wall");
        wall->transform().setPosition({float(i % 20) * 3 - 30, 1.5f, float(i / 20) * 3 - 15 + 1.5f});
        wall->addComponent<nh::BoxCollider>()->size = {2.4f, 3, 0.2f};
    }
    nh::GameObject* girl = rt.createObject("Girl");
    girl->transform().setPosition({1.5f, 0, -2.5f});
    nh::GameObject* eye = rt.createObject("Eye", &girl->transform());
    eye->transform().setLocalPosition({0, 1.45f, 0});
    auto* los = girl->addComponent<Sightline::EnemyLOS>();
    los->eye = nh::Ref<nh::Transform>(&eye->transform());
    los->vision_angle = 50;
    los->vision_range = 10;
    nh::GameObject* player = rt.createObject("Player");
    player->transform().setPosition({1.5f, 0.08f, 5.5f});
    auto* marker = player->addComponent<nh::VisionTarget>();
    rt.step(1.0 / 60);
    bool seen = false;
    for (auto _ : state) {
        seen = los->CanSeeVisionTarget(marker, 0, 0);
        benchmark::DoNotOptimize(seen);
    }
    state.counters["seen"] = seen ? 1 : 0;
    state.counters["state"] = double(int(los->GetState()));
}
BENCHMARK(BM_SightCheck);

// The game scene headless at 1/60 s, the player standing in the garden while the girls patrol;
// the figure is one frame. The argument is the difficulty: 0 has no girls, 4 all five.
void BM_GirlsGameSceneFrame(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("nh_girls_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    nh::log::setMinimumLevel(nh::LogLevel::Warning);
    auto parsed = nh::app::parseOptions({"--headless", "--scene", "2", "--seed", "1", "--difficulty",
                                         std::to_string(state.range(0)), "--settings",
                                         (dir / "settings.txt").string()});
    nh::app::GameApp game(parsed.options, NH_BENCH_SCENES);
    if (game.prepare() != 0) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    nh::Runtime& rt = game.runtime();
    for (int i = 0; i < 120; ++i) rt.step(1.0 / 60);
    for (auto _ : state) rt.step(1.0 / 60);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GirlsGameSceneFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace
