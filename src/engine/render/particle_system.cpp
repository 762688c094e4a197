/*
 * Spawns, ages, moves and retires particles on the CPU and keeps a world box around the live ones.
 * Update() drives simulate(), which first steps and compacts the old particles, then emits new
 * ones, then rebuilds the bounds, so a new particle starts the next frame at age zero. spawn() and
 * worldPosition() read the cached world_ matrix, which is why Emit() and simulate() refresh it
 * first.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "core/time.h"
#include "core/transform.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_scene.h"

namespace nh {

namespace {
constexpr float kGravity = 9.81f;

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

std::shared_ptr<Sprite> defaultParticleSprite() {
    static std::shared_ptr<Sprite> sprite = [] {
        auto s = std::make_shared<Sprite>();
        s->texture = textures::softDot();
        return s;
    }();
    return sprite;
}

ParticleSystem::~ParticleSystem() {
    RenderScene::particles().remove(this);
}

// The lowest seed bit is forced on because a zero state would stay zero through every xorshift
// step in random01().
void ParticleSystem::Awake() {
    // Seeded off the engine's generator, so the same run seed gives the same particles.
    rng_ = (uint64_t(Random::next()) << 32 | Random::next()) | 1;
    world_ = transform().localToWorld();
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    RenderScene::particles().add(this);
}
void ParticleSystem::OnDisable() {
    RenderScene::particles().remove(this);
}

void ParticleSystem::Update() {
    simulate(Time::deltaTime());
}

float ParticleSystem::random01() {
    // xorshift64*: cheap, and the emitter's own.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, as many as a float holds exactly, so the result runs from 0 up to but
    // never reaching 1.
    return float((rng_ * 2685821657736338717ull) >> 40) / float(1ull << 24);
}

// On a system already playing this only drops the pending fraction of a particle; the loop clock
// and the burst belong to a fresh start.
void ParticleSystem::Play() {
    if (!playing_) loopTime_ = 0;
    const bool starting = !playing_;
    playing_ = true;
    toEmit_ = 0;
    if (starting) Emit(burst);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
    updateBounds();
}

void ParticleSystem::Emit(int count) {
    world_ = transform().localToWorld();
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) spawn();
    updateBounds();
}

void ParticleSystem::spawn() {
    // A direction within the cone around +Z, spread evenly over its cap.
    const float half = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // Even steps in the cosine cover even areas of a sphere. With a spread of 180 the cosine runs
    // from 1 to -1, and a draw of 0.5 gives 0, straight sideways.
    const float cosAngle = 1 - random01() * (1 - std::cos(half));
    const float sinAngle = std::sqrt(std::max(0.0f, 1 - cosAngle * cosAngle));
    const float around = random01() * 2 * 3.14159265f;
    const Vec3 local(sinAngle * std::cos(around), sinAngle * std::sin(around), cosAngle);
    Particle p;
    // The floor keeps life above zero, since sizeOf() and colorOf() divide by it. A lifetime of 2
    // with a spread of 0.5 gives 1 to 3 seconds.
    p.life = std::max(0.01f, lifetime * (1 + lifetimeSpread * randomSigned()));
    const float v = std::max(0.0f, speed + speedSpread * randomSigned());
    Vec3 start(0);
    if (emitBox != Vec3(0))
        start =
            Vec3(randomSigned() * emitBox.x, randomSigned() * emitBox.y, randomSigned() * emitBox.z) * 0.5f;
    if (simulationSpace == Space::Local) {
        p.position = start;
        p.velocity = local * v;
    } else {
        p.position = Vec3(world_ * glm::vec4(start, 1));
        // Normalised so the emitter's scale does not change the speed.
        p.velocity = glm::normalize(glm::mat3(world_) * local) * v;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    world_ = transform().localToWorld();
    // Ageing and motion.
    Vec3 pull(0, -kGravity * gravity, 0);
    // Local particles pass through world_ when placed, so gravity is first taken back through its
    // inverse to end up pointing down in the world. At a uniform scale of 2 the local pull is
    // halved. A flattened matrix has no inverse and leaves the pull as it is.
    if (simulationSpace == Space::Local) {
        const glm::mat3 linear(world_);
        if (std::abs(glm::determinant(linear)) > 1e-12f) pull = glm::inverse(linear) * pull;
    }
    // Clamped so a long frame stops a particle instead of reversing it: drag 2 over 0.6 s would
    // give -0.2.
    const float keep = std::max(0.0f, 1 - drag * dt);
    // Survivors move down in place and keep their order; alive never passes i, so no unread
    // particle is overwritten.
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity = (p.velocity + pull * dt) * keep;
        p.position += p.velocity * dt;
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    // Emission.
    if (playing_) {
        float emitFor = dt;
        loopTime_ += dt;
        if (loopTime_ >= duration) {
            // A duration of zero must not enter the loop below, which would never end.
            if (looping && duration > 0) {
                while (loopTime_ >= duration) loopTime_ -= duration;
                for (int i = 0; i < burst && int(particles_.size()) < maxParticles; ++i) spawn();
            } else {
                // Only the part of the step before the end emits: 4.9 s plus a 0.3 s step against
                // a duration of 5 leaves 0.1 s.
                emitFor -= loopTime_ - duration;
                playing_ = false;
            }
        }
        toEmit_ += std::max(0.0f, rate) * std::max(0.0f, emitFor);
        // The fraction carries over: 0.16 a step yields a particle on the seventh. At the cap the
        // whole ones are still used up, so no backlog bursts out once there is room.
        while (toEmit_ >= 1) {
            toEmit_ -= 1;
            if (int(particles_.size()) < maxParticles) spawn();
        }
    }
    updateBounds();
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::colorOf(const Particle& p) const {
    return lerp(startColor, endColor, std::clamp(p.age / p.life, 0.0f, 1.0f));
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    if (simulationSpace == Space::Local) return Vec3(world_ * Vec4(p.position, 1));
    return p.position;
}

void ParticleSystem::updateBounds() {
    bounds_ = Bounds{};
    const float reach = std::max(std::abs(startSize), std::abs(endSize)) * 0.5f;
    for (const Particle& p : particles_) {
        const Vec3 at = worldPosition(p);
        bounds_.add(at - Vec3(reach));
        bounds_.add(at + Vec3(reach));
    }
}

} // namespace nh
