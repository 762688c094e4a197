// The basement's patrolling enemy in the player's small world: no navigation mesh, so the agent
// only holds its wishes and the tests place the player at the distances that matter.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/log.h"
#include "core/random.h"
#include "engine/anim/animation_service.h"
#include "engine/audio/audio_service.h"
#include "game/enemies/character_footstep_audio.h"
#include "game/enemies/enemies_components.h"
#include "game/enemies/patrolling_enemy.h"
#include "game/player/player_fixture.h"

namespace nh::test {
namespace {

// Builds the enemy with what he needs: the player's world, his waypoints, a model with an
// animator, a voice for the howl and separate feet for the steps. The raw pointers refer to
// objects in the scene held by pw, so they are valid only while this Hunter lives.
struct Hunter {
    std::unique_ptr<PlayerWorld> pw;
    GameObject* obj = nullptr;
    Enemy* enemy = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* anim = nullptr;
    CharacterFootstepAudio* steps = nullptr;
    AudioSource *feet = nullptr, *voice = nullptr;
    std::vector<GameObject*> points;

    // The last line of the constructor runs a frame, so when a test gets its Hunter the enemy has
    // started: points shuffled, first destination set. Anything that must influence the start,
    // such as the random seed, has to come before the declaration.
    explicit Hunter(Vec3 at = {0, 0, 10}, int pointCount = 6) {
        pw = std::make_unique<PlayerWorld>(SceneOptions{.difficulty = 0, .enemyCount = 0});
        registerEnemiesComponents();
        pw->w.runtime.addService(std::make_unique<AnimationService>());
        const char* names[] = {"P0", "P1", "P2", "P3", "P4", "P5"};
        // The second bound keeps the index inside the six names, so a larger pointCount still
        // gives six points. Zero leaves the list empty.
        for (int i = 0; i < pointCount && i < 6; ++i) {
            points.push_back(pw->w.object(names[i]));
            points.back()->transform().setPosition({float(i) * 3, 0, 20});
        }
        obj = pw->w.object("Enemy");
        obj->transform().setPosition(at);
        agent = obj->addComponent<NavMeshAgent>();
        GameObject* model = pw->w.object("Model", obj);
        anim = model->addComponent<Animator>();
        // The names are lowercase because steps compares them with its walkState, runState and
        // idleStates, set below to the same spelling.
        for (const char* s : {"walk", "run", "scream", "attack"})
            anim->states.push_back(AnimatorState{s, nullptr, 1, true});
        voice = obj->addComponent<AudioSource>();
        voice->playOnAwake = false;
        enemy = obj->addComponent<Enemy>();
        enemy->playerT = Ref<Transform>(&pw->player->transform());
        // The howl lasts 2.3 seconds, which sets the window in which the step test may expect to
        // hear it.
        enemy->screamSound = AudioClip::tone("howl", 300, 2.3, 0.5f, 1000);
        // The points must be wired before the frame at the end, because the start shuffles this
        // list and takes its first entry as the destination.
        for (GameObject* p : points) enemy->points.push_back(Ref<Transform>(&p->transform()));
        // His boots on a source of their own, watching his lowercase states.
        feet = pw->w.object("Feet", obj)->addComponent<AudioSource>();
        feet->playOnAwake = false;
        steps = obj->addComponent<CharacterFootstepAudio>();
        steps->audioSource = Ref<AudioSource>(feet);
        steps->animator = Ref<Animator>(anim);
        // Two clips per gait let a test see the loop advance by name. A walking step lasts 0.65 s
        // and a running step 0.275 s, so a wait of 0.3 s passes one running step but not a walking
        // one.
        steps->walkClips = {AudioClip::tone("walk1", 80, 0.65, 0.5f, 1000),
                            AudioClip::tone("walk2", 80, 0.65, 0.5f, 1000)};
        steps->runClips = {AudioClip::tone("run1", 90, 0.275, 0.5f, 1000),
                           AudioClip::tone("run2", 90, 0.275, 0.5f, 1000)};
        // In these states the boots are silent, which covers the whole kill from the howl to the
        // blow.
        steps->idleStates = {"scream", "attack"};
        steps->walkState = "walk";
        steps->runState = "run";
        pw->frame();
    }
    // Searches the voices of the current audio service by clip name, so it does not depend on
    // which source plays the howl. A paused voice does not count.
    bool howling() const {
        for (const VoiceInfo& v : AudioService::current()->voices())
            if (v.clipName == "howl" && !v.paused) return true;
        return false;
    }
    // The step clip sounding now, or "".
    std::string step() const { return feet->isPlaying() && feet->clip ? feet->clip->name : ""; }
    Vec3 at() const { return obj->transform().position(); }
    std::string state() const { return anim->currentStateName(); }
    // The player straight ahead of the enemy at `d` units, on the floor.
    void playerAt(float d) {
        Vec3 p = at() + Vec3(0, 0, -d);
        obj->transform().setPosition({at().x, pw->position().y, at().z});
        pw->place(p);
    }
    // Returns names rather than references, so an order saved before a shuffle can be compared
    // with the one after it.
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const auto& p : enemy->points) out.push_back(p->gameObject()->name);
        return out;
    }
};

