#pragma once
// A particle emitter: sparks, steam, smoke, rain and splashes, the bits of an explosion. The
// particles are simulated on the CPU each frame (game time, so a pause holds them) and drawn
// as quads facing the camera, all of one emitter in one draw. Each emitter draws its own
// random numbers from a generator seeded off the engine's at wake, so a run with the same seed
// makes the same particles.
//
// Particles leave along the emitter's +Z, within `spread` degrees of it (180 sprays every way),
// from its origin or from anywhere in its `emitBox`,
// at `speed` give or take `speedSpread`; gravity pulls them down at `gravity` times 9.81; their
// size and colour run from the start to the end value over their life.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/describe.h"
#include "core/texture.h"
#include "engine/render/bounds.h"

namespace nh {

class ParticleSystem : public Behaviour {
    NH_COMPONENT(ParticleSystem);

public:
    NH_ENUM(BlendMode, Alpha, Additive)
    NH_ENUM(Space, World, Local)

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;      // seconds of emission per loop
    float rate = 10;         // particles a second while emitting
    int burst = 0;           // particles at once at the start of each loop
    int maxParticles = 1000; // emission stops while this many live
    float lifetime = 2;
    float lifetimeSpread = 0; // fraction of the lifetime, either way
    float speed = 1;
    float speedSpread = 0;
    float spread = 15; // degrees from +Z
    // Particles start anywhere in this box around the emitter, in its own axes (a shower of rain
    // over a garden); a point when zero.
    Vec3 emitBox{0};
    float gravity = 0; // times 9.81, downward in the world
    float drag = 0;    // fraction of the speed lost each second
    float startSize = 0.1f;
    float endSize = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    BlendMode blend = BlendMode::Alpha;
    Space simulationSpace = Space::World;
    std::shared_ptr<Sprite> sprite; // a soft round dot without one

    struct Particle {
        Vec3 position; // in the world, or in the emitter's frame for Local
        Vec3 velocity;
        float age = 0;
        float life = 1;
    };

    void Play();
    // Stops emitting; the live particles run out their lives.
    void Stop();
    // Removes every live particle (emission goes on if playing).
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's size and colour at its age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;
    // A particle's place in the world.
    Vec3 worldPosition(const Particle& p) const;
    // Around the live particles, sizes included, as of the last step.
    const Bounds& bounds() const { return bounds_; }

    // Advances the simulation by `dt` game seconds; Update calls it with the frame time.
    void simulate(float dt);

    ~ParticleSystem() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float random01();
    float randomSigned() { return random01() * 2 - 1; }
    void spawn();
    void updateBounds();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float loopTime_ = 0;
    float toEmit_ = 0;
    uint64_t rng_ = 0;
    Mat4 world_{1};
    Bounds bounds_;

public:
    static void Describe(ComponentInfo<ParticleSystem>& c) {
        c.NH_FIELD(playOnAwake)
            .NH_FIELD(looping)
            .NH_FIELD(duration)
            .NH_FIELD(rate)
            .NH_FIELD(burst)
            .NH_FIELD(maxParticles)
            .NH_FIELD(lifetime)
            .NH_FIELD(lifetimeSpread)
            .NH_FIELD(speed)
            .NH_FIELD(speedSpread)
            .NH_FIELD(spread)
            .NH_FIELD(emitBox)
            .NH_FIELD(gravity)
            .NH_FIELD(drag)
            .NH_FIELD(startSize)
            .NH_FIELD(endSize)
            .NH_FIELD(startColor)
            .NH_FIELD(endColor)
            .NH_FIELD(blend)
            .NH_FIELD(simulationSpace)
            .NH_FIELD(sprite)
            .state("playing", &Self::playing_)
            .NH_MESSAGE(Play)
            .NH_MESSAGE(Stop)
            .NH_MESSAGE(Clear)
            .NH_MESSAGE(Emit)
            .state([](const ParticleSystem& p) {
                return ValueRecord{{"particles", int64_t(p.particleCount())}};
            });
    }
};

// The sprite drawn by emitters that name none.
std::shared_ptr<Sprite> defaultParticleSprite();

} // namespace nh
