// Death and lives: the kill and its guards, the collapse, the blood overlay, the dead state, and
// the revival on the next day at the start place.
#include "core/menu_statics.h"
#include "core/runtime.h"
#include "core/scene_manager.h"
#include "core/time.h"
#include "core/vision_target.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/flow/fade_controller.h"
#include "game/flow/toilet_counter.h"
#include "game/player/hint.h"
#include "game/player/item.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
// The longest lead of a killer, from the moment it freezes the player to its Kill: a girl's
// sequence runs 3.15 s. A kill arriving this soon after a revival, with nobody having turned the
// player since, belongs to a sequence that began on the previous day.
constexpr double staleKillWindow = 3.2;
constexpr float respawnSlack = 1e-4f;

void setMessage(const Ref<GameObject>& messageObject, const std::string& text) {
    if (!messageObject) return;
    if (auto* t = messageObject->getComponent<Text>()) t->text = text;
    messageObject->setActive(true);
}
} // namespace

void PlayerControl::Kill(float resTime) {
    if (dead || endingStarted) return;
    if (revivedAt >= 0 && !preparedSinceRevival && Time::timeAsDouble() - revivedAt < staleKillWindow) return;
    dead = true;
    respawnTime = resTime;
    remainingLives -= 1;
    // A death with the keypad up takes the panel away; the player stays frozen.
    if (keyPadUI && keyPadUI->activeSelf()) keyPadUI->setActive(false);
    if (!myTouch.empty()) myTouch.erase(myTouch.begin());
    lookPos = Vec2(0);
    if (remainingLives == 0) setMessage(DayNumberUiText, "Game Over ");
}

void PlayerControl::prepareToDie(Quat rotation) {
    // A dead or departing player is not turned again: the pose belongs to the death under way.
    if (dead || endingStarted) return;
    preparedSinceRevival = true;
    blockPlayer();
    transform().setRotation(rotation);
    if (Transform* camera = mainCamera()) camera->setLocalRotation(mainCameraInitialRotation);
}

void PlayerControl::fallDown() {
    if (dead || endingStarted) return;
    Tween::moveY(transform(), transform().position().y - 1.4f, 0.15f).setEase(Ease::Linear);
}

void PlayerControl::ShowBloodWhenHit() {
    startCoroutine(&PlayerControl::ShowBloodCo);
}

Routine PlayerControl::ShowBloodCo() {
    return overlayPulse(bloodImages.get());
}

Routine PlayerControl::overlayPulse(GameObject* overlay) {
    if (!overlay) co_return;
    Ref<GameObject> keep(overlay);
    overlay->setActive(true);
    auto* image = overlay->getComponent<Image>();
    if (!image) co_return;
    Ref<Image> img(image);
    float i = 0;
    img->color = Color{1, 0, 0, 0};
    co_await nextFrame();
    for (;;) {
        if (!img) co_return;
        i += Time::deltaTime();
        if (i > 1) break;
        img->color = Color{1, 0, 0, i};
        co_await nextFrame();
    }
    co_await seconds(1);
    if (!img) co_return;
    i = 1;
    img->color = Color{1, 0, 0, 1};
    co_await nextFrame();
    for (;;) {
        if (!img) co_return;
        i -= Time::deltaTime();
        if (i < 0) break;
        img->color = Color{1, 0, 0, i};
        co_await nextFrame();
    }
    if (keep) keep->setActive(false);
}

void PlayerControl::revivePostAction() {
    if (auto* marker = getComponent<VisionTarget>()) marker->visible = true;
}

void PlayerControl::deadStateStep() {
    if (carried) dropCarriedOnDeath();
    // A hair of slack: 3.5 s counted down in steps of 1/60 leaves a float crumb above zero,
    // which would cost a whole frame more than the respawn time.
    if (respawnTime > respawnSlack) {
        respawnTime -= Time::deltaTime();
        return;
    }
    if (remainingLives < 1) {
        SceneManager::LoadScene(1);
        return;
    }
    revive();
    advanceKidsRoomDoor();
}

void PlayerControl::advanceKidsRoomDoor() {
    // With no door active, or the last one, the doors stay as they are.
    for (size_t i = 0; i < kidsRoomDoors.size(); ++i) {
        GameObject* door = kidsRoomDoors[i].get();
        if (!door || !door->activeInHierarchy()) continue;
        if (i + 1 >= kidsRoomDoors.size() || !kidsRoomDoors[i + 1]) return;
        door->setActive(false);
        kidsRoomDoors[i + 1]->setActive(true);
        return;
    }
}

void PlayerControl::revive() {
    if (reviveCalled) return;
    reviveCalled = true;
    // A player who died riding the elevator or the lift is still its child; the start pose is
    // in the scene's frame.
    if (transform().parent()) transform().setParent(nullptr);
    Tween::kill(transform());
    transform().setLocalRotation(originalRotation);
    transform().setLocalPosition(initialPlayerPosition);
    if (cameraPapa) {
        cameraPapa->setLocalPosition(cameraPapaInitPos);
        cameraPapa->setLocalRotation(cameraPapaInitRot);
    }
    if (Transform* camera = mainCamera()) {
        camera->setLocalPosition(mainCameraInitialPosition);
        camera->setLocalRotation(mainCameraInitialRotation);
    }
    setMessage(DayNumberUiText, "Day " + std::to_string(MenuStatics::lives - remainingLives + 1));
    rotationX = 0;
    rotationY = 0;
    if (myController) myController->setEnabled(true);
    dead = false;
    reviveCalled = false;
    fellOut = false;
    revivedAt = Time::timeAsDouble();
    preparedSinceRevival = false;
    unBlockPlayer();
    FadeController::Instance()->FadeIn(1.5f, unBlockPlayerAction);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound(sm->startBell, true, 0.9f);
    // The urge comes back with the new day: every countdown starts afresh.
    for (ToiletCounter* counter : Runtime::current().findObjectsOfType<ToiletCounter>())
        if (counter->isActiveAndEnabled()) counter->StartCountdown();
}

void PlayerControl::dropCarriedOnDeath() {
    GameObject* object = carried->gameObject();
    carried.reset();
    if (!object) return;
    Item* item = object->getComponent<Item>();
    if (item) item->Drop();
    if (auto* collider = object->getComponent<Collider>()) collider->setEnabled(true);
    object->sendMessage("ToggleHints", false);
    object->layer = 0;
    if (!item) return;
    for (const Ref<GameObject>& spot : item->hints) {
        Hint* hint = spot ? spot->getComponent<Hint>() : nullptr;
        if (hint && hint->showOnDrop) hint->showOnDrop->setActive(true);
    }
}
