/*
 * Turns a press of the flush lever into lever movement, a sound and two moving water surfaces.
 * Start looks up the surfaces and their markers from two levels above this object and records the
 * lever part's resting angles. PushButton moves nothing itself: it sets the timers and the flushed
 * flag, and Update works from those every frame. The lever swings on its own timer, while the flag
 * decides whether both surfaces sink or rise.
 */
#include "game/devices/toilet.h"

#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "core/time.h"
#include "engine/audio/audio_source.h"
#include "game/player/functions.h"

using namespace nh;

namespace {
constexpr float refillTime = 5;
constexpr float leverDown = 1;

// The water surface and its "Top" and "Bottom" markers, the markers moved to the surface's
// parent so that they stay where they are while the surface moves.
void findWater(Transform* toilet, const char* name, Ref<Transform>& water, Ref<Transform>& top,
               Ref<Transform>& bottom) {
    Transform* w = toilet ? toilet->find(name) : nullptr;
    water = Ref<Transform>(w);
    if (!w) return;
    Transform* t = w->find("Top");
    Transform* b = w->find("Bottom");
    top = Ref<Transform>(t);
    bottom = Ref<Transform>(b);
    if (t) t->setParent(w->parent());
    if (b) b->setParent(w->parent());
}

// Moves by a fraction of the distance left, so the surface slows as it nears the marker. With f at
// 0.04, a gap of 1 becomes 0.96, then about 0.92.
void ease(Transform& t, const Vec3& to, float f) {
    t.setPosition(t.position() + (to - t.position()) * f);
}
} // namespace

void Toilet::Start() {
    Transform* part = transform().parent();
    Transform* toilet = part ? part->parent() : nullptr;
    findWater(toilet, "WaterCistern", waterCistern, waterCisternTop, waterCisternBottom);
    findWater(toilet, "WaterBowl", waterBowl, waterBowlTop, waterBowlBottom);
    if (part) closedRotation = part->localEulerAngles();
    openedRotation = closedRotation + Vec3(0, -60, 0);
    leverAngles = closedRotation;
}

void Toilet::PushButton() {
    flush = leverDown;
    auto* source = getComponent<AudioSource>();
    // The lever has already been pulled by now, so a press on an empty cistern still moves it but
    // only plays the other sound. The five seconds of refill run from the flush itself, draining
    // included.
    if (flushed || refill > 0) {
        Functions::PlaySound(noWaterSound, source, 1, 0.1f);
        return;
    }
    Functions::PlaySound(flushSound, source, 1, 0.1f);
    refill = refillTime;
    flushed = true;
}

void Toilet::Update() {
    const float dt = Time::deltaTime();
    if (refill > 0) refill -= dt;
    Vec3 target = closedRotation;
    if (flush > 0) {
        flush -= dt;
        target = openedRotation;
    }
    const float lever = std::clamp(2 * dt, 0.0f, 1.0f);
    // The difference must come from the stored angles. Going from 0 to -60 with a 0.02 s frame
    // gives -2.4; read back as 357.6, the next step would head for -60 the long way round.
    leverAngles += (target - leverAngles) * lever;
    if (Transform* part = transform().parent()) part->setLocalEulerAngles(leverAngles);

    if (!waterCistern || !waterBowl || !waterCisternTop || !waterCisternBottom || !waterBowlTop ||
        !waterBowlBottom)
        return;
    if (flushed) {
        // Easing never quite reaches the marker, so being within 0.1 of it counts as empty. Only
        // the cistern is tested, and the bowl turns to filling along with it.
        if (std::fabs(waterCistern->position().y - waterCisternBottom->position().y) < 0.1f) flushed = false;
        const float f = std::clamp(2 * dt, 0.0f, 1.0f);
        ease(*waterCistern, waterCisternBottom->position(), f);
        ease(*waterBowl, waterBowlBottom->position(), f);
    } else {
        // A tenth of the draining rate. The clamp keeps a long frame from carrying the water past
        // its marker.
        const float f = std::clamp(0.2f * dt, 0.0f, 1.0f);
        ease(*waterCistern, waterCisternTop->position(), f);
        ease(*waterBowl, waterBowlTop->position(), f);
    }
}
