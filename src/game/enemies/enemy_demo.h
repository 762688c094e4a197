#pragma once
// A girl's reactions to what her sight reports: a suspense cue and an exclamation mark when she
// sees the player, the run when she gives chase, the kill when she touches the player.
#include "core/describe.h"
#include "core/vision_target.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "game/enemies/enemy_los.h"

namespace Sightline {

class EnemyDemo : public nh::Behaviour {
    NH_COMPONENT(EnemyDemo);

public:
    nh::Ref<nh::GameObject> exclama_prefab;
    nh::Ref<nh::GameObject> death_fx_prefab;
    nh::Ref<nh::Transform> playerT;

    ~EnemyDemo() override;
    void Start() override;
    void OnDestroy() override;

    void OnSeen(nh::VisionTarget* target);
    void OnDetect(nh::VisionTarget* target);
    void OnTouch(nh::VisionTarget* target);
    void OnDeath();
    nh::Routine killPlayer();

    // Shared by every girl: some girl's kill is running.
    static bool touchOngoing() { return onTouchOngoing; }
    // The shared sighting cue time: -1 until the first cue.
    static float lastSightingCue() { return lastTimePlayedSound; }
    // For a fresh game in the same process (tests).
    static void resetShared() {
        onTouchOngoing = false;
        lastTimePlayedSound = -1;
    }

private:
    void facePlayer();

    nh::Ref<EnemyLOS> enemy;
    nh::Ref<nh::Animator> anim;
    nh::Ref<nh::NavMeshAgent> agent;
    float soundFreq = 20;
    nh::Ref<EnemyLOS> subscribed_;
    unsigned handlers_[4] = {0, 0, 0, 0};

    static inline bool onTouchOngoing = false;
    static inline float lastTimePlayedSound = -1;

public:
    static void Describe(nh::ComponentInfo<EnemyDemo>& c) {
        c.NH_FIELD(exclama_prefab)
            .NH_FIELD(death_fx_prefab)
            .NH_FIELD(playerT)
            .NH_STATE(enemy)
            .NH_STATE(anim)
            .NH_STATE(agent)
            .NH_STATE(soundFreq)
            .NH_ROUTINE(killPlayer)
            .state([](const EnemyDemo&) {
                return nh::ValueRecord{{"onTouchOngoing", onTouchOngoing},
                                       {"lastTimePlayedSound", double(lastTimePlayedSound)}};
            });
    }
};

} // namespace Sightline
