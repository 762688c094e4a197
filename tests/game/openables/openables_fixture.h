#pragma once
// The player's small scene with the pieces the openables and the items need: an inventory under
// the camera, item and take sounds, and builders for doors, drawers, padlocks and items. Every
// sound is a long named tone, so a test can list the sounds a press started, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/physics/rigidbody.h"
#include "game/openables/door_bell.h"
#include "game/openables/interact.h"
#include "game/openables/key_pad.h"
#include "game/openables/key_pad_interact.h"
#include "game/openables/lock.h"
#include "game/player/carry_reset.h"
#include "game/player/hint.h"
#include "game/player/item.h"
#include "game/player/player_fixture.h"
#include "support/log_recorder.h"

namespace nh::test {

inline std::shared_ptr<AudioClip> namedSound(const std::string& name) {
    return AudioClip::tone(name, 200, 60, 0.5f, 1000);
}

// A registered field or state of a component, read through its description.
template <class M = bool> M stateOf(Component* c, const char* name) {
    const FieldInfo* f = c->type().field(name);
    EXPECT_NE(f, nullptr) << name;
    M m{};
    if (f) FieldTraits<M>::set(m, f->get(c));
    return m;
}

struct Door {
    GameObject* pivot = nullptr;
    GameObject* door = nullptr;
    Interact* interact = nullptr;
};

struct OpenablesWorld : PlayerWorld {
    GameObject* inventory = nullptr;

    explicit OpenablesWorld(const SceneOptions& o = {}) : PlayerWorld(o) {
        inventory = w.object("Inventory", camera);
        pc->inventory = Ref<Transform>(&inventory->transform());
        pc->itemSound = {namedSound("mat0"), namedSound("mat1"), namedSound("mat2"), namedSound("mat3"),
                         namedSound("mat4")};
        pc->takeSound = namedSound("take");
    }

    // ---- sounds
    std::vector<std::string> voices() const {
        std::vector<std::string> out;
        for (const VoiceInfo& v : w.runtime.service<AudioService>()->voices()) out.push_back(v.clipName);
        return out;
    }
    // The sounds that `action` started, in order, heard one frame later.
    template <class F> std::vector<std::string> heard(F&& action) {
        frame();
        const size_t before = voices().size();
        action();
        frame();
        std::vector<std::string> all = voices();
        return std::vector<std::string>(all.begin() + long(std::min(before, all.size())), all.end());
    }

    // ---- openables
    static void giveSounds(Interact* i) {
        i->unlockSound = namedSound("unlock");
        i->lockedSound = namedSound("locked");
        i->ajarSound = namedSound("ajar");
        i->openSound = namedSound("open");
        i->closeSound = namedSound("close");
    }

    // A door leaf under its hinge, with a knob, a collider to aim at and the hinge's audio source.
    Door door(const std::string& name, Interact::Type type, const Vec3& hinge, float yaw = 0,
              float openAngle = 90, bool withKnob = true) {
        Door d;
        d.pivot = w.object(name + "Pivot");
        d.pivot->transform().setPosition(hinge);
        d.pivot->transform().setEulerAngles(Vec3(0, yaw, 0));
        d.pivot->addComponent<AudioSource>()->playOnAwake = false;
        d.door = w.object(name, d.pivot);
        d.door->tag = "Interact";
        d.door->addComponent<BoxCollider>()->size = Vec3(1, 2, 0.1f);
        if (withKnob) w.object("DoorKnob", d.door)->transform().setLocalPosition(Vec3(0.4f, 0, 0.1f));
        d.interact = d.door->addComponent<Interact>();
        d.interact->type = type;
        d.interact->openAngle = openAngle;
        giveSounds(d.interact);
        return d;
    }

    // A drawer sliding along +z by `travel` from `at`.
    Door drawer(const std::string& name, const Vec3& at, float travel = 0.5f) {
        Door d;
        d.pivot = w.object(name + "Cabinet");
        d.pivot->addComponent<AudioSource>()->playOnAwake = false;
        d.door = w.object(name, d.pivot);
        d.door->tag = "Interact";
        d.door->transform().setPosition(at);
        w.object("Open", d.door)->transform().setLocalPosition(Vec3(0, 0, travel));
        w.object("Closed", d.door);
        d.interact = d.door->addComponent<Interact>();
        d.interact->type = Interact::Type::Linear;
        giveSounds(d.interact);
        return d;
    }

    // An item box of that name and kind, by default at eye height in front of the player.
    static constexpr float eye = 2.1f;
    Item* item(const std::string& name, Item::Type type, const Vec3& at = Vec3(0, eye, 1.5f),
               Item::MaterialType material = Item::MaterialType::Standard) {
        GameObject* o = box(name, at, Vec3(0.3f), 0, "Item");
        auto* i = o->addComponent<Item>();
        i->type = type;
        i->materialType = material;
        return i;
    }

    // A drop spot for `item`, inactive until the item is carried, with an optional marker.
    GameObject* spot(const std::string& name, Item* forItem, const Vec3& at, GameObject* marker = nullptr) {
        GameObject* s = box(name, at, Vec3(0.5f, 0.3f, 0.5f), 0, "Hint");
        s->addComponent<Hint>()->showOnDrop = Ref<GameObject>(marker);
        forItem->hints.push_back(Ref<GameObject>(s));
        return s;
    }

    // The player's press on `o`, as the interaction button sends it after the aim found it.
    void press(GameObject* o) {
        if (o->compareTag("Interact")) {
            o->sendMessage("Toggle");
        } else {
            aimAt(o);
            pc->InteractWithObject();
        }
    }
    // Puts the player 1.5 in front of `o`, which stands at eye height, and lets the aim catch it.
    void aimAt(GameObject* o) {
        const Vec3 p = o->transform().position();
        place(Vec3(p.x, 0.08f, p.z - 1.5f));
        frames(2);
    }
    bool inInventory(GameObject* o) const { return o->transform().parent() == &inventory->transform(); }
    std::string messageText() const {
        return message->activeSelf() ? message->getComponent<Text>()->text : "";
    }
};

} // namespace nh::test
