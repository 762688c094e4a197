#pragma once
// The first-person player: walking and climbing on its character mover, the touch look, the aim
// ray with the interaction button, moving platforms and the camera bob, and the blocking of the
// controls that the rest of the game uses to freeze the player.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/describe.h"
#include "core/event.h"
#include "core/material.h"
#include "core/texture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/touch.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/world_text.h"

class Item;

class PlayerControl : public nh::Behaviour {
    NH_COMPONENT(PlayerControl);

public:
    // Designer data, in the order of the design's field table.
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
    int defaultLayer = 3;
    int ladderLayer = 256;
    nh::Ref<nh::Transform> cameraPapa;
    nh::Ref<nh::WorldText> doorCodeSign;
    nh::Ref<nh::GameObject> bloodImages;
    std::vector<nh::Ref<nh::GameObject>> kidsRoomDoors;
    int remainingLives = 3;
    nh::Ref<nh::GameObject> DayNumberUiText;
    nh::Ref<nh::GameObject> clownsInTheCar, endCarExplosion, settingsPanel;
    std::shared_ptr<nh::Sprite> tick;
    nh::Ref<nh::Image> electricaldone, fusedone, medicinedone, bombdone, pumpdone, laxativedone;
    nh::Ref<nh::MeshRenderer> swimmingPoolWater;
    std::shared_ptr<nh::Material> blueMaterial;
    nh::Ref<nh::GameObject> redPoolObjects, bluePoolObjects;
    nh::Ref<nh::Slider> slidSen;
    nh::Ref<nh::GameObject> indicationText;
    std::vector<nh::Ref<nh::GameObject>> enemies;
    float yThreshold = -4.9f;

    // Public run-time state that other components read and set.
    bool UiCanvasInteractionOnGoing = false;
    int puzzlesSolved = 0;
    bool engineStarted = false, fusesPlaced = false, JarReplaced = false, JarRemoved = false,
         bombPlaced = false;
    // Where the player stands and looks.
    struct Place {
        nh::Vec3 position{0};
        float yaw = 0, pitch = 0; // degrees, as the look turns them
    };

private:
    // Run-time state, shown read-only in dumps.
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
    nh::Ref<Item> targetScript;
    std::vector<nh::Touch> myTouch;
    bool playerHasJerryCan = false, jerryCanFilled = false, playerHasSatCoord = false;
    nh::Vec3 initialPlayerPosition{0};
    nh::Vec3 mainCameraInitialPosition{0};
    nh::Quat mainCameraInitialRotation{1, 0, 0, 0};
    nh::Vec3 cameraPapaInitPos{0};
    nh::Quat cameraPapaInitRot{1, 0, 0, 0};
    std::string doorCode;
    std::function<void()> unBlockPlayerAction, unBlockPlayerAction2;
    bool reviveCalled = false;
    static constexpr float sensitivityCst = 4.0f;
    float actualsensitivity = sensitivityCst;
    bool didPlayerFixedWaterPump = false;
    nh::Ref<nh::GameObject> saveBombObject;
    bool wasAboveThreshold = false;
    // Once the smartphone is taken no killer may kill: the endings run to their own close.
    bool endingStarted = false;
    // The fall out of the level is handled once per life, whoever saw it first.
    bool fellOut = false;
    bool paused = false;
    // Game time of the last revival, and whether a killer turned the player since then: a killer
    // that began its sequence before the revival must not land its kill on the new day.
    double revivedAt = -1;
    bool preparedSinceRevival = false;
    std::optional<Place> pendingPlace;
    void applyPendingPlace();

public:
    ~PlayerControl() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- where the player is, kept across a reload of the scene from its files
    Place place() const;
    // Taken at the start of the next Update, after Start has read the scene's own start poses.
    void takePlace(const Place& p) { pendingPlace = p; }

    // ---- the controls
    void blockPlayer();
    void unBlockPlayer();

    // ---- look and interaction
    void ValueSensitivitySliderChanged();
    void InteractWithObject();
    void sendPlayerMessage(const std::string& m);

