#pragma once
// Steers a hunting girl at the player, keeps tracking the player for a few seconds after losing
// sight, and now and then whispers a taunt while the hunt lasts.
#include "core/describe.h"
#include "game/enemies/enemy.h"

namespace Sightline {

class EnemyFollow : public nh::Behaviour {
    NH_COMPONENT(EnemyFollow);

public:
    float speed_mult = 1;
    float memory_duration = 4;
    // Set by the sight component every frame of a chase: the target in sight, or none.
    nh::Ref<nh::GameObject> target;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool HasReachedTarget() const;
    Enemy* GetEnemy() const { return enemy.get(); }
    nh::Routine PeriodicSoundCheck();

private:
    nh::Ref<Enemy> enemy;
    nh::Vec3 last_seen_pos{0};
    nh::Ref<nh::GameObject> last_target;
    float memory_timer = 0;
    nh::RoutineHandle soundCoroutine;

public:
    static void Describe(nh::ComponentInfo<EnemyFollow>& c) {
        c.NH_FIELD(speed_mult)
            .NH_FIELD(memory_duration)
            .NH_STATE(target)
            .NH_STATE(enemy)
            .NH_STATE(last_seen_pos)
            .NH_STATE(last_target)
            .NH_STATE(memory_timer)
            .NH_ROUTINE(PeriodicSoundCheck)
            .state([](const EnemyFollow& f) {
                return nh::ValueRecord{{"taunting", f.soundCoroutine.running()}};
            });
    }
};

} // namespace Sightline
