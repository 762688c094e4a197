/*
 * Building a PlayerWorld resets the process-wide state (screen, random seed, settings, menu
 * values), adds the services, then makes the HUD and enemies before the player, whose control is
 * wired to them. No step runs while it is built, so a test can still change components or stored
 * settings before its first frame. Each later frame offers its touches to the interface service
 * for exactly one step, and tests reach the control's run state by field name. The destructor sets
 * the global state again for whatever test comes next.
 */
#pragma once
// A small game scene around one player: a floor, the player tagged "Player" with its character
// mover, visibility marker, "Feet" and camera rig, and the HUD pieces it drives, on an 800 x 600
// screen with physics, input, interface and headless audio, stepped at 1/60 s. Touches for the
// look are fed one frame at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/registry.h"
#include "core/describe.h"
#include "core/menu_statics.h"
#include "core/random.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/vision_target.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_service.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "engine/ui/world_text.h"
#include "game/player/player_components.h"
#include "game/player/player_control.h"
#include "support/world.h"

namespace nh::test {

// Counts the "Toggle" messages its object receives.
struct ToggleRecorder : Behaviour {
    NH_COMPONENT(ToggleRecorder);

    int toggles = 0;
    void Toggle() { ++toggles; }
    static void Describe(ComponentInfo<ToggleRecorder>& c) { c.NH_MESSAGE(Toggle); }
};

// Tests fill this with designated initializers such as {.screenWidth = 801}, so it has to stay an
// aggregate, and reordering the fields can break callers that name several.
struct SceneOptions {
    // The floor's top is at y = 0, so the player starts 0.08 above it.
    Vec3 playerAt{0, 0.08f, 0};
    float playerYaw = 0; // degrees about up
    int difficulty = 2;
    int enemyCount = 5;
    int screenWidth = 800;
    std::vector<std::shared_ptr<AudioClip>> surfaceSound = {};
};

// The raw pointers below refer to objects living in w, so they are good only while this world
// exists and the object has not been destroyed.
struct PlayerWorld {
    World w;
    InputService* input = nullptr;
    // The interface service's callback returns a copy of this list; it is empty except during a
    // step started by frame().
    std::vector<Touch> touches;

    GameObject* player = nullptr;
    GameObject* feet = nullptr;
    GameObject* cameraPapa = nullptr;
    GameObject* camera = nullptr;
    GameObject* mainControlUI = nullptr;
    GameObject* button = nullptr;
    GameObject* message = nullptr;
    FixedJoystick* joystick = nullptr;
    Slider* slider = nullptr;
    WorldText* codeSign = nullptr;
    CharacterController* controller = nullptr;
    VisionTarget* marker = nullptr;
    std::vector<GameObject*> enemies;
    PlayerControl* pc = nullptr;

    explicit PlayerWorld(const SceneOptions& o = {}) {
        // Registration runs again for each world, and many tests build several, so registering a
        // type twice has to be harmless.
        content::registerAllComponents();
        registerPlayerComponents();
        registerComponent<Camera>();
        registerComponent<MeshRenderer>();
        registerComponent<ToggleRecorder>("ToggleRecorder");
        Screen::setSize(o.screenWidth, 600);
        Random::seed(7);
        // Settings outlive a world. Without this, a "Sensitivity" stored by one test would change
        // the start-up turning speed in the next.
        Settings::current().deleteAll();
        MenuStatics::lives = 3;
        MenuStatics::difficultyIndex = o.difficulty;

        w.runtime.addService(std::make_unique<PhysicsService>());
        input = w.runtime.addService(std::make_unique<InputService>());
        w.runtime.addService(std::make_unique<UiService>([this] { return touches; }))->setMoveSource([] {
            return Vec2(0);
        });
        w.runtime.addService(std::make_unique<AudioService>());

        // A centre at y = -0.5 and a height of 1 put the top at 0; the floor reaches from -20 to
        // 20 in x and z.
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // The HUD and the enemies must exist before buildPlayer, which copies their pointers into
        // the control's references.
        buildHud();
        for (int i = 0; i < o.enemyCount; ++i) {
            enemies.push_back(w.object("Girl" + std::to_string(i)));
            enemies.back()->setActive(false);
        }
        buildPlayer(o);
    }
    ~PlayerWorld() {
        Screen::setSize(1280, 720);
        Settings::current().deleteAll();
        MenuStatics::lives = 3;
        MenuStatics::difficultyIndex = 2;
    }
    // The touch callback captures this, so a copy would leave its service reading the touches of
    // the first world.
    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    // The position is the box's centre and the size its full extent: a ladder of height 4 standing
    // on the floor is placed at y = 2.
    GameObject* box(const std::string& name, const Vec3& at, const Vec3& size, int layer = 0,
                    const std::string& tag = "Untagged") {
        GameObject* o = w.object(name);
        o->layer = layer;
        o->tag = tag;
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->size = size;
        return o;
    }

