/*
 * Runs the weather and the worn look of the scene: lightning with late thunder, flickering lamps,
 * film grain and rain. RainShower spawns drops up to a limit and forgets those that are gone,
 * while a Raindrop that hits something leaves a splash, and on water a ripple, before destroying
 * itself. Grain and GrainSwitch meet only in a stored setting, which Grain reads once in Start, so
 * a switch made later does not affect a Grain already running. Materials and base values are
 * fetched at start and reused by the updates.
 */
#include "game/props/atmosphere.h"

#include <algorithm>

#include "core/random.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "core/time.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/player/functions.h"

using namespace nh;

void Rain::Start() {
    // Has to be read before Strike runs, which returns to this colour after each flash. An ambient
    // colour set elsewhere later is lost at the next flash.
    oldAmbient = RenderSettings::ambient();
    startCoroutine("Strike");
}

// Each round draws new times. With lightTime 0.2 the flash comes 0.4 s after the storm wait, lasts
// 0.2 s, and the thunder follows 0.2 s after it ends.
Routine Rain::Strike() {
    for (;;) {
        lightTime = Random::range(0.1f, 0.3f);
        stormTime = Random::range(120.0f, 400.0f);
        co_await seconds(stormTime);
        co_await seconds(2 * lightTime);
        RenderSettings::setAmbient(Color{1, 1, 1, 1});
        co_await seconds(lightTime);
        RenderSettings::setAmbient(oldAmbient);
        co_await seconds(lightTime);
        if (!thunderSound.empty()) {
            const int i = Random::range(0, int(thunderSound.size()));
            Functions::PlaySound(thunderSound[size_t(i)], nullptr, 1, 0.1f);
        }
    }
}

void StreetLight::Start() {
    if (missing(Random::range(0, 10))) Destroy(gameObject());
}

void FlickeringLight::Start() {
    if (auto* r = getComponent<Renderer>()) mat = r->material();
    bulb = getComponent<Light>();
    if (!bulb && transform().parent()) bulb = transform().parent()->gameObject()->getComponent<Light>();
    // The base for every flicker. Scaling the current intensity instead would make the bulb darker
    // each time.
    if (bulb) bulbIntensity = bulb->intensity;
}

void FlickeringLight::Update() {
    // flicker restarts between 0 and 0.1 and counts up to 0.2, so a change comes roughly every 0.1
    // to 0.2 s.
    if (flicker < 0.2f) {
        flicker += Time::deltaTime();
        return;
    }
    // At 0.9 the halo's alpha falls to 0.225 and its scale to 0.97, while the bulb falls to 60
    // percent; at 1 all are at full strength.
    tint = Random::range(0.9f, 1.0f);
    if (mat) mat->setColor("_TintColor", Color{0.5f, 0.5f, 0.5f, 0.25f * tint});
    // The light swings further than the halo: a dying bulb, not a steady one.
    if (bulb) bulb->intensity = bulbIntensity * (1 - 4 * (1 - tint));
    transform().setLocalScale(Vec3(0.7f + 0.3f * tint));
    flicker = Random::range(0.0f, 0.1f);
}

void Grain::Start() {
    // Grain is on when nothing has been stored yet. GrainSwitch uses the same default, so the
    // toggle agrees with what is seen.
    if (Settings::current().getInt(GRAIN_PREF_KEY, 1) != 1) {
        gameObject()->setActive(false);
        return;
    }
    if (auto* r = getComponent<Renderer>()) mat = r->material();
}

void Grain::Update() {
    if (delay > 0) {
        delay -= Time::deltaTime();
        return;
    }
    const float a = Random::range(0.0f, 1.0f);
    const float b = Random::range(0.0f, 1.0f);
    if (mat) mat->setTextureOffset("_MainTex", Vec2(a, b));
    delay = Random::range(0.01f, 0.1f);
}

void GrainSwitch::Start() {
    if (!toggle) return;
    // Set without notifying, so that opening the settings does not store anything.
    toggle->setIsOnWithoutNotify(Settings::current().getInt(Grain::GRAIN_PREF_KEY, 1) == 1);
    // The listener may outlive this component, so it holds a Ref and checks it on each change.
    Ref<GrainSwitch> self(this);
    toggle->onValueChanged.add([self](bool on) {
        if (self) self->Store(on);
    });
}

void GrainSwitch::Store(bool on) {
    Settings::current().setInt(Grain::GRAIN_PREF_KEY, on ? 1 : 0);
    Settings::current().save();
}

void Raindrop::Start() {
    if (auto* body = getComponent<Rigidbody>()) body->addForce(Vec3(0, -1, 0) * Random::range(10.0f, 50.0f));
}

void Raindrop::OnCollisionEnter(const Collision& collision) {
    // Without a contact there is no point to place the effects at, so the drop lives on.
    if (collision.contacts.empty()) return;
    const Vec3 at = collision.contacts.front().point;
    Runtime& rt = Runtime::current();
    if (ripplePrefab && collision.gameObject() && collision.gameObject()->compareTag("Water"))
        rt.instantiate(ripplePrefab.get(), at, Quat(1, 0, 0, 0));
    if (splashPrefab)
        rt.instantiate(splashPrefab.get(), at, math::angleAxis(Random::range(0.0f, 360.0f), Vec3(0, 1, 0)));
    Destroy(gameObject());
}

void Ripple::Awake() {
    // Starts at nothing, or the ripple could show at the prefab's size before the first
    // LateUpdate.
    transform().setLocalScale(Vec3(0));
    if (auto* r = getComponent<Renderer>()) mat = r->material();
}

void Ripple::LateUpdate() {
    if (scale >= 1) {
        Destroy(gameObject());
        return;
    }
    // Grows and fades together: with speed 2 it takes half a second, and at half size the alpha is
    // 0.1. The clamp keeps the alpha from going negative; the object goes on the following update.
    scale = std::clamp(scale + Time::deltaTime() * speed, 0.0f, 1.0f);
    transform().setLocalScale(Vec3(size * scale));
    if (mat) mat->setColor("_TintColor", Color{0.2f, 0.2f, 0.2f, 0.2f * (1 - scale)});
}

void RainShower::Update() {
    Runtime& rt = Runtime::current();
    const double now = rt.time();
    for (Falling& f : drops)
        if (f.object && now - f.since >= lifetime) Destroy(f.object.get());
    // Removes expired drops and those that ended by themselves. This comes before spawning, so
    // their places are free again in the same frame.
    drops.erase(std::remove_if(drops.begin(), drops.end(),
                               [&](const Falling& f) { return !f.object || f.object->destroyed(); }),
                drops.end());
    // Written as a negation so that a NaN rate stops the rain as well.
    if (!drop || !(rate > 0)) return;
    // A long frame owes at most one batch: a hitch does not pour a bucket.
    due = std::min(due + Time::deltaTime() * rate, float(std::max(maxDrops, 1)));
    const Vec3 centre = transform().position();
    // At a rate of 50 a frame of 0.02 s owes one drop. While the list is full the debt waits, up
    // to the cap, and is paid as soon as places free up.
    while (due >= 1 && int(drops.size()) < maxDrops) {
        due -= 1;
        const Vec3 at =
            centre + Vec3(Random::range(-0.5f, 0.5f) * area.x, Random::range(-0.5f, 0.5f) * area.y,
                          Random::range(-0.5f, 0.5f) * area.z);
        if (GameObject* d = rt.instantiate(drop.get(), at, Quat(1, 0, 0, 0))) drops.push_back({d, now});
    }
}
