/*
 * Extends the player's world until the death and ending code finds its objects wired into pc, then
 * gives tests short ways to step time and read the outcome. The constructor sets the lives, adds
 * the services, builds the objects and only then hands their references to pc. A test usually
 * calls open(), triggers an event, steps with until() and reads the message, lives, sounds or
 * loads. A requested scene load is only noted in loads, so the world stays in place and can still
 * be inspected afterwards.
 */
#pragma once
// The player's scene with what the deaths and the endings drive: the message text, the blood and
// poo overlays, the kids' room doors, the pause panel, the objective marks, the pool, the car
// ending's objects, a sound manager with short clips, and a loader that records scene loads.
#include <string>
#include <utility>
#include <vector>

#include "core/runtime.h"
#include "core/time.h"
#include "engine/audio/audio_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/flow/fade_controller.h"
#include "game/player/player_fixture.h"

namespace nh::test {

struct EndingWorld : PlayerWorld {
    GameObject* dayText = nullptr;
    GameObject* blood = nullptr;
    GameObject* poo = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* clowns = nullptr;
    GameObject* carEnding = nullptr;
    GameObject* bomb = nullptr;
    GameObject* bloodScreen = nullptr;
    GameObject* redPool = nullptr;
    GameObject* bluePool = nullptr;
    MeshRenderer* pool = nullptr;
    // The same material is given to pc->blueMaterial, so a test can compare the pool's material
    // with it by pointer.
    std::shared_ptr<Material> blue = std::make_shared<Material>();
    std::vector<GameObject*> doors;
    std::vector<Image*> marks; // electricity, fuses, medicine, bomb, pump, laxative
    SoundManager* sounds = nullptr;
    AudioService* audio = nullptr;
    // Scene loads as (index, game time when asked for).
    std::vector<std::pair<int, double>> loads;

    // lives goes into a static, which outlasts this world; the constructor sets it again for each
    // new one, so a count left by an earlier test doesn't carry over.
    explicit EndingWorld(const SceneOptions& o = {}, int lives = 3) : PlayerWorld(o) {
        MenuStatics::lives = lives;
        audio = w.runtime.service<AudioService>();
        w.runtime.addService(std::make_unique<TweenService>());
        // The loader captures this, so the world must stay at its address while the runtime can
        // call it. Returning true reports the load as done although no scene changes.
        w.runtime.setSceneLoader([this](Runtime& rt, int index) {
            loads.emplace_back(index, rt.time());
            return true;
        });

        GameObject* sm = w.object("SoundManager");
        sm->addComponent<AudioSource>()->playOnAwake = false;
        sounds = sm->addComponent<SoundManager>();
        // The first element spells out std::pair because the braced ones after it take their type
        // from it. Each pair holds a pointer to a SoundManager member and the clip name that
        // playing() looks for; the clips last one second, so count them soon after they start.
        for (auto [sound, name] : {std::pair{&SoundManager::hit, "hit"},
                                   {&SoundManager::startBell, "startBell"},
                                   {&SoundManager::policeSiren, "policeSiren"},
                                   {&SoundManager::dial911, "dial911"},
                                   {&SoundManager::carNotStart, "carNotStart"},
                                   {&SoundManager::explosion, "explosion"}})
            (sounds->*sound).clip = AudioClip::tone(name, 100, 1.0, 0.5f, 1000);

        dayText = w.object("DayNumberText");
        dayText->addComponent<Text>();
        dayText->setActive(false);
        blood = overlay("BloodImages");
        poo = overlay("PooImage");
        pausePanel = w.object("PausePanel");
        pausePanel->setActive(false);
        clowns = w.object("clownsInTheCar");
        clowns->setActive(false);
        carEnding = w.object("endCarExplosion");
        carEnding->setActive(false);
        bomb = w.object("CarBomb");
        bloodScreen = w.object("BloodScreen");
        bloodScreen->addComponent<MeshRenderer>();
        // The pool begins in its red state: red objects active, blue ones hidden.
        redPool = w.object("RedPool");
        bluePool = w.object("BluePool");
        bluePool->setActive(false);
        pool = w.object("PoolWater")->addComponent<MeshRenderer>();
        for (int i = 0; i < 5; ++i) {
            doors.push_back(w.object("KidsRoomDoor" + std::to_string(i)));
            // Only the first of the five doors starts active.
            doors.back()->setActive(i == 0);
        }
        // The order here must match the indices in electricaldoneEtc(), or a goal would tick the
        // wrong mark.
        for (const char* name :
             {"electricaldone", "fusedone", "medicinedone", "bombdone", "pumpdone", "laxativedone"})
            marks.push_back(w.object(name)->addComponent<Image>());

        pc->DayNumberUiText = Ref<GameObject>(dayText);
        pc->bloodImages = Ref<GameObject>(blood);
        pc->poopooImage = Ref<GameObject>(poo);
        pc->poopooSprites = {std::make_shared<Sprite>(), std::make_shared<Sprite>(),
                             std::make_shared<Sprite>()};
        pc->settingsPanel = Ref<GameObject>(pausePanel);
        pc->clownsInTheCar = Ref<GameObject>(clowns);
        pc->endCarExplosion = Ref<GameObject>(carEnding);
        pc->bloodScreen = Ref<Transform>(&bloodScreen->transform());
        pc->gameOverSound = AudioClip::tone("gameOver", 100, 1.0, 0.5f, 1000);
        pc->swimmingPoolWater = Ref<MeshRenderer>(pool);
        pc->blueMaterial = blue;
        pc->redPoolObjects = Ref<GameObject>(redPool);
        pc->bluePoolObjects = Ref<GameObject>(bluePool);
        pc->tick = std::make_shared<Sprite>();
        for (auto* d : doors) pc->kidsRoomDoors.push_back(Ref<GameObject>(d));
        electricaldoneEtc();
    }

