/*
 * Turns pushes into progress and shows it at once through objects, materials, text and sound. The
 * fuse box reaches its four separately named flags, fuses and lights by index, so Start and
 * PushButton can share showSlot. FusesEngaged can be called after each fuse because it acts only
 * when the set is complete and the power is still off. The generator counts pours instead.
 */
#include "game/devices/power.h"

#include <string>

#include "core/game_object.h"
#include "core/log.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/openables/key_pad.h"
#include "game/player/player_control.h"

using namespace nh;

void switchMaterial(GameObject* o, const std::shared_ptr<Material>& m) {
    if (!o || !m) return;
    if (auto* r = o->getComponent<Renderer>()) r->setMaterial(m);
}

// `i` must be 0 to 3, as it is not checked; the order here has to match the arrays in showSlot.
bool* FuseController::slot(int i) {
    bool* slots[] = {&fuse1Bool, &fuse2Bool, &fuse3Bool, &fuse4Bool};
    return slots[i];
}

// Changes only what is seen; the slot's flag is left to the caller.
void FuseController::showSlot(int i) {
    Ref<GameObject>* fuses[] = {&fuseObject1, &fuseObject2, &fuseObject3, &fuseObject4};
    Ref<GameObject>* lights[] = {&light1, &light2, &light3, &light4};
    if (*fuses[i]) (*fuses[i])->setActive(true);
    switchMaterial(lights[i]->get(), greenButton);
}

void FuseController::Start() {
    for (int i = 0; i < 4; ++i)
        if (*slot(i)) showSlot(i);
    // Four fuses set in the scene: the box could never power up otherwise, as it takes no more.
    if (!powerOn && fuse1Bool && fuse2Bool && fuse3Bool && fuse4Bool) FusesEngaged();
}

void FuseController::PushButton() {
    if (powerOn) return;
    PlayerControl* p = findPlayerControl();
    if (!p) return;
    while (p->HasFuse()) {
        // The lowest empty slot is filled, then the break returns to asking the player for another
        // fuse.
        for (int i = 0; i < 4; ++i) {
            if (*slot(i)) continue;
            showSlot(i);
            *slot(i) = true;
            FusesEngaged();
            break;
        }
    }
}

void FuseController::FusesEngaged() {
    if (!(fuse1Bool && fuse2Bool && fuse3Bool && fuse4Bool) || powerOn) return;
    // Set before anything else happens, so a further call stops at the check above and the puzzle
    // is not reported twice.
    powerOn = true;
    if (auto* a = getComponent<AudioSource>()) a->Play();
    PoweredUp();
}

void FuseController::PoweredUp() {
    PlayerControl* p = findPlayerControl();
    if (!p) return;
    p->fusesPlaced = true;
    p->SolvedPuzzle();
}

void ElecGenerator::PushButton() {
    PlayerControl* p = findPlayerControl();
    if (!p || !p->interactWithElectricalGenerator()) return;
    fillAmount += 1;
    // Three pours show as 30 in the text and 3 / 5 = 0.6 on the image.
    if (fillText) fillText->text = std::to_string(fillAmount * 10);
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->oilDrip, true, 0.9f);
    if (fillImage) fillImage->fillAmount = float(fillAmount) / 5.0f;
    // Tests for exactly five: the count only grows here, so the engine starts and reports once.
    if (fillAmount != 5) return;
    switchMaterial(stateLight.get(), greenButton);
    p->engineStarted = true;
    p->SolvedPuzzle();
    if (auto* a = getComponent<AudioSource>()) a->Play();
}

void FuellBarrel::PushButton() {
    log::info("FuellBarrel PushButton");
    if (PlayerControl* p = findPlayerControl()) p->fillJerryCan();
}

void InventoryController_Fuse::show() {
    if (fuseUI) fuseUI->text = std::to_string(inventoryFuses);
}

void InventoryController_Fuse::UpdateFuseUI() {
    inventoryFuses += 1;
    show();
}

void InventoryController_Fuse::MinusFuseUI() {
    inventoryFuses -= 1;
    show();
}
