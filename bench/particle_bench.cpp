// 2,000 live particles: the cost of simulating them in a headless frame, and of turning them
// into camera-facing quads for a draw (sorted from the back, as alpha blending needs). The draw
// calls of each emitter are counted from the frame plan.
#include <benchmark/benchmark.h>

#include "core/game_object.h"
#include "core/random.h"
#include "core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/frame_plan.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_geometry.h"

namespace {

using namespace nh;

// Smoke builds this many emitters and the draw-call counter divides by it, so the two agree when
// it changes.
constexpr int Emitters = 4;

// Each benchmark constructs its own before its timed loop, so setup and warm-up stay out of the
// figures.
struct Smoke {
    Runtime rt;
    std::vector<ParticleSystem*> emitters;
    Smoke() {
        registerRenderComponents();
        // Seeded before any emitter exists, so each run starts from the same random sequence.
        Random::seed(3);
        GameObject* cam = rt.createObject("Camera");
        cam->tag = "MainCamera";
        cam->transform().setPosition(Vec3(0, 1, -6));
        cam->addComponent<Camera>();
        for (int i = 0; i < Emitters; ++i) {
            GameObject* o = rt.createDetached("Smoke");
            o->transform().setPosition(Vec3(float(i) - 1.5f, 0, 0));
            auto* p = o->addComponent<ParticleSystem>();
            p->rate = 250; // 500 live each after two seconds
            p->lifetime = 2;
            p->speed = 1;
            p->spread = 25;
            p->gravity = -0.05f;
            p->startSize = 0.2f;
            p->endSize = 0.8f;
            p->maxParticles = 2000;
            // The fields above are set while the object is still detached, so its life begins with
            // them in place.
            rt.bringToLife(o);
            emitters.push_back(p);
        }
        // Three seconds of steps outlast the two-second lifetime, so births and deaths balance:
        // 250 a second for 2 s is 500 an emitter, 2,000 in all, well below each emitter's cap.
        for (int i = 0; i < 180; ++i) rt.step(1.0 / 60);
    }
    int live() const {
        int n = 0;
        for (auto* e : emitters) n += e->particleCount();
        return n;
    }
};

void BM_Particles2000Update(benchmark::State& state) {
    Smoke smoke;
    for (auto _ : state) smoke.rt.step(1.0 / 60);
    state.counters["particles"] = smoke.live();
    // Planned once, after the timed loop, so counting draw calls adds nothing to the frame time.
    FramePlanner planner;
    const FramePlan& plan = planner.build(smoke.rt, 1280, 720);
    state.counters["drawCallsPerEmitter"] = double(plan.stats.drawCalls) / Emitters;
}
BENCHMARK(BM_Particles2000Update)->Unit(benchmark::kMicrosecond);

void BM_Particles2000Quads(benchmark::State& state) {
    Smoke smoke;
    std::vector<SpriteVertex> vertices;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later iterations reuse the storage. The particles are
        // not stepped here, so each iteration works on the same set, seen from the camera position
        // that Smoke uses.
        vertices.clear();
        for (auto* e : smoke.emitters)
            buildParticleQuads(*e, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 1, -6), true, Vec4(0, 0, 1, 1),
                               vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["particles"] = smoke.live();
}
BENCHMARK(BM_Particles2000Quads)->Unit(benchmark::kMicrosecond);

} // namespace