    // ---- items
    bool HasItem(nh::GameObject* check);
    bool HasFuse();

    // ---- the keypad panel
    void startKeyPad();
    void stoptKeyPad();
    const std::string& DoorCode() const { return doorCode; }

    // ---- death and lives
    void Kill(float resTime);
    void prepareToDie(nh::Quat rotation);
    void fallDown();
    void ShowBloodWhenHit();
    void revivePostAction();

    // ---- objectives and endings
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
    // The phone call when the smartphone is taken, before it goes into the inventory: freezes
    // the player, sends the girls away and starts the ending the bomb decides. The taking itself
    // then schedules endGame (by name, in 5 s) when the difficulty is not practice.
    void startPhoneCall();
    // Any other ending under way (the toilet's): the player is frozen and no killer may kill.
    void beginEnding();
    bool isDead() const { return dead; }
    bool isPaused() const { return paused; }
    bool hasEndingStarted() const { return endingStarted; }
    int lives() const { return remainingLives; }
    // The car-explosion ending, scheduled once by the taking of the phone.
    void endGame();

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

    // Items (player_items.cpp).
    void UseItem(nh::GameObject& item);
    void takeItem(Item& item);
    void moveIntoInventory(Item& item);
    void carryItem(Item& item);
    void PlaceCarried(nh::GameObject& spot);
    void deadStateStep();
    void revive();
    void dropCarriedOnDeath();
    void advanceKidsRoomDoor();
    void withdrawCountdowns();
    void EndGame();
    void dial911();
    nh::Routine ShowBloodCo();
    nh::Routine ShowPooPooCo();
    // The overlay rising to opaque red over a second, held a second, falling over a second.
    nh::Routine overlayPulse(nh::GameObject* overlay);
    void tickMark(const nh::Ref<nh::Image>& mark);
    // Whether walking into `door` pushes it open: an ajar Vertical Interact.
    bool isPushableAjarDoor(nh::GameObject& door) const;

    // Every ray of the frame writes `hit`; the collider is kept weakly, since a press between
    // frames may come after the aimed object was destroyed.
    bool castRay(const nh::Vec3& origin, const nh::Vec3& direction, float maxDistance, int layerMask);
    nh::GameObject* hitObject() const;
    static nh::Transform* mainCamera();

