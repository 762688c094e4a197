// Objectives, the phone call that ends the game, the game-over switch, the pause panel and the
// poo overlay.
#include "core/menu_statics.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/scene_manager.h"
#include "core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/flow/fade_controller.h"
#include "game/flow/toilet_counter.h"
#include "game/player/functions.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
// Takes a pointer to a member so that callers can name a sound without touching the manager; the
// field is read only once the instance is known to exist.
void playSoundManager(SoundManager::Sound SoundManager::*sound, bool autoScaleVolume, float maxVolumeScale) {
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlaySound(sm->*sound, autoScaleVolume, maxVolumeScale);
}

// The object is shown even when it has no Text component.
void setMessage(const Ref<GameObject>& messageObject, const std::string& text) {
    if (!messageObject) return;
    if (auto* t = messageObject->getComponent<Text>()) t->text = text;
    messageObject->setActive(true);
}
} // namespace

void PlayerControl::tickMark(const Ref<Image>& mark) {
    if (mark) mark->sprite = tick;
}

// Callers set their flag before calling. Each call adds one to the count, while marks already
// ticked are merely ticked again.
void PlayerControl::SolvedPuzzle() {
    puzzlesSolved += 1;
    if (engineStarted) tickMark(electricaldone);
    if (fusesPlaced) tickMark(fusedone);
    if (JarRemoved) tickMark(medicinedone);
}

// Spends the jerrycan: true comes back once for each can, and takeItem accepts a new one
// afterwards.
bool PlayerControl::interactWithElectricalGenerator() {
    if (!playerHasJerryCan) return false;
    playerHasJerryCan = false;
    if (jerryCanIcon) jerryCanIcon->setActive(false);
    return true;
}

void PlayerControl::fillJerryCan() {
    if (!playerHasJerryCan) return;
    jerryCanFilled = true;
    if (jerryCanIcon) jerryCanIcon->setActive(true);
}

// Ticks its own mark and leaves puzzlesSolved alone, unlike SolvedPuzzle.
void PlayerControl::playerFixedWaterPump() {
    if (swimmingPoolWater) swimmingPoolWater->setMaterial(blueMaterial);
    if (redPoolObjects) redPoolObjects->setActive(false);
    if (bluePoolObjects) bluePoolObjects->setActive(true);
    tickMark(pumpdone);
    didPlayerFixedWaterPump = true;
}

void PlayerControl::withdrawCountdowns() {
    for (ToiletCounter* counter : Runtime::current().findObjectsOfType<ToiletCounter>()) counter->Withdraw();
}

// Starts one of two endings. With the bomb placed, dial911 follows after 2 s; without it, the game
// is lost at once.
void PlayerControl::startPhoneCall() {
    // Raised before anything else: from here on Kill, prepareToDie, fallDown and EndGame all
    // return early, so no death can cut into the ending.
    endingStarted = true;
    // The urge has no say in an ending: its bar and order leave the screen.
    withdrawCountdowns();
    blockPlayer();
    for (size_t i = 0; i < 4; ++i) {
        if (i >= enemies.size() || !enemies[i]) return;
        enemies[i]->setActive(false);
    }
    if (bombPlaced) {
        if (saveBombObject) saveBombObject->setActive(false);
        invoke(&PlayerControl::dial911, 2);
        return;
    }
    FadeController::Instance()->FadeOut(0.5f);
    playSoundManager(&SoundManager::policeSiren, false, 0.5f);
    setMessage(DayNumberUiText, "The girls escaped...\nyou forgot the bomb!");
    // Set by hand because Kill now refuses. deadStateStep counts the 4.5 s down, finds no lives
    // left and loads scene 1 instead of reviving.
    dead = true;
    respawnTime = 4.5f;
    remainingLives = 0;
}

// The same opening steps as startPhoneCall, without choosing an outcome or scheduling anything.
void PlayerControl::beginEnding() {
    endingStarted = true;
    withdrawCountdowns();
    blockPlayer();
}

void PlayerControl::dial911() {
    playSoundManager(&SoundManager::dial911, true, 0.9f);
    FadeController::Instance()->FadeOut(1);
    // Difficulty 0 ends here: quitGame runs 4 s later, about 6 s after the phone was taken. On the
    // others the screen stays faded until the endGame that takeItem scheduled.
    if (MenuStatics::difficultyIndex == 0) {
        setMessage(DayNumberUiText, "End Of Practice");
        invoke(&PlayerControl::quitGame, 4);
    }
}

// Shows the closing scene after the fade-out of dial911. Not to be confused with EndGame below,
// whose name differs only in case.
void PlayerControl::endGame() {
    FadeController::Instance()->FadeIn(0.5f);
    playSoundManager(&SoundManager::policeSiren, false, 0.5f);
    if (clownsInTheCar) clownsInTheCar->setActive(true);
    if (cameraPapa) cameraPapa->gameObject()->setActive(false);
    if (endCarExplosion) endCarExplosion->setActive(true);
}

void PlayerControl::EndGame() {
    // The clown's trap after the phone call would revive the player in the middle of an ending.
    if (endingStarted) return;
    // Unlike Kill, this takes no life and sets no respawnTime, so deadStateStep goes on with
    // whatever both hold at this moment.
    dead = true;
    if (cursorR && !cursor.empty()) cursorR->material()->setTexture("_MainTex", cursor[0]);
    if (bloodScreen)
        if (auto* r = bloodScreen->gameObject()->getComponent<Renderer>()) r->setEnabled(false);
    Functions::PlaySound(gameOverSound, nullptr, 1, 0.1f);
}

// A time scale of 0 outlives the panel, so each way out has to restore it: unPauseGame does, and
// so does quitGame while paused is set.
void PlayerControl::pauseGame() {
    blockPlayer();
    Time::setTimeScale(0);
    paused = true;
    if (settingsPanel) settingsPanel->setActive(true);
}

void PlayerControl::unPauseGame() {
    Time::setTimeScale(1);
    paused = false;
    if (settingsPanel) settingsPanel->setActive(false);
    unBlockPlayer();
}

void PlayerControl::quitGame() {
    // The menu sets the time scale back itself; a quit from the pause panel does not count on it.
    if (paused) Time::setTimeScale(1);
    paused = false;
    SceneManager::LoadScene(1);
}

void PlayerControl::ShowPooPoo() {
    startCoroutine(&PlayerControl::ShowPooPooCo);
}

// Not a coroutine itself: it picks the sprite at once and hands back the routine of overlayPulse,
// about 1 s of fading in, 1 s held and 1 s fading out. A null overlay gives a routine that ends
// immediately.
Routine PlayerControl::ShowPooPooCo() {
    if (!poopooImage) return overlayPulse(nullptr);
    if (auto* image = poopooImage->getComponent<Image>(); image && !poopooSprites.empty())
        image->sprite = poopooSprites[size_t(Random::range(0, int(poopooSprites.size())))];
    return overlayPulse(poopooImage.get());
}
