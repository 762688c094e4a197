#pragma once
// Walks a watching girl along her patrol points while she is on patrol, pausing and turning at
// each; a guard (FacingOnly) stays at her post and turns from point to point.
#include <vector>

#include "core/describe.h"
#include "engine/anim/animator.h"
#include "game/enemies/enemy.h"

namespace Sightline {

// Values as scene files and saved data know them.
NH_NAMESPACE_ENUM(EnemyPatrolType, Rewind = 0, Loop = 2, FacingOnly = 5);

class EnemyPatrol : public nh::Behaviour {
    NH_COMPONENT(EnemyPatrol);

public:
    EnemyPatrolType type = EnemyPatrolType::Rewind;
    float speed_mult = 1;
    float wait_time = 1;
    std::vector<nh::Ref<nh::GameObject>> patrol_targets;

    // Set by the sight component when a chase starts with dont_return; never cleared.
    bool alerted = false;
    nh::Vec3 rand_facing{0};

    void Start() override;
    void OnEnable() override;
    void Update() override;

    Enemy* GetEnemy() const { return enemy.get(); }
    // A point one unit away from the girl in a random horizontal direction.
    nh::Vec3 RandomFacing() const;
    int currentPath() const { return current_path; }
    const std::vector<nh::Vec3>& pathList() const { return path_list; }

private:
    void advance();
    void checkFacing(const nh::Vec3& point);
    void play(const char* state);

    nh::Vec3 start_pos{0};
    nh::Ref<Enemy> enemy;
    bool waiting = false;
    float wait_timer = 0;
    int current_path = 0;
    bool path_rewind = false;
    std::vector<nh::Vec3> path_list;
    nh::Ref<nh::Animator> anim;
    bool started_ = false;

public:
    static void Describe(nh::ComponentInfo<EnemyPatrol>& c) {
        c.NH_FIELD(type)
            .NH_FIELD(speed_mult)
            .NH_FIELD(wait_time)
            .NH_FIELD(patrol_targets)
            .NH_STATE(start_pos)
            .NH_STATE(enemy)
            .NH_STATE(waiting)
            .NH_STATE(wait_timer)
            .NH_STATE(current_path)
            .NH_STATE(path_rewind)
            .NH_STATE(alerted)
            .NH_STATE(rand_facing)
            .NH_STATE(path_list)
            .NH_STATE(anim);
    }
};

} // namespace Sightline
