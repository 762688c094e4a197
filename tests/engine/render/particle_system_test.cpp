// The particle emitter: how many it emits and when, where its particles go, how they look over
// their lives, that a run seed repeats them, and that each emitter is one draw.
#include "engine/render/particle_system.h"

#include <cmath>

#include "core/random.h"
#include "engine/render/sprite_geometry.h"
#include "render_fixture.h"

namespace nh::test {
namespace {

// Runs particle emitters through simulated time and checks what they hold, then what is built and
// drawn from them. emitter() makes a detached object, places it, applies the test's settings and
// only then brings it to life, so that burst, playOnAwake and the like are in place when it wakes.
// The tests then advance the world and read particles(), or pass the emitter to buildParticleQuads
// or the frame planner. The last test draws on a GL scene and reads pixels back.
struct ParticleScene : ::testing::Test, RenderWorld {
    ParticleSystem* emitter(const std::function<void(ParticleSystem&)>& setUp, Vec3 at = Vec3(0)) {
        GameObject* o = w.runtime.createDetached("Sparks");
        o->transform().setPosition(at);
        auto* p = o->addComponent<ParticleSystem>();
        setUp(*p);
        w.runtime.bringToLife(o);
        return p;
    }
};

TEST_F(ParticleScene, EmitsAtItsRateUpToItsCapAndForItsDuration) {
    struct Case {
        const char* name;
        float rate;
        int burst, maxParticles;
        bool looping;
        // The count and the playing state are read once, after this many simulated seconds.
        float duration, lifetime, after;
        int count;
        bool playing;
    };
    // A steady count is rate times lifetime: 30 * 2 = 60. The single loop emits 20 in its one
    // second and all still live at 3, yet it is no longer playing, so live particles alone do not
    // count as playing. The looping burst fires at 0, 1 and 2 seconds, giving 30 by 2.5.
    const std::vector<Case> cases = {
        {"a second at 30 a second", 30, 0, 1000, true, 5, 2, 1.0f, 30, true},
        {"steady once the first have died", 30, 0, 1000, true, 5, 2, 3.0f, 60, true},
        {"capped", 30, 0, 20, true, 5, 2, 1.0f, 20, true},
        {"a burst at the start only", 0, 25, 1000, false, 1, 2, 0.5f, 25, true},
        {"the burst has died out", 0, 25, 1000, false, 1, 2, 2.5f, 0, false},
        {"one loop of a second, then none", 20, 0, 1000, false, 1, 5, 3.0f, 20, false},
        {"a burst each loop", 0, 10, 1000, true, 1, 5, 2.5f, 30, true},
    };
    for (const Case& c : cases) {
        ParticleSystem* p = emitter([&](ParticleSystem& e) {
            e.rate = c.rate;
            e.burst = c.burst;
            e.maxParticles = c.maxParticles;
            e.looping = c.looping;
            e.duration = c.duration;
            e.lifetime = c.lifetime;
        });
        w.run(c.after);
        // One particle of slack covers a birth or death that falls on the step next to the time of
        // reading.
        EXPECT_NEAR(p->particleCount(), c.count, 1) << c.name;
        EXPECT_EQ(p->isPlaying(), c.playing) << c.name;
        // Removing the emitter and stepping once keeps each case's particles out of the next.
        Destroy(p->gameObject());
        w.step();
    }
}

TEST_F(ParticleScene, StopLetsTheLiveOnesRunOutAndPlayStartsAgain) {
    ParticleSystem* p = emitter([](ParticleSystem& e) {
        e.rate = 50;
        e.burst = 5;
        e.lifetime = 1;
    });
    w.run(0.5);
    const int live = p->particleCount();
    // The burst of 5 and 50 a second for half a second make about 30.
    EXPECT_GT(live, 25);
    // Sent by name, so this also checks that Stop can be reached as a message.
    p->gameObject()->sendMessage("Stop");
    EXPECT_FALSE(p->isPlaying());
    // At 1.2 seconds everything born before 0.2 has outlived its one second, the burst included,
    // while those born up to 0.5 remain. One more second ends them all.
    w.run(0.7);
    EXPECT_LT(p->particleCount(), live) << "no new ones, the oldest gone";
    EXPECT_GT(p->particleCount(), 0);
    w.run(1.0);
    EXPECT_EQ(p->particleCount(), 0);
    p->Play();
    // No step runs after Play(), so the burst must be emitted inside the call.
    EXPECT_EQ(p->particleCount(), 5) << "the burst";
    // Clear() drops the particles without stopping the emitter.
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isPlaying());

