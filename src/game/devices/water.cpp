/*
 * Runs two kinds of handle that share a timing scheme: a press sets count to zero, and Update
 * turns the handle until count reaches turnTime, showing or hiding the effect on the way. The
 * valve's press works only once the player's fuse and engine flags are set, and it then switches
 * on the static Faucet::waterIsOn. The taps read that flag in Update, so they depend on the valve
 * without holding a reference to it.
 */
#include "game/devices/water.h"

#include "core/game_object.h"
#include "core/random.h"
#include "core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/sound_manager.h"
#include "game/openables/interact.h"
#include "game/openables/key_pad.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
// At turnSpeed this gives about 100 degrees for one press. The count is tested before the frame's
// time is added, so the last step can go slightly beyond.
constexpr float turnTime = 2;
constexpr float turnSpeed = 50; // degrees a second
// The effect appears this far into an opening turn, but on closing it stays until the turn has
// finished.
constexpr float showAfter = 0.5f;

struct Flicker {
    float lo, hi; // opacity
    float grow;   // added to the opacity for the effect's width
    float depth;  // the effect's local z scale
};
constexpr Flicker steamFlicker{0.1f, 0.2f, 0.05f, 0.15f};
constexpr Flicker waterFlicker{0.6f, 0.9f, 0.2f, 1.0f};

// The effect under the handle's parent, with its renderer's own material, shown as `on` says.
void findEffect(Component* self, const char* name, bool on, Ref<GameObject>& effect,
                std::shared_ptr<Material>& mat) {
    // The effect hangs beside the handle, not below it, so turning the handle does not turn the
    // effect.
    Transform* parent = self->transform().parent();
    Transform* t = parent ? parent->find(name) : nullptr;
    effect = Ref<GameObject>(t ? t->gameObject() : nullptr);
    if (!effect) return;
    if (auto* r = effect->getComponentInChildren<Renderer>(true)) mat = r->material();
    effect->setActive(on);
}

void flicker(const Flicker& f, GameObject* effect, const std::shared_ptr<Material>& mat, float& wait,
             float& tint) {
    // The wait counts up to 0.2 and restarts at a random value below 0.1, so changes come roughly
    // 0.1 to 0.2 s apart. From 0.05 with 0.02 s frames, eight calls bring it to 0.21 and the ninth
    // changes the effect.
    if (wait < 0.2f) {
        wait += Time::deltaTime();
        return;
    }
    tint = Random::range(f.lo, f.hi);
    if (mat) mat->setColor("_Color", Color{1, 1, 1, tint});
    Transform& t = effect->transform();
    t.setLocalScale(Vec3(tint + f.grow, tint + f.grow, f.depth));
    t.rotate(Vec3(0, 0, 1), Random::range(0.0f, 360.0f));
    wait = Random::range(0.0f, 0.1f);
}
} // namespace

// ---------------------------------------------------------------- valve

void Valve::Awake() {
    Faucet::waterIsOn = false;
}

void Valve::Start() {
    // Starting at the end of a turn keeps the handle still on loading; a count of zero would play
    // a turn nobody asked for.
    count = turnTime;
    findEffect(this, "Steam", isOn, steam, mat);
}

void Valve::Update() {
    const float dt = Time::deltaTime();
    if (count < turnTime) {
        count += dt;
        transform().rotate(Vec3(1, 0, 0), (isOn ? turnSpeed : -turnSpeed) * dt);
        if (isOn && count > showAfter && steam) steam->setActive(true);
    }
    if (!isOn && count >= turnTime && steam) steam->setActive(false);
    // Only a shown effect flickers: a hidden one draws nothing from the game's random numbers.
    if (steam && steam->activeSelf()) flicker(steamFlicker, steam.get(), mat, steamWait, tint);
}

void Valve::PushButton() {
    PlayerControl* p = findPlayerControl();
    if (!p) return;
    // Both flags are needed. A refused press leaves count, isOn and the tag alone, so the player
    // can try again once the power is back.
    if (p->fusesPlaced && p->engineStarted) {
        count = 0;
        isOn = !isOn;
        gameObject()->tag = "Untagged";
        if (auto* i = getComponent<Interact>()) i->setEnabled(false);
        Faucet::waterIsOn = true;
        p->playerFixedWaterPump();
        return;
    }
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->error, true, 0.9f);
    p->sendPlayerMessage("No electricity");
}

// ---------------------------------------------------------------- tap

void Faucet::Start() {
    count = turnTime;
    findEffect(this, "Water", isOn, water, mat);
}

void Faucet::Update() {
    const float dt = Time::deltaTime();
    if (count < turnTime) {
        count += dt;
        transform().rotate(Vec3(0, 0, 1), (isOn ? -turnSpeed : turnSpeed) * dt);
        // The handle turns with or without water, but the effect also needs the pump, so a dry tap
        // opens and shows nothing.
        if (isOn && count > showAfter && water && waterIsOn) water->setActive(true);
    }
    if (!isOn && count >= turnTime && water) water->setActive(false);
    if (water && waterIsOn && water->activeSelf()) flicker(waterFlicker, water.get(), mat, waterWait, tint);
}

void Faucet::PushButton() {
    count = 0;
    isOn = !isOn;
}
