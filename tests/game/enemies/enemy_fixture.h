/*
 * Builds the scene that enemy tests run in and records what the girls report. Constructing an
 * EnemyWorld sets up the player's world, the services, the sound objects and the camera's
 * animation. A test then calls addGirl for each enemy, adjusts the returned components and steps
 * time with frame, frames or run. Sight events from every girl land in the world's shared lists,
 * which tests read along with states, positions and sounding voices.
 */
#pragma once
// The player's small world with watching girls in it: each girl carries the sight, mover,
// patrol, follower, reactions and footsteps, an eye at 1.5 m and an animated child with the
// four states, moving without navigation (straight at her goal), at 1/60 s a frame.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_service.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_service.h"
#include "game/audio/sound_manager.h"
#include "game/enemies/character_footstep_audio.h"
#include "game/enemies/enemies_components.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_demo.h"
#include "game/enemies/enemy_follow.h"
#include "game/enemies/enemy_los.h"
#include "game/enemies/enemy_patrol.h"
#include "game/enemies/suspense.h"
#include "game/player/player_fixture.h"

namespace nh::test {

using Sightline::EnemyLOSState;

inline std::shared_ptr<AudioClip> toneClip(const std::string& name, double seconds) {
    return AudioClip::tone(name, 100, seconds, 0.5f, 1000);
}

// Tests fill this with designated initializers, which must follow declaration order, so reordering
// the fields breaks those calls.
struct GirlOptions {
    Vec3 at{0, 0, 5};
    float yaw = 180; // facing the player at the origin
    // The follower before the sight on the object: the order the engine updates them in.
    bool followFirst = false;
    bool withFollow = true;
    bool withPatrol = true;
};

// Plain pointers into the scene, owning nothing. The follow and patrol pointers stay null when the
// options leave those components out, so such a girl must not be used through them.
struct Girl {
    GameObject* obj = nullptr;
    Sightline::EnemyLOS* los = nullptr;
    Sightline::Enemy* mover = nullptr;
    Sightline::EnemyPatrol* patrol = nullptr;
    Sightline::EnemyFollow* follow = nullptr;
    Sightline::EnemyDemo* demo = nullptr;
    CharacterFootstepAudio* steps = nullptr;
    Animator* anim = nullptr;

    std::string animState() const { return anim->currentStateName(); }
    EnemyLOSState state() const { return los->GetState(); }
};

// Owns the player's world through pw; the other pointers refer to objects inside it and are valid
// only as long as it lives.
struct EnemyWorld {
    std::unique_ptr<PlayerWorld> pw;
    AudioService* audio = nullptr;
    SoundManager* sounds = nullptr;
    suspense* cue = nullptr;
    std::deque<Girl> girls; // stable: tests hold references to girls as more are added
    // Girl names in the order the events fired, one entry per event, so two markers sighted by one
    // girl give her name twice. Nothing here empties the lists; a test that wants a fresh count
    // clears them itself.
    std::vector<std::string> seen, detected, touched;

    explicit EnemyWorld(Vec3 playerAt = {0, 0.08f, 0}) {
        // The scene starts with no enemies of its own, so the girls present are those added
        // through addGirl.
        pw = std::make_unique<PlayerWorld>(
            SceneOptions{.playerAt = playerAt, .difficulty = 0, .enemyCount = 0});
        registerEnemiesComponents();
        // Static state outlives a single world, so this runs for each new one, before any girl
        // exists.
        Sightline::EnemyDemo::resetShared();
        auto& rt = pw->w.runtime;
        rt.addService(std::make_unique<AnimationService>());
        // Looked up rather than added: the player's world has to provide this service, since
        // sounding() reads its voices without a null check.
        audio = rt.service<AudioService>();
        GameObject* sm = pw->w.object("SoundManager");
        sm->addComponent<AudioSource>()->playOnAwake = false;
        sounds = sm->addComponent<SoundManager>();
        sounds->preDeath.clip = toneClip("preDeath", 2);
        sounds->hit.clip = toneClip("hit", 0.4);
        sounds->donotstop.clip = toneClip("donotstop", 1.6);
        GameObject* sus = pw->w.object("Suspense");
        sus->addComponent<AudioSource>()->playOnAwake = false;
        cue = sus->addComponent<suspense>();
        cue->audios = {toneClip("cueA", 2), toneClip("cueB", 2)};
        // The camera rig's reaction to the blow.
        auto* blow = pw->cameraPapa->addComponent<Animation>();
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "blow";
        clip->addPositionKey("", 0, {0, 0, 0});
        clip->addPositionKey("", 1, {0, -1, 0});
        blow->clip = clip;
        // The clip stays still until something plays it, so a test can tell a triggered blow from
        // an idle camera.
        blow->playAutomatically = false;
    }

