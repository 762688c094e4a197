/*
 * Answers the bot's questions by looking up live objects and reading their members or registered
 * fields. Most answers go through the player lookup, which yields nothing outside scene 2, so each
 * of those has its own fallback. Lookups by path share a cache that the caller owns and that
 * outlives a single view. Threats of three enemy types are reduced to one common form.
 */
#include "apps/autoplay/view.h"

#include <cmath>

#include "core/game_object.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/enemies/clown.h"
#include "game/enemies/enemy_demo.h"
#include "game/enemies/enemy_los.h"
#include "game/enemies/patrolling_enemy.h"
#include "game/flow/toilet_counter.h"
#include "game/player/player_control.h"

namespace nh::autoplay {
namespace {
// A value may hold an object or a component; a component stands for the object it sits on. Other
// kinds of value give null.
GameObject* objectOf(const Value& v) {
    if (v.is<Ref<GameObject>>()) return v.as<Ref<GameObject>>().get();
    if (v.is<Ref<Component>>()) {
        Component* c = v.as<Ref<Component>>().get();
        return c ? c->gameObject() : nullptr;
    }
    return nullptr;
}
} // namespace

bool isWithin(const GameObject* o, const GameObject* ancestor) {
    if (!o || !ancestor) return false;
    for (const Transform* t = &o->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// The arguments are x then z, so +z is 0 degrees and +x is 90.
float headingOf(const Vec3& d) {
    return float(std::atan2(d.x, d.z) * 180.0 / M_PI);
}

// From 350 to 10 the remainder is -340, which the last step turns into 20, the short way round.
float angleDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

int View::scene() const {
    return rt_.sceneIndex();
}

double View::time() const {
    return rt_.unscaledTime();
}

float View::frameTime() const {
    return Time::unscaledDeltaTime();
}

// A hit is served from the cache even after the object has moved to another path. An entry whose
// reference is empty is searched for again and replaced. Misses are not stored, so an object that
// appears later is still found.
GameObject* View::object(const std::string& path) const {
    auto known = cache_.find(path);
    if (known != cache_.end() && known->second) return known->second.get();
    GameObject* o = rt_.findByPath(path, true);
    if (o) cache_[path] = Ref<GameObject>(o);
    return o;
}

bool View::active(const std::string& path) const {
    GameObject* o = object(path);
    return o && o->activeInHierarchy();
}

// None when the type has no such field or the field has no getter, which callers must tell apart
// from a stored value.
std::optional<Value> View::read(const Component& c, const std::string& field) {
    const FieldInfo* f = c.type().field(field);
    if (!f || !f->get) return std::nullopt;
    return f->get(&c);
}

// The type name must match exactly, and the first component that matches decides.
std::optional<Value> View::read(const std::string& path, const std::string& type,
                                const std::string& field) const {
    GameObject* o = object(path);
    if (!o) return std::nullopt;
    for (auto& c : o->components())
        if (c->type().name == type) return read(*c, field);
    return std::nullopt;
}

// The scene check comes first, so a "/Player" object in another scene is not taken for the player.
PlayerControl* View::player() const {
    if (scene() != 2) return nullptr;
    GameObject* o = object("/Player");
    return o ? o->getComponent<PlayerControl>() : nullptr;
}

// Without a player this is the origin, which can't be told from a real position there.
Vec3 View::feet() const {
    PlayerControl* p = player();
    return p ? p->transform().position() : Vec3(0);
}

Vec3 View::eye() const {
    Camera* camera = Camera::main();
    return camera ? camera->transform().position() : feet();
}

float View::yaw() const {
    PlayerControl* p = player();
    return p ? headingOf(p->transform().forward()) : 0;
}

float View::pitch() const {
    Camera* camera = Camera::main();
    if (!camera) return 0;
    const Vec3 f = camera->transform().forward();
    // Rounding can push the component slightly past 1, where asin would give NaN.
    return float(std::asin(std::clamp(f.y, -1.0f, 1.0f)) * 180.0 / M_PI);
}

float View::sensitivity() const {
    PlayerControl* p = player();
    if (!p) return 4;
    auto v = read(*p, "actualsensitivity");
    // A missing, non-double, zero or negative field falls back to 4, so the result stays positive.
    return v && v->is<double>() && v->as<double>() > 0 ? float(v->as<double>()) : 4;
}

bool View::controlsShown() const {
    PlayerControl* p = player();
    return p && p->mainControlUI && p->mainControlUI->activeInHierarchy();
}

bool View::dead() const {
    PlayerControl* p = player();
    return p && p->isDead();
}

// Compares object identity, not paths: a carried object hangs elsewhere in the scene, but the
// cache still knows it by its first path. If it was not looked up before it moved, its old path
// may find nothing.
bool View::carrying(const std::string& path) const {
    PlayerControl* p = player();
    if (!p) return false;
    auto v = read(*p, "carried");
    GameObject* o = v ? objectOf(*v) : nullptr;
    return o && o == object(path);
}

bool View::carryingAnything() const {
    PlayerControl* p = player();
    if (!p) return false;
    auto v = read(*p, "carried");
    return v && objectOf(*v);
}

bool View::hasItem(const std::string& path) const {
    PlayerControl* p = player();
    GameObject* o = object(path);
    return p && o && p->HasItem(o);
}

GameObject* View::aimed() const {
    // The player's own aim of the last frame: what a press of the button acts on.
    PlayerControl* p = player();
    // The aim is taken from the player's state dump, so a type without one reports no target.
    if (!p || !p->type().dumpState) return nullptr;
    for (const auto& [key, value] : p->type().dumpState(p))
        if (key == "hit" && value.is<std::string>() && !value.as<std::string>().empty())
            return rt_.findByPath(value.as<std::string>(), true);
    return nullptr;
}

bool View::interactionShown() const {
    PlayerControl* p = player();
    return p && p->interactionButton && p->interactionButton->activeInHierarchy();
}

std::string View::interactionButtonPath() const {
    PlayerControl* p = player();
    return p && p->interactionButton ? p->interactionButton->path() : std::string();
}

std::string View::joystickPath() const {
    PlayerControl* p = player();
    return p && p->fixedJoystick ? p->fixedJoystick->gameObject()->path() : std::string();
}

// Empty both when the line is hidden and when its object has no text component.
std::string View::message() const {
    PlayerControl* p = player();
    if (!p || !p->DayNumberUiText || !p->DayNumberUiText->activeInHierarchy()) return {};
    auto* text = p->DayNumberUiText->getComponent<Text>();
    return text ? text->text : std::string();
}

std::optional<float> View::urgeLeft() const {
    if (scene() != 2) return std::nullopt;
    // The first enabled counter that is counting decides; idle ones are passed over.
    for (ToiletCounter* c : rt_.findObjectsOfType<ToiletCounter>())
        if (c->isActiveAndEnabled() && c->IsCounting()) return c->timeLeft();
    return std::nullopt;
}

std::vector<View::Threat> View::threats() const {
    std::vector<Threat> out;
    if (scene() != 2) return out;
    for (Sightline::EnemyDemo* girl : rt_.findObjectsOfType<Sightline::EnemyDemo>()) {
        // Without the sight component she counts as not hunting; with it, each state but patrol
        // counts as hunting.
        auto* sight = girl->getComponent<Sightline::EnemyLOS>();
        const bool hunting = sight && sight->GetState() != Sightline::EnemyLOSState::Patrol;
        out.push_back({girl->transform().position(), hunting, girl->gameObject()->path()});
    }
    for (Enemy* enemy : rt_.findObjectsOfType<Enemy>())
        out.push_back({enemy->transform().position(), enemy->isChasing(), enemy->gameObject()->path()});
    for (Clown* clown : rt_.findObjectsOfType<Clown>())
        out.push_back({clown->transform().position(), clown->canChase, clown->gameObject()->path()});
    return out;
}

} // namespace nh::autoplay
