#include "game/player/player_control.h"

#include <cctype>

#include "core/menu_statics.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/time.h"
#include "core/vision_target.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/world_text.h"
#include "game/audio/sound_manager.h"
#include "game/flow/fade_controller.h"

using namespace nh;

namespace {
constexpr float moveSpeed = 2.25f;
constexpr float walkFactor = 1.3f;
constexpr float ladderPushSpeed = 0.4f;
constexpr float fallOutHeight = -15;

void playSoundManager(SoundManager::Sound SoundManager::*sound, bool autoScaleVolume, float maxVolumeScale) {
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlaySound(sm->*sound, autoScaleVolume, maxVolumeScale);
}
} // namespace

PlayerControl::~PlayerControl() = default;

void PlayerControl::Start() {
    startUp();
}

void PlayerControl::OnDestroy() {
    if (subscribedSlider_) subscribedSlider_->onValueChanged.remove(sliderHandler_);
    subscribedSlider_.reset();
}

bool PlayerControl::startUp() {
    didPlayerFixedWaterPump = false;
    playSoundManager(&SoundManager::startBell, true, 0.9f);
    if (!setUpSensitivity()) return false;
    if (!activateEnemies()) return false;

    reviveCalled = false;
    // The fader may outlive this component across a scene change.
    Ref<PlayerControl> self(this);
    unBlockPlayerAction = [self] {
        if (self) self->revivePostAction();
    };
    // The opening fade does not free a player who died or took the phone during it.
    unBlockPlayerAction2 = [self] {
        if (self && !self->dead && !self->endingStarted) self->unBlockPlayer();
    };

    blockPlayer();
    if (!mainControlUI || !fixedJoystick) return false;
    if (!saveStartPoses()) return false;

    puzzlesSolved = 0;
    playerHasJerryCan = false;
    jerryCanFilled = false;
    // Cleared after blockPlayer on purpose: the player can look around during the opening fade,
    // with the on-screen controls still hidden until it ends.
    UiCanvasInteractionOnGoing = false;
    playerHasSatCoord = false;

    myTouch.clear();
    myController = Ref<CharacterController>(getComponent<CharacterController>());
    Camera* camera = Camera::main();
    if (!camera) return false;
    headSource = Ref<AudioSource>(camera->getComponent<AudioSource>());
    Transform* feet = transform().find("Feet");
    if (!feet) return false;
    feetSource = Ref<AudioSource>(feet->gameObject()->getComponent<AudioSource>());

    originalRotation = transform().localRotation();
    if (!drawDoorCode()) return false;
    FadeController::Instance()->FadeIn(0.25f, unBlockPlayerAction2);

    if (!slidSen) return false;
    subscribedSlider_ = slidSen;
    sliderHandler_ = slidSen->onValueChanged.add([self](float) {
        if (self) self->ValueSensitivitySliderChanged();
    });
    return true;
}

bool PlayerControl::activateEnemies() {
    // Girls watching at difficulties 1 to 4; any other (0 is practice, "Girls are sleeping") has none.
    constexpr int girlsByDifficulty[] = {0, 1, 2, 4, 5};
    const int d = MenuStatics::difficultyIndex;
    const int count = d >= 1 && d <= 4 ? girlsByDifficulty[d] : 0;
    for (int i = 0; i < count; ++i) {
        if (size_t(i) >= enemies.size() || !enemies[size_t(i)]) return false;
        enemies[size_t(i)]->setActive(true);
    }
    return true;
}

bool PlayerControl::saveStartPoses() {
    if (!cameraPapa) return false;
    cameraPapaInitPos = cameraPapa->localPosition();
    cameraPapaInitRot = cameraPapa->localRotation();
    remainingLives = MenuStatics::lives;
    Transform* camera = mainCamera();
    if (!camera) return false;
    mainCameraInitialPosition = camera->localPosition();
    mainCameraInitialRotation = camera->localRotation();
    initialPlayerPosition = transform().localPosition();
    return true;
}

bool PlayerControl::drawDoorCode() {
    // 9999 is never drawn: the upper bound is exclusive.
    doorCode = std::to_string(Random::range(1000, 9999));
    if (!doorCodeSign) return false;
    doorCodeSign->text = doorCode;
    return true;
}

void PlayerControl::blockPlayer() {
    UiCanvasInteractionOnGoing = true;
    if (!mainControlUI) return;
    mainControlUI->setActive(false);
    if (!fixedJoystick) return;
    if (Transform* handle = fixedJoystick->transform().child(0)) handle->setLocalPosition(Vec3(0));
    fixedJoystick->Reset();
}

void PlayerControl::unBlockPlayer() {
    UiCanvasInteractionOnGoing = false;
    if (mainControlUI) mainControlUI->setActive(true);
}

