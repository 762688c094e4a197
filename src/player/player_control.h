#pragma once
// The first-person player: walking and climbing on its character mover, the touch look, the aim
// ray with the interaction button, moving platforms and the camera bob, and the blocking of the
// controls that the rest of the game uses to freeze the player.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/describe.h"
#include "core/event.h"
#include "core/material.h"
#include "core/texture.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/touch.h"
#include "engine/physics/physics.h"

namespace nh {
class AudioSource;
class CharacterController;
class Collider;
class FixedJoystick;
class Image;
class MeshRenderer;
class Renderer;
class Slider;
class WorldText;
} // namespace nh

class Item;

class PlayerControl : public nh::Behaviour {
public:
    nh::Ref<nh::Renderer> cursorR;
    nh::Ref<nh::Transform> inventory;
    nh::Ref<nh::Transform> bloodScreen;
    std::vector<std::shared_ptr<nh::Texture>> cursor;
    std::vector<std::shared_ptr<nh::AudioClip>> surfaceSound;
    std::vector<std::shared_ptr<nh::AudioClip>> itemSound;
    std::shared_ptr<nh::AudioClip> gameOverSound;
    std::shared_ptr<nh::AudioClip> takeSound;
    nh::Ref<nh::FixedJoystick> fixedJoystick;
    nh::Ref<nh::GameObject> interactionButton;
    nh::Ref<nh::GameObject> keyPadUI;
    nh::Ref<nh::GameObject> mainControlUI;
    nh::Ref<nh::GameObject> jerryCanIcon;
    nh::Ref<nh::GameObject> poopooImage;
    std::vector<std::shared_ptr<nh::Sprite>> poopooSprites;

private:
    nh::Ref<nh::Transform> target;
    nh::Ref<nh::Transform> carried;
    nh::Ref<nh::CharacterController> myController;
    nh::Ref<nh::AudioSource> headSource;
    nh::Ref<nh::AudioSource> feetSource;
    nh::Quat yQuaternion{1, 0, 0, 0}, xQuaternion{1, 0, 0, 0};
    nh::Quat originalRotation{1, 0, 0, 0};
    nh::Vec2 lookPos{0};
    nh::Vec3 moveDirection{0};
    nh::Vec3 cameraBob{0};
    float bobTimer = 0;
    float rotationX = 0, rotationY = 0;
    float ladderDelay = 0;
    float respawnTime = 0;
    bool onLadder = false;
    bool grounded = false;
    bool dead = false;
    int moveSound = 0;
    int ladderSound = 0;
    nh::RaycastHit hit;
    int defaultLayer = 3;
    int ladderLayer = 256;
    nh::Ref<Item> targetScript;

public:
    bool UiCanvasInteractionOnGoing = false;

private:
    std::vector<nh::Touch> myTouch;
    bool playerHasJerryCan = false, jerryCanFilled = false, playerHasSatCoord = false;

public:
    int puzzlesSolved = 0;

private:
    nh::Vec3 initialPlayerPosition{0};
    nh::Vec3 mainCameraInitialPosition{0};
    nh::Quat mainCameraInitialRotation{1, 0, 0, 0};
    nh::Vec3 cameraPapaInitPos{0};
    nh::Quat cameraPapaInitRot{1, 0, 0, 0};

public:
    nh::Ref<nh::Transform> cameraPapa;

private:
    std::string doorCode;

public:
    nh::Ref<nh::WorldText> doorCodeSign;
    bool engineStarted = false, fusesPlaced = false, JarReplaced = false, JarRemoved = false,
         bombPlaced = false;
    nh::Ref<nh::GameObject> bloodImages;
    std::vector<nh::Ref<nh::GameObject>> kidsRoomDoors;

private:
    int remainingLives = 3;
    std::function<void()> unBlockPlayerAction, unBlockPlayerAction2;

public:
    nh::Ref<nh::GameObject> DayNumberUiText;

private:
    bool reviveCalled = false;

public:
    nh::Ref<nh::GameObject> clownsInTheCar, endCarExplosion, settingsPanel;
    std::shared_ptr<nh::Sprite> tick;
    nh::Ref<nh::Image> electricaldone, fusedone, medicinedone, bombdone, pumpdone, laxativedone;
    nh::Ref<nh::MeshRenderer> swimmingPoolWater;
    std::shared_ptr<nh::Material> blueMaterial;
    nh::Ref<nh::GameObject> redPoolObjects, bluePoolObjects;

private:
    static constexpr float sensitivityCst = 4.0f;
    float actualsensitivity = sensitivityCst;

public:
    nh::Ref<nh::Slider> slidSen;
    nh::Ref<nh::GameObject> indicationText;
    std::vector<nh::Ref<nh::GameObject>> enemies;

private:
    bool didPlayerFixedWaterPump = false;
    nh::Ref<nh::GameObject> saveBombObject;
    float yThreshold = -4.9f;
    bool wasAboveThreshold = false;

public:
    ~PlayerControl() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- the controls
    void blockPlayer();
    void unBlockPlayer();

    // ---- look and interaction
    void ValueSensitivitySliderChanged();
    void InteractWithObject();
    void sendPlayerMessage(const std::string& m);

    // ---- items: completed with the items (no-ops until then)
    bool HasItem(nh::GameObject* check);
    bool HasFuse();

    // ---- death and lives: completed with death and lives (no-ops until then)
    void Kill(float resTime);
    void prepareToDie(nh::Quat rotation);
    void fallDown();
    void ShowBloodWhenHit();
    void revivePostAction();

    // ---- objectives and endings: completed with the objectives (no-ops until then)
    void SolvedPuzzle();
    bool interactWithElectricalGenerator();
    void fillJerryCan();
    void SetPlayerHasSatCoord() { playerHasSatCoord = true; }
    bool GetPlayerHasSatCoord() const { return playerHasSatCoord; }
    void playerFixedWaterPump();
    void pauseGame();
    void unPauseGame();
    void quitGame();
    void ShowPooPoo();

    static void Describe(nh::ComponentInfo<PlayerControl>& c);

private:
    // Each step answers false when a missing reference ends the current operation there.
    bool startUp();
    bool frameLoop();
    bool walkingBranch();
    bool ladderBranch();
    bool fallCheck();
    bool heightWatch();
    bool setCrosshair();
    void movingPlatforms();
    void doorPush();
    bool aim();
    void cameraBobAndLadderSteps();
    bool placeCamera();
    bool move();
    void takeStep();
    bool activateEnemies();
    bool saveStartPoses();
    bool drawDoorCode();

    // Touch look (player_look.cpp).
    bool setUpSensitivity();
    void GetInput();
    bool UpdateLook(bool x, bool y);
    std::vector<nh::Touch> frameTouches() const;

    // Hooks that later parts of the player and the openables fill in.
    void UseItem(nh::GameObject& item);
    void PlaceCarried(nh::GameObject& spot);
    void deadStateStep();
    // Whether walking into `door` should push it open; needs the door's kind and state.
    bool isPushableAjarDoor(nh::GameObject& door) const;

    // Every ray of the frame writes `hit`; the collider is kept weakly, since a press between
    // frames may come after the aimed object was destroyed.
    bool castRay(const nh::Vec3& origin, const nh::Vec3& direction, float maxDistance, int layerMask);
    nh::GameObject* hitObject() const;
    static nh::Transform* mainCamera();

    nh::Ref<nh::Collider> hitCollider_;
    nh::Ref<nh::Slider> subscribedSlider_;
    nh::Event<float>::Id sliderHandler_ = 0;
};