    Girl& addGirl(const GirlOptions& o = {}) {
        Girl g;
        // Numbered before the girl is stored: with an empty list the size is 0 and the first is
        // "Girl1", the name the event lists then show.
        g.obj = pw->w.object("Girl" + std::to_string(girls.size() + 1));
        g.obj->transform().setPosition(o.at);
        g.obj->transform().setRotation(math::euler(0, o.yaw, 0));
        GameObject* eye = pw->w.object("Eye", g.obj);
        eye->transform().setLocalPosition({0, 1.5f, 0});
        GameObject* model = pw->w.object("Model", g.obj);
        g.anim = model->addComponent<Animator>();
        for (const char* s : {"Idle", "Chase", "Run", "Hit"})
            g.anim->states.push_back(AnimatorState{s, nullptr, 1, true});
        g.obj->addComponent<AudioSource>()->playOnAwake = false;
        g.mover = g.obj->addComponent<Sightline::Enemy>();
        // Component order decides update order, so the follower is added either here or after the
        // sight below, never both.
        if (o.withFollow && o.followFirst) g.follow = g.obj->addComponent<Sightline::EnemyFollow>();
        g.los = g.obj->addComponent<Sightline::EnemyLOS>();
        g.los->eye = Ref<Transform>(&eye->transform());
        if (o.withPatrol) g.patrol = g.obj->addComponent<Sightline::EnemyPatrol>();
        if (o.withFollow && !o.followFirst) g.follow = g.obj->addComponent<Sightline::EnemyFollow>();
        g.demo = g.obj->addComponent<Sightline::EnemyDemo>();
        g.demo->playerT = Ref<Transform>(&pw->player->transform());
        g.steps = g.obj->addComponent<CharacterFootstepAudio>();
        // Relies on the AudioSource having been added to the girl above.
        g.steps->audioSource = Ref<AudioSource>(g.obj->getComponent<AudioSource>());
        g.steps->animator = Ref<Animator>(g.anim);
        g.steps->walkClips = {toneClip("walk1", 0.5), toneClip("walk2", 0.5)};
        g.steps->runClips = {toneClip("run1", 0.25), toneClip("run2", 0.25)};
        Sightline::EnemyLOS* los = g.los;
        std::string name = g.obj->name;
        // The handlers capture this world's address, so it must stay where it was built; moving it
        // would leave them writing to the old object. The name is captured by copy because the
        // local goes away on return.
        los->onSeeTarget.add([this, name](VisionTarget*) { seen.push_back(name); });
        los->onDetectTarget.add([this, name](VisionTarget*) { detected.push_back(name); });
        los->onTouchTarget.add([this, name](VisionTarget*) { touched.push_back(name); });
        girls.push_back(g);
        return girls.back();
    }

    // The position is the box's centre and the size its full extent: at z = 2 with depth 0.2, the
    // face towards a girl at z = 5 lies at 2.1, 2.9 m from her.
    GameObject* wall(const Vec3& at, const Vec3& size) { return pw->box("Wall", at, size); }
    void frame() { pw->frame(); }
    void frames(int n) { pw->frames(n); }
    void run(double s) { pw->run(s); }
    double now() const { return pw->w.runtime.time(); }
    GameObject* player() const { return pw->player; }
    // The player's own sight marker; clearing its visible flag hides the player from the girls
    // without moving anything.
    VisionTarget* marker() const { return pw->marker; }
    // How many of the clip's voices sound now.
    int sounding(const std::string& clip) const {
        // Matches by clip name, so overlapping plays of one clip each count, and variants such as
        // "walk1" and "walk2" are counted separately.
        int n = 0;
        for (const VoiceInfo& v : audio->voices())
            if (v.clipName == clip) ++n;
        return n;
    }
};

} // namespace nh::test
