#pragma once
// The player's scene with what the devices report to: the objective marks, the pool, the
// message text, an inventory, and a sound manager whose error and pour sounds are named tones.
// Devices are boxes operated by a button press, as the player's press reaches them.
#include <string>
#include <vector>

#include "core/material.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "game/openables/interact.h"
#include "game/player/ending_fixture.h"

namespace nh::test {

enum Mark { Electricity, Fuses, Medicine, Bomb, Pump, Laxative };

struct DeviceWorld : EndingWorld {
    GameObject* inventory = nullptr;

    DeviceWorld() {
        inventory = w.object("Inventory", camera);
        pc->inventory = Ref<Transform>(&inventory->transform());
        sounds->error.clip = AudioClip::tone("error", 100, 1.0, 0.5f, 1000);
        sounds->oilDrip.clip = AudioClip::tone("oilDrip", 100, 1.0, 0.5f, 1000);
    }

    // A device of its own under a stand, with a button press and an audio source of its own
    // playing `clip` (a long named tone) when asked.
    GameObject* device(const std::string& name, const Vec3& at = {0, 1, 3}, const std::string& clip = "") {
        GameObject* stand = w.object(name + "Stand");
        stand->transform().setPosition(at);
        stand->addComponent<AudioSource>()->playOnAwake = false;
        GameObject* d = w.object(name, stand);
        d->tag = "Interact";
        d->addComponent<BoxCollider>()->size = Vec3(0.3f);
        auto* a = d->addComponent<AudioSource>();
        a->playOnAwake = false;
        if (!clip.empty()) a->clip = AudioClip::tone(clip, 100, 10.0, 0.5f, 1000);
        d->addComponent<Interact>()->type = Interact::Type::Button;
        return d;
    }
    static void press(GameObject* o) { o->sendMessage("Toggle"); }

    void giveFuses(int n) {
        for (int i = 0; i < n; ++i) w.object("Fuse_Item" + std::to_string(i), inventory);
    }
    int fusesHeld() const {
        int n = 0;
        for (Transform* c : inventory->transform().children())
            if (c->name().find("Fuse_Item") != std::string::npos && !c->gameObject()->destroyed()) ++n;
        return n;
    }
    void giveJerrycan() { set<bool>("playerHasJerryCan", true); }

    bool ticked(Mark m) const { return marks[size_t(m)]->sprite && marks[size_t(m)]->sprite == pc->tick; }
    int solved() const { return pc->puzzlesSolved; }
    std::string shown() const {
        GameObject* m = PlayerWorld::message;
        return m->activeSelf() ? m->getComponent<Text>()->text : "";
    }
    // The sounds that `action` started, in order, heard one frame later.
    template <class F> std::vector<std::string> heard(F&& action) {
        frame();
        const size_t before = audio->voices().size();
        action();
        frame();
        std::vector<std::string> out;
        const auto& all = audio->voices();
        for (size_t i = before; i < all.size(); ++i) out.push_back(all[i].clipName);
        return out;
    }
    // A coloured light: a renderer with a material of its own.
    GameObject* light(const std::string& name, GameObject* parent) {
        GameObject* l = w.object(name, parent);
        l->addComponent<MeshRenderer>()->setMaterial(std::make_shared<Material>());
        return l;
    }
    static bool lit(GameObject* light, const std::shared_ptr<Material>& green) {
        return light->getComponent<Renderer>()->sharedMaterial() == green;
    }
};

} // namespace nh::test
