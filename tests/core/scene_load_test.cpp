// Scene changes: when they happen, what goes, what stays, and how the new scene comes to life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene_manager.h"
#include "core/time.h"
#include "recorder.h"
#include "support/log_recorder.h"
#include "support/world.h"

namespace nh {
namespace {

using test::Recorder;
using Lines = std::vector<std::string>;

// Writes the scene changes it is told about into the recorders' journal.
class SceneWatcher : public EngineService {
public:
    const char* name() const override { return "scene watcher"; }
    // Writes how many roots are left at the moment of the call, so the journal shows that the old
    // scene is already gone by then.
    void sceneUnloaded(Runtime& rt) override {
        Recorder::journal().push_back("Service.unloaded, roots " + std::to_string(rt.roots().size()));
    }
    // The object count proves that the new scene is complete when services hear of it: 3 for Room,
    // Lamp and Door.
    void sceneLoaded(Runtime& rt, int index) override {
        Recorder::journal().push_back("Service.loaded " + std::to_string(index) + ", objects " +
                                      std::to_string(rt.allObjects().size()));
    }
};

// A counting routine that belongs to an object kept across loads.
Routine countFrames(int& n) {
    for (;;) {
        ++n;
        co_await nextFrame();
    }
}

class SceneLoads : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::reset();
        world.runtime.setFixedDeltaTime(1); // no fixed steps in the journals
        world.runtime.setSceneLoader([this](Runtime& rt, int index) { return load(rt, index); });
    }
    // A test may leave a function in onAnyAwake that refers to its own local variables; it must
    // not outlive the test.
    void TearDown() override { Recorder::reset(); }

    // Scene 1: Room (with child Lamp) and Door; scene 2: Hall; scene 9 fails half-way.
    bool load(Runtime& rt, int index) {
        // Counts calls of the loader, failed ones too, so a test can tell a requested load from
        // one carried out.
        ++loads;
        if (index == 1) {
            // Components added to a detached object do not wake yet. They wake after the loader
            // has returned, when the whole scene exists.
            GameObject* room = rt.createDetached("Room");
            room->addComponent<Recorder>();
            rt.createDetached("Lamp", &room->transform())->addComponent<Recorder>();
            rt.createDetached("Door")->addComponent<Recorder>();
            return true;
        }
        if (index == 2) {
            rt.createDetached("Hall")->addComponent<Recorder>();
            return true;
        }
        if (index == 9) {
            GameObject* broken = rt.createDetached("Broken");
            broken->addComponent<Recorder>();
            rt.destroy(broken); // a failing loader takes back what it built
            return false;
        }
        // An unknown index counts as a failed load that built nothing.
        return false;
    }

    test::World world;
    int loads = 0;
};

