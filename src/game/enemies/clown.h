#pragma once
// The clown and the scene's scripted cues. The clown has no navigation or sight of its own: the
// scene controller places it at prepared spots as the player walks the house and opens its
// windows and doors, and tells it to climb, slide down a ladder or give chase. Its blow kills
// through the player's "Kill" message.
#include <memory>

#include "core/describe.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/enemies/character_footstep_audio.h"
#include "game/openables/interact.h"
#include "game/player/player_control.h"

class Clown : public nh::Behaviour {
    NH_COMPONENT(Clown);

public:
    bool canChase = false;
    bool climb = false;
    nh::Ref<nh::Transform> player;
    nh::Ref<nh::Transform> ladderTop;
    std::shared_ptr<nh::AudioClip> chaseSound;
    // Run-time flags, public as the scene controller sets and reads them.
    bool hit = false;
    bool slide = false;
    float slideDelay = 0;

    static constexpr float chaseSpeed = 2.5f;
    static constexpr float attackDistance = 2.0f;

    void Start() override;
    void Update() override;

    void Chase();
    void SlideDown();
    nh::Routine Attack();
    nh::Routine AttackFromLadder();

    const std::string& clipName() const { return clip_; }

private:
    void play(const char* clip);
    nh::Routine strike(const char* clip);

    nh::Ref<nh::Animation> anim;
    // Its steps follow its clips: walking while it chases, silent otherwise.
    nh::Ref<CharacterFootstepAudio> steps_;
    std::string clip_;

public:
    static void Describe(nh::ComponentInfo<Clown>& c) {
        c.NH_FIELD(canChase)
            .NH_FIELD(climb)
            .NH_FIELD(player)
            .NH_FIELD(ladderTop)
            .NH_FIELD(chaseSound)
            .NH_STATE(hit)
            .NH_STATE(slide)
            .NH_STATE(slideDelay)
            .NH_STATE(anim)
            .NH_STATE(clip_)
            .NH_MESSAGE(Chase)
            .NH_MESSAGE(SlideDown)
            .NH_ROUTINE(Attack)
            .NH_ROUTINE(AttackFromLadder);
    }
};

// The scene's controller, on the object named "Scene".
class GameLogic : public nh::Behaviour {
    NH_COMPONENT(GameLogic);

public:
    static constexpr float doorCueDistance = 2.5f;
    static constexpr float rabbitCueDistance = 2.0f;
    static constexpr float trapReachDistance = 3.0f;
    static constexpr float rainRate = 0.2f;
    static constexpr float rainIndoors = 0.2f, rainOutdoors = 0.8f;

    nh::Ref<nh::GameObject> ladderBathroom, ladderStudy;
    nh::Ref<nh::GameObject> slidingKey;
    nh::Ref<nh::Transform> clown;
    nh::Ref<nh::Transform> clownBathroom, clownRabbit, clownSewer, clownSliding, clownStreet, clownStudy;
    nh::Ref<nh::Transform> player;
    nh::Ref<nh::Transform> rabbitHutch, diningDoor, frontDoor, kitchenDoor;
    // The bathroom blind's object: its blind component's `open` flag is read by name, so any
    // component registered with that flag serves.
    nh::Ref<nh::GameObject> bathroomBlind;
    nh::Ref<Interact> bathroomWindow, studyDoor;
    nh::Ref<Interact> cellDoor;
    nh::Ref<Clown> clownScript;
    nh::Ref<PlayerControl> playerScript;
    nh::Ref<nh::AudioSource> rain;

    bool appearedAtBathroom = false, appearedAtStudy = false, appearedInGarden = false, attacked = false,
         fell = false, chasedInStreet = false;
    bool isTrapped = false;
    float volume = 0;

    void Update() override;
    void TrapPlayer();
    // The blind's `open`; false without a blind or a component with that flag.
    bool blindOpen() const;

private:
    bool frame();
    bool place(const nh::Ref<nh::Transform>& at);

public:
    static void Describe(nh::ComponentInfo<GameLogic>& c) {
        c.NH_FIELD(ladderBathroom)
            .NH_FIELD(ladderStudy)
            .NH_FIELD(slidingKey)
            .NH_FIELD(clown)
            .NH_FIELD(clownBathroom)
            .NH_FIELD(clownRabbit)
            .NH_FIELD(clownSewer)
            .NH_FIELD(clownSliding)
            .NH_FIELD(clownStreet)
            .NH_FIELD(clownStudy)
            .NH_FIELD(player)
            .NH_FIELD(rabbitHutch)
            .NH_FIELD(diningDoor)
            .NH_FIELD(frontDoor)
            .NH_FIELD(kitchenDoor)
            .NH_FIELD(bathroomBlind)
            .NH_FIELD(bathroomWindow)
            .NH_FIELD(studyDoor)
            .NH_FIELD(cellDoor)
            .NH_FIELD(clownScript)
            .NH_FIELD(playerScript)
            .NH_FIELD(rain)
            .NH_STATE(appearedAtBathroom)
            .NH_STATE(appearedAtStudy)
            .NH_STATE(appearedInGarden)
            .NH_STATE(attacked)
            .NH_STATE(fell)
            .NH_STATE(chasedInStreet)
            .NH_STATE(isTrapped)
            .NH_STATE(volume)
            .NH_MESSAGE(TrapPlayer);
    }
};

// An item that springs the sewer's trap.
class Trap : public nh::Behaviour {
    NH_COMPONENT(Trap);

public:
    void TrapPlayer();

    static void Describe(nh::ComponentInfo<Trap>& c) { c.NH_MESSAGE(TrapPlayer); }
};

// A decorative clown figure whose idle sway runs at its own slow speed.
class slowDownClownIntro : public nh::Behaviour {
    NH_COMPONENT(slowDownClownIntro);

public:
    void Start() override;

    static void Describe(nh::ComponentInfo<slowDownClownIntro>&) {}
};