    // Not playing on wake: nothing until Play.
    ParticleSystem* idle = emitter([](ParticleSystem& e) { e.playOnAwake = false; });
    w.run(1);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_EQ(idle->particleCount(), 0);
}

TEST_F(ParticleScene, ParticlesLeaveAlongTheEmittersForwardWithinTheSpreadAndFall) {
    ParticleSystem* p = emitter(
        [](ParticleSystem& e) {
            e.rate = 200;
            e.speed = 2;
            e.spread = 20;
            e.lifetime = 10;
        },
        Vec3(1, 2, 3));
    // Turned before time runs, so the particles emitted during the run leave along +X.
    p->transform().setEulerAngles(Vec3(0, 90, 0)); // +Z turned to +X
    w.run(0.5);
    ASSERT_GT(p->particleCount(), 50);
    for (const auto& q : p->particles()) {
        const Vec3 d = glm::normalize(q.velocity);
        // The x of a unit vector is the cosine of its angle to +X, so spread is the largest angle
        // off the forward axis. The extra half degree allows for rounding.
        EXPECT_GE(d.x, std::cos(glm::radians(20.5f))) << d.x << " " << d.y << " " << d.z;
        EXPECT_NEAR(glm::length(q.velocity), 2, 1e-3);
    }

    // Dropped from rest: it falls as gravity says.
    ParticleSystem* drop = emitter([](ParticleSystem& e) {
        e.rate = 0;
        e.burst = 1;
        e.speed = 0;
        e.gravity = 1;
        e.lifetime = 5;
    });
    w.run(1.0);
    ASSERT_EQ(drop->particleCount(), 1);
    // One second of fall covers 0.5 * 9.81, about 4.9; the tolerance leaves room for moving in
    // discrete steps.
    EXPECT_NEAR(drop->particles()[0].position.y, -0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(drop->particles()[0].velocity.y, -9.81f, 0.2f);
}

// A box of emission turns with the emitter: rain from a flat box turned to point down starts
// anywhere over the ground it covers, and only there.
TEST_F(ParticleScene, ABoxOfEmissionStartsParticlesAnywhereInsideIt) {
    ParticleSystem* p = emitter(
        [](ParticleSystem& e) {
            e.rate = 0;
            e.burst = 400;
            e.maxParticles = 400;
            e.speed = 0;
            e.lifetime = 5;
            // Full sizes, not half sizes: 8 gives 4 either side of the emitter. The turn below
            // carries the box's y onto world z, so z spreads by 2 either side, and the zero depth
            // keeps all at height 10.
            e.emitBox = Vec3(8, 4, 0);
            e.transform().setEulerAngles(Vec3(90, 0, 0)); // +Z down, the box lies flat
        },
        Vec3(1, 10, 3));
    w.step();
    ASSERT_EQ(p->particleCount(), 400);
    // Starts inside out, so the first particle sets both ends.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& q : p->particles()) {
        lo = glm::min(lo, q.position);
        hi = glm::max(hi, q.position);
    }
    EXPECT_NEAR(lo.y, 10, 1e-3f);
    EXPECT_NEAR(hi.y, 10, 1e-3f);
    // Spread over the whole box: four by two either side of the emitter.
    EXPECT_GE(lo.x, 1 - 4 - 1e-3f);
    EXPECT_LE(hi.x, 1 + 4 + 1e-3f);
    // With 400 evenly spread starts, the chance that none lands in the outer 0.5 of 8 is
    // (15/16)^400, about 6e-12, so these inner limits do not depend on a lucky seed.
    EXPECT_LT(lo.x, 1 - 3.5f);
    EXPECT_GT(hi.x, 1 + 3.5f);
    EXPECT_GE(lo.z, 3 - 2 - 1e-3f);
    EXPECT_LE(hi.z, 3 + 2 + 1e-3f);
    EXPECT_LT(lo.z, 3 - 1.5f);
    EXPECT_GT(hi.z, 3 + 1.5f);
}

TEST_F(ParticleScene, LocalParticlesMoveWithTheEmitterWorldOnesStayBehind) {
    auto still = [](ParticleSystem& e) {
        e.rate = 0;
        e.burst = 3;
        // With no speed, any shift seen later comes from moving the emitter.
        e.speed = 0;
        e.lifetime = 10;
    };
    ParticleSystem* world = emitter(still);
    ParticleSystem* local = emitter([&](ParticleSystem& e) {
        still(e);
        e.simulationSpace = ParticleSystem::Space::Local;
    });
    // The burst has to be out before the emitters move; otherwise world particles could start at
    // the new place.
    w.step();
    world->transform().setPosition(Vec3(5, 0, 0));
    local->transform().setPosition(Vec3(5, 0, 0));
    w.step();
    EXPECT_NEAR(world->worldPosition(world->particles()[0]).x, 0, 1e-4);
    EXPECT_NEAR(local->worldPosition(local->particles()[0]).x, 5, 1e-4);
    // The bounds are in world space even when the particles are stored relative to the emitter.
    EXPECT_NEAR(local->bounds().center().x, 5, 1e-4);
}

TEST_F(ParticleScene, SizeAndColourRunOverTheirLives) {
    ParticleSystem* p = emitter([](ParticleSystem& e) {
        e.rate = 0;
        e.burst = 1;
        e.lifetime = 2;
        e.startSize = 0.2f;
        e.endSize = 1.0f;
        e.startColor = Color{1, 0.5f, 0, 1};
        e.endColor = Color{0, 0.5f, 1, 0};
    });
    // Half of the two-second life: size 0.2 + 0.5 * 0.8 = 0.6, and red, blue and alpha all at 0.5.
    // Green starts and ends equal, so it would show nothing.
    w.run(1.0);
    ASSERT_EQ(p->particleCount(), 1);
    const auto& q = p->particles()[0];
    EXPECT_NEAR(p->sizeOf(q), 0.6f, 0.01f);
    const Color c = p->colorOf(q);
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_NEAR(c.b, 0.5f, 0.01f);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    // A pause holds them.
    w.runtime.setTimeScale(0);
    w.run(1.0);
    EXPECT_NEAR(p->sizeOf(p->particles()[0]), 0.6f, 0.01f);
    w.runtime.setTimeScale(1);
}

TEST_F(ParticleScene, TheRunSeedRepeatsTheParticles) {
    auto spray = [](ParticleSystem& e) {
        e.rate = 100;
        e.spread = 90;
        e.speed = 3;
        e.speedSpread = 1;
        e.lifetimeSpread = 0.5f;
    };
    auto positions = [&](uint64_t seed) {
        // Seeded before the emitter exists, so all it draws comes from the start of the sequence.
        Random::seed(seed);
        ParticleSystem* p = emitter(spray);
        w.run(0.5);
        std::vector<float> out;
        for (const auto& q : p->particles())
            out.insert(out.end(), {q.position.x, q.position.y, q.position.z});
        // The old emitter must be gone before the next run, or it would go on emitting beside the
        // new one.
        Destroy(p->gameObject());
        w.step();
        return out;
    };
    const auto a = positions(7), b = positions(7), c = positions(8);
    EXPECT_FALSE(a.empty());
    // Exact equality of floats: the same seed must repeat every position to the last bit.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// A particle at the eye would fill the view: it fades within a few sizes and vanishes within one.
TEST_F(ParticleScene, ParticlesAtTheEyeFadeOut) {
    struct Case {
        float distance; // from the eye, in particle sizes
        // -1 stands for no quad at all, not for a transparent one.
        int alpha;      // of 255
    };
    // Three sizes is midway between vanishing at 1 and full strength at 5, so alpha is 0.5 * 255,
    // about 128.
    const Case cases[] = {{0.5f, -1}, {1.0f, -1}, {3.0f, 128}, {5.0f, 255}, {40.0f, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ParticleSystem* p = emitter([](ParticleSystem& e) {
            e.rate = 0;
            e.speed = 0;
            e.lifetime = 10;
            e.startSize = e.endSize = 0.2f;
            e.startColor = e.endColor = Color{1, 1, 1, 1};
        });
        // Emitted directly with no time run, so the particle sits at the origin and the eye's z
        // alone sets the distance: 3 sizes of 0.2 put it at -0.6.
        p->Emit(1);
        std::vector<SpriteVertex> v;
        buildParticleQuads(*p, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -0.2f * c.distance), true,
                           Vec4(0, 0, 1, 1), v);
        if (c.alpha < 0) {
            EXPECT_TRUE(v.empty());
        } else {
            // Two triangles of three vertices for one particle.
            ASSERT_EQ(v.size(), 6u);
            EXPECT_NEAR(v[0].color[3], c.alpha, 1);
        }
    }
}

TEST_F(ParticleScene, QuadsFaceTheCameraAndSortFromTheBack) {
    ParticleSystem* p = emitter([](ParticleSystem& e) {
        e.rate = 0;
        e.burst = 0;
        e.speed = 0;
        e.lifetime = 10;
        e.startSize = e.endSize = 1;
    });
    // The near particle is emitted first and stays at z = 0 when the emitter moves, so emission
    // order is the reverse of the order wanted and only sorting can give it. The eye at -10 is far
    // enough away for neither to fade.
    p->Emit(1);
    p->transform().setPosition(Vec3(0, 0, 5));
    p->Emit(1);
    std::vector<SpriteVertex> v;
    buildParticleQuads(*p, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -10), true, Vec4(0, 0, 1, 1), v);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].position[2], 5) << "the far one first";
    EXPECT_FLOAT_EQ(v[6].position[2], 0);
    // A unit square across the view's right and up.
    EXPECT_FLOAT_EQ(v[2].position[0] - v[0].position[0], 1);
    EXPECT_FLOAT_EQ(v[2].position[1] - v[0].position[1], 1);
}