TEST(PatrollingEnemy, StartShufflesAndHeadsForTheFirstShuffledPoint) {
    // Seeded before the Hunter exists, because the constructor's frame already draws the shuffle.
    Random::seed(7);
    Hunter h;
    auto o = h.order();
    std::vector<std::string> sorted = o;
    std::sort(sorted.begin(), sorted.end());
    // The sorted copy equals the full set of names, so the shuffle neither loses nor repeats a
    // point.
    EXPECT_EQ(sorted, (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4", "P5"}));
    EXPECT_NE(o, sorted) << "seed 7 moves at least one point";
    EXPECT_EQ(h.agent->destination(), h.enemy->points[0]->position());
    // Index 0 has been handed to the agent already, so the next one to visit is 1.
    EXPECT_EQ(h.enemy->nextPoint(), 1);
    EXPECT_FLOAT_EQ(h.agent->speed, 1);
    EXPECT_FALSE(h.agent->autoBraking);
}

TEST(PatrollingEnemy, HuntingThresholds) {
    struct Case {
        float d;
        bool kills;
        float speed;
        const char* anim;
    };
    // The killing range ends just below 1.5 and the running range just below 5: at exactly 1.5 he
    // runs, at exactly 5.0 he walks.
    const Case cases[] = {
        {1.4f, true, 1, "walk"},  {1.5f, false, 3, "run"},  {4.99f, false, 3, "run"},
        {5.0f, false, 1, "walk"}, {9.0f, false, 1, "walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        // A new Hunter for every row, because a kill or a raised run would carry over into the
        // next distance.
        Hunter h;
        h.enemy->SetChasePlayer(true);
        h.playerAt(c.d);
        h.pw->frame();
        EXPECT_EQ(h.enemy->isStopped(), c.kills);
        // The speed and animation of the killing row are not compared; there the stopped agent is
        // what counts.
        if (!c.kills) {
            EXPECT_FLOAT_EQ(h.agent->speed, c.speed);
            EXPECT_EQ(h.state(), c.anim);
            // While hunting he heads for the player at a walk too, so the 5 and 9 unit rows also
            // expect the player as destination instead of a waypoint.
            EXPECT_NEAR(glm::length(h.agent->destination() - h.pw->position()), 0, 1e-3f);
        } else {
            EXPECT_TRUE(h.agent->isStopped());
        }
    }
}

TEST(PatrollingEnemy, TheRunHoldsOnceRaisedAndPatrolIgnoresThePlayer) {
    Hunter h;
    h.playerAt(3);
    h.pw->frame();
    EXPECT_FLOAT_EQ(h.agent->speed, 1) << "not hunting: the player out of the zone is ignored";
    h.enemy->SetChasePlayer(true);
    // This frame at 3 units raises the run. At 8 units a fresh hunter would walk, as the 9 unit
    // row above shows, but this one keeps running.
    h.pw->frame();
    h.playerAt(8);
    h.pw->frames(5);
    EXPECT_FLOAT_EQ(h.agent->speed, 3);
    EXPECT_EQ(h.state(), "run");
}

TEST(PatrollingEnemy, KillTimelineThroughTheDeathOperations) {
    Random::seed(3);
    Hunter h;
    h.enemy->SetChasePlayer(true);
    h.playerAt(1.2f);
    // Taken before the kill begins, because the player is moved to the respawn point later and his
    // position then no longer tells where the blow fell.
    const Vec3 struck = h.pw->position();
    h.pw->frame();
    const double t0 = h.pw->w.runtime.time();
    ASSERT_TRUE(h.enemy->isStopped());
    auto order = h.order();
    // Runs to a time counted from t0 by passing the remaining difference, so rounding to whole
    // frames in one wait does not add up over the timeline.
    auto until = [&](double t) { h.pw->run(t0 + t - h.pw->w.runtime.time()); };

    // The checks come in pairs around an event: the scream begins between 0.1 and 0.2, the blow
    // falls between 2.6 and 2.7, and he is released between 8.55 and 8.75.
    until(0.1);
    EXPECT_EQ(h.state(), "walk");
    until(0.2);
    EXPECT_EQ(h.state(), "scream");
    EXPECT_FALSE(h.pw->pc->isDead());
    until(2.6);
    EXPECT_FALSE(h.pw->pc->isDead());
    until(2.7);
    EXPECT_EQ(h.state(), "attack");
    EXPECT_TRUE(h.pw->pc->isDead());
    EXPECT_EQ(h.pw->pc->lives(), 2);
    until(8.55);
    EXPECT_TRUE(h.enemy->isStopped());
    // Revived at 2.65 + 3.5 on the respawn point: the glide still ends where the blow fell.
    EXPECT_FALSE(h.pw->pc->isDead());
    EXPECT_NEAR(h.at().x, struck.x, 1e-3f);
    EXPECT_NEAR(h.at().z, struck.z, 1e-3f);
    until(8.75);
    EXPECT_FALSE(h.enemy->isStopped());
    EXPECT_FALSE(h.enemy->isChasing());
    EXPECT_EQ(h.state(), "walk");
    EXPECT_FALSE(h.agent->isStopped());
    EXPECT_FLOAT_EQ(h.agent->speed, 1);
    EXPECT_NE(h.order(), order) << "seed 3 reshuffles the points after the kill";
    EXPECT_EQ(h.pw->pc->lives(), 2);
}

TEST(PatrollingEnemy, HisStepsKeepToHisGaitAndFallSilentForTheKill) {
    Random::seed(3);
    Hunter h;
    h.pw->frame();
    struct Step {
        double after; // seconds since the kill began (negative: before it)
        const char* state;
        const char* step;
    };
    EXPECT_EQ(h.state(), "walk");
    EXPECT_EQ(h.steps->label(), "Walk");
    EXPECT_EQ(h.step(), "walk1");
    // Longer than the 0.65 s of walk1 and shorter than two steps, so the second clip must be the
    // one sounding.
    h.pw->run(0.7);
    EXPECT_EQ(h.step(), "walk2") << "a walking step lasts its clip";

    h.enemy->SetChasePlayer(true);
    h.playerAt(3);
    h.pw->frames(2);
    EXPECT_EQ(h.state(), "run");
    EXPECT_EQ(h.step(), "run1") << "the run restarts the loop at its first clip";
    h.pw->run(0.3);
    EXPECT_EQ(h.step(), "run2") << "running steps come faster";

    h.playerAt(1.2f);
    h.pw->frame();
    ASSERT_TRUE(h.enemy->isStopped());
    const double t0 = h.pw->w.runtime.time();
    // Here the kill starts out of a run, so the running state and steps last until the scream. The
    // 8.8 row falls within the first walking step after the release, which shows the loop starting
    // over at walk1.
    const Step timeline[] = {
        {0.1, "run", "run"}, {0.3, "scream", ""}, {2.6, "scream", ""},
        {2.8, "attack", ""}, {8.5, "attack", ""}, {8.8, "walk", "walk1"},
    };
    for (const Step& s : timeline) {
        SCOPED_TRACE(s.after);
        h.pw->run(t0 + s.after - h.pw->w.runtime.time());
        EXPECT_EQ(h.state(), s.state);
        // "run" stands for either running step: the loop goes on until the scream.
        const std::string step = h.step();
        // Compares only as many characters as expected, so "run2" passes for "run". An empty
        // expectation matches anything here, which is why the next line checks silence separately.
        EXPECT_EQ(step.substr(0, std::string(s.step).size()), s.step);
        EXPECT_EQ(step.empty(), !*s.step);
        if (s.after > 0.2 && s.after < 2.3) {
            EXPECT_TRUE(h.howling()) << "silencing the boots keeps the howl";
        }
    }
}

TEST(PatrollingEnemy, ZoneChangesDuringTheKillEndWithHuntingOff) {
    for (bool reenter : {false, true}) {
        SCOPED_TRACE(reenter);
        Hunter h;
        h.enemy->SetChasePlayer(true);
        h.playerAt(1);
        h.pw->frame();
        // One second in, he is still screaming and the blow has not fallen when the zone changes.
        h.pw->run(1);
        h.enemy->SetChasePlayer(false);
        if (reenter) h.enemy->SetChasePlayer(true);
        // About 4 s into the kill: after the blow near 2.65 and before the revival 3.5 s later, so
        // the player must be dead now.
        h.pw->run(3);
        EXPECT_TRUE(h.enemy->isStopped()) << "the sequence is not interrupted";
        EXPECT_TRUE(h.pw->pc->isDead());
        h.pw->run(5);
        EXPECT_FALSE(h.enemy->isStopped());
        // Also false when the player came back in, since the end of the kill clears the chase
        // whatever was set meanwhile.
        EXPECT_FALSE(h.enemy->isChasing());
    }
}

TEST(PatrollingEnemy, LeavesADeadOrEndingPlayerAlone) {
    for (bool ending : {false, true}) {
        SCOPED_TRACE(ending);
        Hunter h;
        if (ending)
            h.pw->pc->beginEnding();
        else
            h.pw->pc->Kill(3.5f);
        h.enemy->SetChasePlayer(true);
        h.playerAt(1);
        h.pw->frame();
        // At 1 unit he is inside the killing range, and a kill would stop him on this very frame,
        // as in the threshold test.
        EXPECT_FALSE(h.enemy->isStopped());
        h.pw->run(0.5);
        // The player starts with three lives. The earlier death took one, the ending none, and the
        // hunter must not take another.
        EXPECT_EQ(h.pw->pc->lives(), ending ? 3 : 2);
    }
}

TEST(PatrollingEnemy, EmptyPointsStandStillButHunt) {
    // With no points, starting must cope with an empty list: nothing to shuffle and no first
    // destination.
    Hunter h({0, 0, 10}, 0);
    EXPECT_FLOAT_EQ(h.agent->speed, 1);
    h.enemy->SetChasePlayer(true);
    h.playerAt(1);
    h.pw->frame();
    EXPECT_TRUE(h.enemy->isStopped());
}

TEST(PatrollingEnemy, WatchDogAndAlarmReactOnlyToThePlayer) {
    Hunter h;
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it is removed below before that vector
    // goes out of scope.
    int sink = log::addSink([&](LogLevel, const std::string& s) { lines.push_back(s); });
    GameObject* zone = h.pw->box("Zone", {0, 1, 30}, {4, 2, 4});
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* dog = zone->addComponent<PlayerLocationWatchDog>();
    dog->enemy = Ref<Enemy>(h.enemy);
    GameObject* stranger = h.pw->box("Crate", {10, 1, 30}, {1, 1, 1});
    // Calls the handler directly with a crate's collider, so the filter is tested without having
    // to move the crate into the zone.
    dog->OnTriggerEnter(*stranger->getComponent<Collider>());
    EXPECT_FALSE(h.enemy->isChasing());
    h.pw->place({0, 0.08f, 30});
    h.pw->frames(3);
    EXPECT_TRUE(h.enemy->isChasing());
    h.pw->place({0, 0.08f, 0});
    h.pw->frames(3);
    EXPECT_FALSE(h.enemy->isChasing());
    log::removeSink(sink);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Player entered"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Player exit"), lines.end());

    GameObject* beam = h.pw->box("Beam", {-5, 1, 0}, {0.3f, 2, 2});
    beam->getComponent<BoxCollider>()->isTrigger = true;
    auto* source = beam->addComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = AudioClip::tone("alarm", 800, 3, 0.5f, 1000);
    beam->addComponent<lazerAlarm>();
    h.pw->frame();
    beam->getComponent<lazerAlarm>()->OnTriggerEnter(*stranger->getComponent<Collider>());
    EXPECT_FALSE(source->isPlaying());
    h.pw->place({-5, 0.08f, 0});
    h.pw->frames(3);
    EXPECT_TRUE(source->isPlaying());
    h.pw->place({-5, 0.08f, 5});
    // The alarm lasts 3 s and is still sounding from the first entry, so isPlaying alone could not
    // show a restart. The playback position near zero does.
    h.pw->frames(30);
    h.pw->place({-5, 0.08f, 0});
    h.pw->frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.2f) << "a second entry restarts the alarm";
}

} // namespace
} // namespace nh::test