    void buildHud() {
        mainControlUI = w.object("MainControls");
        GameObject* stick = w.object("Joystick", mainControlUI);
        joystick = stick->addComponent<FixedJoystick>();
        w.object("Handle", stick)->transform().setLocalPosition({30, 10, 0});
        button = w.object("InteractionButton", mainControlUI);
        message = w.object("Message");
        message->addComponent<Text>();
        message->setActive(false);
        slider = w.object("Sensitivity")->addComponent<Slider>();
        codeSign = w.object("CodeSign")->addComponent<WorldText>();
    }

    void buildPlayer(const SceneOptions& o) {
        player = w.object("Player");
        player->tag = "Player";
        player->transform().setPosition(o.playerAt);
        // Positive yaw turns from +z toward +x, so 90 makes the player face +x.
        player->transform().setRotation(math::angleAxis(o.playerYaw, Vec3(0, 1, 0)));
        controller = player->addComponent<CharacterController>();
        controller->center = {0, 1, 0}; // feet at the player's origin
        marker = player->addComponent<VisionTarget>();
        feet = w.object("Feet", player);
        // Silent sources at start let a test count the voices its own actions caused.
        feet->addComponent<AudioSource>()->playOnAwake = false;
        // The camera hangs under cameraPapa, itself a child of the player, so the body's yaw
        // reaches the view through the parents.
        cameraPapa = w.object("cameraPapa", player);
        camera = w.object("Main Camera", cameraPapa);
        camera->tag = "MainCamera";
        camera->addComponent<Camera>();
        camera->addComponent<AudioSource>()->playOnAwake = false;
        GameObject* crosshair = w.object("Crosshair");
        auto* cursorR = crosshair->addComponent<MeshRenderer>();

        pc = player->addComponent<PlayerControl>();
        pc->cursorR = Ref<Renderer>(cursorR);
        pc->cursor = {std::make_shared<Texture>(), std::make_shared<Texture>()};
        pc->cursor[0]->name = "gameOver";
        pc->cursor[1]->name = "play";
        pc->surfaceSound = o.surfaceSound;
        pc->fixedJoystick = Ref<FixedJoystick>(joystick);
        pc->interactionButton = Ref<GameObject>(button);
        pc->mainControlUI = Ref<GameObject>(mainControlUI);
        pc->cameraPapa = Ref<Transform>(&cameraPapa->transform());
        pc->doorCodeSign = Ref<WorldText>(codeSign);
        pc->slidSen = Ref<Slider>(slider);
        pc->indicationText = Ref<GameObject>(message);
        for (auto* e : enemies) pc->enemies.push_back(Ref<GameObject>(e));
    }

    // ---- frames
    void frame(std::vector<Touch> t = {}) {
        // Touches last one step, so a finger held down over several frames has to be passed again
        // in each of them.
        touches = std::move(t);
        w.step();
        touches.clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void run(double seconds) { w.run(seconds); }
    // The delta is not worked out from earlier positions; a test gives both, and they need not
    // agree.
    static Touch touch(int finger, Touch::Phase phase, Vec2 at, Vec2 delta = Vec2(0)) {
        return {finger, phase, at, delta};
    }

    // ---- the player's run state, read and written through its registered fields
    template <class M> M get(const char* name) const {
        const FieldInfo* f = pc->type().field(name);
        // A function that returns a value cannot use ASSERT, so an unknown name fails the test and
        // yields a value-initialized M.
        EXPECT_NE(f, nullptr) << name;
        M m{};
        if (f) FieldTraits<M>::set(m, f->get(pc));
        return m;
    }
    template <class M> void set(const char* name, const M& value) {
        const FieldInfo* f = pc->type().field(name);
        // This stops only the helper when the name is unknown; the calling test carries on.
        ASSERT_NE(f, nullptr) << name;
        f->set(pc, FieldTraits<M>::get(value));
    }

    Vec3 position() const { return player->transform().position(); }
    void place(const Vec3& at) { player->transform().setPosition(at); }
};

struct PlayerScene : ::testing::Test {
    std::unique_ptr<PlayerWorld> world;
    // Call this once per test: a second call would build the new world first and then destroy the
    // old one, whose destructor resets the screen and settings under the new one.
    void build(const SceneOptions& o = {}) { world = std::make_unique<PlayerWorld>(o); }
    PlayerWorld& s() { return *world; }
};

} // namespace nh::test
