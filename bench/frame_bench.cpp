// Cost of the runtime's frame: per-frame steps and resumed routines of 1,000 objects.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/runtime.h"

namespace {

struct Counter : nh::Behaviour {
    int count = 0;
    void Update() override { ++count; }
};

struct Idle : nh::Behaviour {};

struct Waiter : nh::Behaviour {
    int resumed = 0;
    void Start() override { startCoroutine(loop()); }
    nh::Routine loop() {
        for (;;) {
            co_await nh::nextFrame();
            ++resumed;
        }
    }
};

template <class C> void fill(nh::Runtime& rt, int n) {
    for (int i = 0; i < n; ++i) rt.createObject("o")->addComponent<C>();
    rt.step(1.0 / 60);
}

double frameNs(nh::Runtime& rt, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) rt.step(1.0 / 60);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / frames;
}

struct FrameCost {
    double frameNs, baselineNs;
};

// Steps a runtime of 1,000 `C` objects and one of 1,000 objects without per-frame work in turn,
// so the frame's fixed costs cancel out of the difference.
template <class C> FrameCost measureAgainstIdle(benchmark::State& state) {
    nh::Runtime baseline;
    fill<Idle>(baseline, 1000);
    nh::Runtime rt;
    fill<C>(rt, 1000);
    double base = 0, with = 0;
    for (auto _ : state) {
        base += frameNs(baseline, 1);
        with += frameNs(rt, 1);
    }
    const double n = double(state.iterations());
    return {with / n, base / n};
}

// ns per Update call.
void BM_FrameUpdate1000(benchmark::State& state) {
    FrameCost c = measureAgainstIdle<Counter>(state);
    state.counters["frame_ns"] = c.frameNs;
    state.counters["empty_frame_ns"] = c.baselineNs;
    state.counters["ns_per_step"] = (c.frameNs - c.baselineNs) / 1000.0;
}

// ns per resumed routine.
void BM_FrameRoutines1000(benchmark::State& state) {
    FrameCost c = measureAgainstIdle<Waiter>(state);
    state.counters["frame_ns"] = c.frameNs;
    state.counters["ns_per_routine"] = (c.frameNs - c.baselineNs) / 1000.0;
}

} // namespace

BENCHMARK(BM_FrameUpdate1000);
BENCHMARK(BM_FrameRoutines1000);