    nh::Ref<nh::Collider> hitCollider_;
    nh::Ref<nh::Slider> subscribedSlider_;
    nh::Event<float>::Id sliderHandler_ = 0;

public:
    static void Describe(nh::ComponentInfo<PlayerControl>& c) {
        c.NH_FIELD(cursorR)
            .NH_FIELD(inventory)
            .NH_FIELD(bloodScreen)
            .NH_FIELD(cursor)
            .NH_FIELD(surfaceSound)
            .NH_FIELD(itemSound)
            .NH_FIELD(gameOverSound)
            .NH_FIELD(takeSound)
            .NH_FIELD(fixedJoystick)
            .NH_FIELD(interactionButton)
            .NH_FIELD(keyPadUI)
            .NH_FIELD(mainControlUI)
            .NH_FIELD(jerryCanIcon)
            .NH_FIELD(poopooImage)
            .NH_FIELD(poopooSprites)
            .NH_FIELD(defaultLayer)
            .NH_FIELD(ladderLayer)
            .NH_FIELD(cameraPapa)
            .NH_FIELD(doorCodeSign)
            .NH_FIELD(bloodImages)
            .NH_FIELD(kidsRoomDoors)
            .NH_FIELD(remainingLives)
            .NH_FIELD(DayNumberUiText)
            .NH_FIELD(clownsInTheCar)
            .NH_FIELD(endCarExplosion)
            .NH_FIELD(settingsPanel)
            .NH_FIELD(tick)
            .NH_FIELD(electricaldone)
            .NH_FIELD(fusedone)
            .NH_FIELD(medicinedone)
            .NH_FIELD(bombdone)
            .NH_FIELD(pumpdone)
            .NH_FIELD(laxativedone)
            .NH_FIELD(swimmingPoolWater)
            .NH_FIELD(blueMaterial)
            .NH_FIELD(redPoolObjects)
            .NH_FIELD(bluePoolObjects)
            .NH_FIELD(slidSen)
            .NH_FIELD(indicationText)
            .NH_FIELD(enemies)
            .NH_FIELD(yThreshold)
            .NH_STATE(UiCanvasInteractionOnGoing)
            .NH_STATE(puzzlesSolved)
            .NH_STATE(engineStarted)
            .NH_STATE(fusesPlaced)
            .NH_STATE(JarReplaced)
            .NH_STATE(JarRemoved)
            .NH_STATE(bombPlaced)
            .NH_STATE(target)
            .NH_STATE(carried)
            .NH_STATE(myController)
            .NH_STATE(headSource)
            .NH_STATE(feetSource)
            .NH_STATE(yQuaternion)
            .NH_STATE(xQuaternion)
            .NH_STATE(originalRotation)
            .NH_STATE(lookPos)
            .NH_STATE(moveDirection)
            .NH_STATE(cameraBob)
            .NH_STATE(bobTimer)
            .NH_STATE(rotationX)
            .NH_STATE(rotationY)
            .NH_STATE(ladderDelay)
            .NH_STATE(respawnTime)
            .NH_STATE(onLadder)
            .NH_STATE(grounded)
            .NH_STATE(dead)
            .NH_STATE(moveSound)
            .NH_STATE(ladderSound)
            .NH_STATE(playerHasJerryCan)
            .NH_STATE(jerryCanFilled)
            .NH_STATE(playerHasSatCoord)
            .NH_STATE(initialPlayerPosition)
            .NH_STATE(mainCameraInitialPosition)
            .NH_STATE(mainCameraInitialRotation)
            .NH_STATE(cameraPapaInitPos)
            .NH_STATE(cameraPapaInitRot)
            .NH_STATE(doorCode)
            .NH_STATE(reviveCalled)
            .NH_STATE(actualsensitivity)
            .NH_STATE(didPlayerFixedWaterPump)
            .NH_STATE(saveBombObject)
            .NH_STATE(wasAboveThreshold)
            .NH_STATE(endingStarted)
            .NH_STATE(fellOut)
            .NH_STATE(paused)
            .NH_STATE(revivedAt)
            .NH_STATE(preparedSinceRevival)
            .NH_MESSAGE(blockPlayer)
            .NH_MESSAGE(unBlockPlayer)
            .NH_MESSAGE(ValueSensitivitySliderChanged)
            .NH_MESSAGE(InteractWithObject)
            .NH_MESSAGE(sendPlayerMessage)
            // "Kill" without an argument lies dead for the usual time.
            .message("Kill", &Self::Kill, 3.5f)
            .NH_MESSAGE(startKeyPad)
            .NH_MESSAGE(stoptKeyPad)
            .NH_MESSAGE(EndGame)
            .NH_MESSAGE(SolvedPuzzle)
            .NH_MESSAGE(SetPlayerHasSatCoord)
            .NH_MESSAGE(ShowPooPoo)
            .NH_MESSAGE(pauseGame)
            .NH_MESSAGE(unPauseGame)
            .NH_MESSAGE(quitGame)
            .NH_ROUTINE(ShowBloodCo)
            .NH_ROUTINE(ShowPooPooCo)
            .NH_CALL(dial911)
            .NH_CALL(endGame)
            .NH_CALL(quitGame)
            .state([](const PlayerControl& p) {
                nh::GameObject* aimed = p.hitObject();
                return nh::ValueRecord{
                    {"sensitivityCst", double(sensitivityCst)},
                    {"lookTouches", int64_t(p.myTouch.size())},
                    {"lookFinger", int64_t(p.myTouch.empty() ? -1 : p.myTouch.front().fingerId)},
                    {"hit", aimed ? aimed->path() : std::string()},
                    {"hitDistance", double(aimed ? p.hit.distance : 0)}};
            });
    }
};