    GameObject* overlay(const std::string& name) {
        GameObject* o = w.object(name);
        o->addComponent<Image>();
        o->setActive(false);
        return o;
    }
    void electricaldoneEtc() {
        pc->electricaldone = Ref<Image>(marks[0]);
        pc->fusedone = Ref<Image>(marks[1]);
        pc->medicinedone = Ref<Image>(marks[2]);
        pc->bombdone = Ref<Image>(marks[3]);
        pc->pumpdone = Ref<Image>(marks[4]);
        pc->laxativedone = Ref<Image>(marks[5]);
    }

    // Runs the opening until the player is free.
    void open() {
        // One frame lets the scene start before the 0.3 s of opening are run.
        frame();
        run(0.3);
    }

    // until() compares this with its target less 1e-9, so rounding doesn't cost an extra frame. It
    // also stops at the first scene load, and doesn't step at all if loads already has an entry.
    double now() const { return w.runtime.time(); }
    // Returns the text even while it is hidden, so pair it with messageShown(). The name hides the
    // message object of PlayerWorld.
    std::string message() const { return dayText->getComponent<Text>()->text; }
    bool messageShown() const { return dayText->activeSelf(); }
    bool dead() const { return pc->isDead(); }
    int lives() const { return pc->lives(); }
    // How many one-shots of the clip sound now.
    int playing(const std::string& clip) const {
        // Voices that aren't one-shots are left out, even with the same clip name.
        int n = 0;
        for (const VoiceInfo& v : audio->voices())
            if (v.oneShot && v.clipName == clip) ++n;
        return n;
    }
    // Reads as 0, fully clear, when there is no fade panel.
    float fadeAlpha() const { return FadeController::fadePanel() ? FadeController::fadePanel()->color.a : 0; }
    bool loaded(int index) const {
        for (auto& l : loads)
            if (l.first == index) return true;
        return false;
    }
    // Steps until game time `t`, counted from `start`.
    void until(double start, double t) {
        while (now() < start + t - 1e-9 && loads.empty()) frame();
    }
};

} // namespace nh::test