void PlayerControl::Update() {
    applyPendingPlace();
    // The keyboard's interact key stands in for a click on the button; like the click, it reads
    // the aim of the last frame.
    if (Input::interactPressed() && interactionButton && interactionButton->activeInHierarchy())
        InteractWithObject();
    // Escape (or the gamepad's Start) does what the pause button and the resume button do, and
    // only when they could be pressed: the pause button lives in the on-screen controls, so a
    // player frozen by the keypad, a death or an ending is not set free by a resume.
    if (Input::pausePressed()) {
        if (paused)
            unPauseGame();
        else if (!dead && !endingStarted && mainControlUI && mainControlUI->activeInHierarchy())
            pauseGame();
    }
    frameLoop();
}

bool PlayerControl::frameLoop() {
    // The fall is watched before the dead check: the clown's scene logic may have killed the
    // falling player earlier in this frame, and the fall still gets its one sound and fade.
    const bool wasDead = dead;
    const bool wasBlocked = UiCanvasInteractionOnGoing;
    if (!wasBlocked || wasDead) {
        if (!fallCheck()) return false;
    }
    if (wasDead) {
        deadStateStep();
        return true;
    }
    if (wasBlocked) return true;
    if (!heightWatch()) return false;
    GetInput();
    if (!(onLadder ? ladderBranch() : walkingBranch())) return false;
    if (!setCrosshair()) return false;
    movingPlatforms();
    doorPush();
    if (!aim()) return false;
    cameraBobAndLadderSteps();
    if (!placeCamera()) return false;
    return move();
}

bool PlayerControl::fallCheck() {
    if (fellOut || endingStarted || transform().position().y >= fallOutHeight) return true;
    fellOut = true;
    playSoundManager(&SoundManager::hit, true, 0.9f);
    FadeController::Instance()->FadeOut(1);
    blockPlayer();
    if (!mainControlUI || !fixedJoystick) return false;
    Kill(3.5f);
    return true;
}

bool PlayerControl::heightWatch() {
    const bool above = transform().position().y > yThreshold;
    auto* marker = getComponent<VisionTarget>();
    if (!marker) return false;
    if (!above && wasAboveThreshold)
        marker->visible = false;
    else if (above && !wasAboveThreshold)
        marker->visible = true;
    wasAboveThreshold = above;
    return true;
}

bool PlayerControl::walkingBranch() {
    if (!UpdateLook(true, true)) return false;
    if (ladderDelay > 0) {
        ladderDelay -= Time::deltaTime();
        moveDirection = Vec3(0, 0, ladderPushSpeed);
        return true;
    }
    const float y = grounded ? 0 : moveDirection.y - 1;
    if (!fixedJoystick) return false;
    moveDirection = Vec3(fixedJoystick->Horizontal(), y, fixedJoystick->Vertical()) * walkFactor;

    // Ladder catch: only while pushing forward, standing, or sinking.
    bool tryCatch = moveDirection.z > 0 || grounded;
    if (!tryCatch) {
        if (!myController) return false;
        tryCatch = myController->velocity().y < 0;
    }
    if (tryCatch && castRay(transform().position(), transform().forward(), 1, ladderLayer)) {
        // A ladder's name starts with its two-digit number; without one it has no step sound.
        const std::string& name = hitObject()->name;
        const bool numbered =
            name.size() >= 2 && std::isdigit((unsigned char)name[0]) && std::isdigit((unsigned char)name[1]);
        ladderSound = numbered ? (name[0] - '0') * 10 + (name[1] - '0') : -1;
        onLadder = true;
        moveDirection.y = 0;
    }
    return true;
}

bool PlayerControl::placeCamera() {
    Transform* camera = mainCamera();
    if (!camera || !myController) return false;
    camera->setLocalPosition(Vec3(cameraBob.x, myController->height + cameraBob.y, cameraBob.z));
    return true;
}

bool PlayerControl::move() {
    if (!myController) return false;
    const Vec3 motion = transform().transformDirection(moveDirection * moveSpeed) * Time::deltaTime();
    grounded = hasFlag(myController->Move(motion), CollisionFlags::Below);
    return true;
}

bool PlayerControl::castRay(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
    hit = RaycastHit{};
    hitCollider_.reset();
    if (!Physics::raycast(origin, direction, maxDistance, uint32_t(layerMask), hit)) {
        hit = RaycastHit{};
        return false;
    }
    hitCollider_ = Ref<Collider>(hit.collider);
    return true;
}

GameObject* PlayerControl::hitObject() const {
    return hitCollider_ ? hitCollider_->gameObject() : nullptr;
}

Transform* PlayerControl::mainCamera() {
    Camera* camera = Camera::main();
    return camera ? &camera->transform() : nullptr;
}
