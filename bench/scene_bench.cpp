// Cost of unloading a scene: every object of the old scene destroyed when the next one loads.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/describe.h"
#include "core/runtime.h"

namespace {

struct Idle : nh::Behaviour {};

struct Waiter : nh::Behaviour {
    NH_COMPONENT(Waiter);
    void Start() override {
        startCoroutine(loop());
        invoke(&Waiter::Ping, 1000.0);
    }
    void Ping() {}
    nh::Routine loop() {
        for (;;) co_await nh::nextFrame();
    }
    static void Describe(nh::ComponentInfo<Waiter>& c) { c.NH_CALL(Ping); }
};

// Half the objects are roots, each with one child; one root in ten runs a routine and has a
// delayed call pending, as a scene's doors and lights do.
void fillScene(nh::Runtime& rt, int objects) {
    for (int i = 0; i < objects / 2; ++i) {
        nh::GameObject* root = rt.createObject("Root");
        root->addComponent<Idle>();
        if (i % 10 == 0) root->addComponent<Waiter>();
        rt.createObject("Child", &root->transform())->addComponent<Idle>();
    }
    rt.step(1.0 / 60);
}

void BM_SceneUnload(benchmark::State& state) {
    nh::registerComponent<Waiter>();
    const int objects = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<nh::Runtime>();
        rt->setSceneLoader([](nh::Runtime&, int) { return true; });
        fillScene(*rt, objects);
        state.ResumeTiming();
        rt->loadSceneNow(0);
        benchmark::DoNotOptimize(rt->roots().size());
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_SceneUnload)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