TEST_F(ParticleScene, EachEmitterIsOneDrawWhateverItsCount) {
    camera(Vec3(0, 0, -5));
    for (int i = 0; i < 3; ++i)
        emitter(
            [](ParticleSystem& e) {
                e.rate = 400;
                e.spread = 60;
                e.lifetime = 3;
            },
            Vec3(float(i) - 1, 0, 0));
    w.run(1.0);
    FramePlanner planner;
    const FramePlan& plan = planner.build(w.runtime, 320, 180);
    EXPECT_EQ(plan.stats.drawCalls, 3);
    // All three emitters share one pass, with one transparent entry each.
    ASSERT_EQ(plan.passes.size(), 1u);
    EXPECT_EQ(plan.passes[0].transparent.size(), 3u);
}

} // namespace
} // namespace nh::test

namespace nh::test {
namespace {

TEST_F(GlScene, AdditiveParticlesBrightenTheView) {
    registerRenderComponents();
    camera();
    GameObject* o = w.runtime.createDetached("Embers");
    o->transform().setPosition(Vec3(0, 0, 4));
    auto* p = o->addComponent<ParticleSystem>();
    p->rate = 0;
    p->burst = 300;
    p->speed = 0.6f;
    // Up to 180 degrees off forward is every direction, so the particles form a ball. In half a
    // second at 0.6 they get 0.3 from the centre, no more than their own size, and so overlap
    // heavily.
    p->spread = 180;
    p->lifetime = 5;
    p->startSize = p->endSize = 0.3f;
    p->startColor = p->endColor = Color{1, 0.5f, 0.1f, 1};
    p->blend = ParticleSystem::BlendMode::Additive;
    w.runtime.bringToLife(o);
    w.run(0.5);
    const FrameStats drawn = draw();
    EXPECT_EQ(drawn.drawCalls, 1) << "300 particles, one draw";
    // The planned count must agree with what was really drawn.
    EXPECT_EQ(planned_.drawCalls, 1);
    const Pixel c = centre();
    EXPECT_GT(c.r, 200) << "many embers add up in the middle";
    // Each ember adds ten times as much red as blue, so red stays ahead in the sum.
    EXPECT_GT(c.r, c.b);
    EXPECT_FALSE(lit(2, 2)) << "none reach the corner";
}

} // namespace
} // namespace nh::test
