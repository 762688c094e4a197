#pragma once
// The basement's humanoid: walks its waypoints in a shuffled order, hunts the player while the
// player is inside its watch zone, runs when close and kills through the player's death
// operations, then goes back to its rounds. A different creature from the girls' mover.
#include <vector>

#include "core/describe.h"
#include "core/routine.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/nav/nav_agent.h"

class Enemy : public nh::Behaviour {
    NH_COMPONENT(Enemy);

public:
    static constexpr float killDistance = 1.5f;
    static constexpr float runDistance = 5.0f;

    std::vector<nh::Ref<nh::Transform>> points;
    nh::Ref<nh::Transform> playerT;
    // Howled from the enemy's own audio source as it rears up over the player.
    std::shared_ptr<nh::AudioClip> screamSound;

    void Start() override;
    void Update() override;

    void SetChasePlayer(bool input);
    nh::Routine killPlayer();

    bool isChasing() const { return chasePlayer; }
    bool isStopped() const { return stop; }
    int nextPoint() const { return destPoint; }

private:
    void GotoNextPoint();
    void shufflePoints();
    void beginKill();
    void play(const char* state);
    void facePlayer();

    int destPoint = 0;
    nh::Ref<nh::NavMeshAgent> agent;
    bool chasePlayer = false;
    bool stop = false;
    // Where the player stood when struck: the glide after the blow ends there even when the
    // player has already revived somewhere else.
    nh::Vec3 killPoint{0};

public:
    static void Describe(nh::ComponentInfo<Enemy>& c) {
        c.NH_FIELD(points)
            .NH_FIELD(playerT)
            .NH_FIELD(screamSound)
            .NH_STATE(destPoint)
            .NH_STATE(agent)
            .NH_STATE(chasePlayer)
            .NH_STATE(stop)
            .NH_STATE(killPoint)
            .NH_ROUTINE(killPlayer);
    }
};

// The enemy's watch zone: the player inside it is hunted.
class PlayerLocationWatchDog : public nh::Behaviour {
    NH_COMPONENT(PlayerLocationWatchDog);

public:
    nh::Ref<Enemy> enemy;

    void OnTriggerEnter(nh::Collider& other) override;
    void OnTriggerExit(nh::Collider& other) override;

    static void Describe(nh::ComponentInfo<PlayerLocationWatchDog>& c) { c.NH_FIELD(enemy); }
};

// A beam across a corridor that sounds its own audio source each time the player walks in.
class lazerAlarm : public nh::Behaviour {
    NH_COMPONENT(lazerAlarm);

public:
    void OnTriggerEnter(nh::Collider& other) override;

    static void Describe(nh::ComponentInfo<lazerAlarm>&) {}
};