TEST_F(SceneLoads, CarriedOutAtTheEndOfTheFrame) {
    world.runtime.addService(std::make_unique<SceneWatcher>());
    // The first scene is loaded outside any frame. One step then takes Hall through its start, and
    // the journal is cleared so that the list below begins with frame 2.
    ASSERT_TRUE(world.runtime.loadSceneNow(2));
    world.step();
    Recorder::journal().clear();

    auto* hall = world.runtime.find("Hall")->getComponent<Recorder>();
    // Asks for the load in the middle of a frame. At that point it is only pending, and the loader
    // has still run just once, for Hall.
    hall->onUpdate = [&] {
        if (Time::frameCount() != 2) return;
        SceneManager::LoadScene(1);
        EXPECT_TRUE(world.runtime.sceneLoadPending());
        EXPECT_EQ(loads, 1) << "not yet";
    };
    world.step(2);
    // Hall finishes its frame, LateUpdate included, before it is disabled and destroyed. Then come
    // the two service calls, and each new object gets Awake and OnEnable together, parent before
    // child, still in frame 2. Start and the updates wait for frame 3.
    EXPECT_EQ(Recorder::journal(), (Lines{"Hall.Update@2",
                                          "Hall.LateUpdate@2",
                                          "Hall.OnDisable@2",
                                          "Hall.OnDestroy@2",
                                          "Service.unloaded, roots 0",
                                          "Service.loaded 1, objects 3",
                                          "Room.Awake@2",
                                          "Room.OnEnable@2",
                                          "Lamp.Awake@2",
                                          "Lamp.OnEnable@2",
                                          "Door.Awake@2",
                                          "Door.OnEnable@2",
                                          "Room.Start@3",
                                          "Lamp.Start@3",
                                          "Door.Start@3",
                                          "Room.Update@3",
                                          "Lamp.Update@3",
                                          "Door.Update@3",
                                          "Room.LateUpdate@3",
                                          "Lamp.LateUpdate@3",
                                          "Door.LateUpdate@3"}));
    EXPECT_EQ(world.runtime.sceneIndex(), 1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_FALSE(world.runtime.sceneLoadPending());
    EXPECT_EQ(world.runtime.find("Hall"), nullptr);
    EXPECT_NE(world.runtime.find("/Room/Lamp"), nullptr);
}

TEST_F(SceneLoads, KeptObjectsStayWithTheirRoutines) {
    world.runtime.loadSceneNow(2);
    GameObject* keeper = world.object("Keeper");
    GameObject* held = world.object("Held", keeper);
    auto* r = held->addComponent<Recorder>();
    held->dontDestroyOnLoad(); // a child keeps its whole root
    int frames = 0;
    r->startCoroutine(countFrames(frames));
    // A Ref can be asked after the load whether its object still exists; a plain pointer to Hall
    // could not.
    Ref<GameObject> hall(world.runtime.find("Hall"));
    world.step(2);

    world.runtime.loadScene(1);
    world.step();
    EXPECT_FALSE(hall);
    EXPECT_TRUE(keeper->survivesLoads());
    EXPECT_EQ(world.runtime.find("/Keeper/Held"), held);
    // The load at the end of frame 3 leaves no trace here: no OnDisable, no second Awake or Start,
    // just the updates going on.
    EXPECT_EQ(Recorder::of("Held"), (Lines{"Awake@0", "OnEnable@0", "Start@1", "Update@1", "LateUpdate@1",
                                           "Update@2", "LateUpdate@2", "Update@3", "LateUpdate@3"}));
    world.step(2);
    // One count from the start call and one from each of the five steps, so the load cost the
    // routine no frame.
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(world.runtime.roots().size(), 3u); // Keeper, Room, Door
}

TEST_F(SceneLoads, NewObjectsFindEachOtherInAwake) {
    std::vector<std::string> found;
    // Only Room's Awake is used. Room is the first to wake, so finding Lamp and Door there means
    // that objects can be found before their own Awake has run.
    Recorder::onAnyAwake() = [&](Recorder& r) {
        if (r.gameObject()->name != "Room") return;
        for (const char* name : {"Room", "/Room/Lamp", "Door"})
            if (GameObject::find(name)) found.push_back(name);
    };
    world.runtime.loadSceneNow(1);
    EXPECT_EQ(found, (std::vector<std::string>{"Room", "/Room/Lamp", "Door"}));
}

// The old scene is given up before the new one is known to work: after the failure Room and Door
// are gone as well, and no scene takes their place. The failure itself gives one error.
TEST_F(SceneLoads, AFailedLoadIsReportedAndLeavesNothingAlive) {
    world.runtime.loadSceneNow(1);
    test::LogRecorder logs;
    EXPECT_FALSE(world.runtime.loadSceneNow(9));
    EXPECT_EQ(logs.count(LogLevel::Error), 1);
    world.step();
    EXPECT_TRUE(world.runtime.roots().empty());
    EXPECT_EQ(Recorder::of("Broken"), Lines{}) << "what the loader took back never woke";
}

} // namespace
} // namespace nh
