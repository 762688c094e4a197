#pragma once
// A watching girl's sight: whether a marked target stands in her cone with a clear line of
// sight, and her alertness (patrol, alert, chase, confused), which switches her animation, her
// patrol and her pursuit and raises the seen, detected, touched and death events.
#include "core/describe.h"
#include "core/event.h"
#include "core/vision_target.h"
#include "engine/anim/animator.h"
#include "game/enemies/enemy.h"

namespace Sightline {

class EnemyPatrol;
class EnemyFollow;
class EnemyVision;

NH_NAMESPACE_ENUM(EnemyLOSState, Patrol = 0, Alert = 5, Chase = 10, Confused = 15);
const char* stateName(EnemyLOSState s);

class EnemyLOS : public nh::Behaviour {
    NH_COMPONENT(EnemyLOS);

public:
    float vision_angle = 30;
    float vision_range = 10;
    float vision_height = 1;
    // How far below the eye a target may be seen. The sight ray runs level at the eye, so on
    // stacked floors a girl upstairs would otherwise see through the floor. No limit by default.
    float vision_depth = 1e6f;
    float touch_range = 1;
    float detect_time = 1;
    float alerted_time = 3;
    int vision_mask = -1;
    float follow_time = 10;
    bool dont_return = false;
    nh::Ref<nh::Transform> eye;
    nh::Ref<nh::GameObject> vision_prefab;
    nh::Ref<nh::GameObject> death_fx_prefab;

    nh::Event<nh::VisionTarget*> onSeeTarget;
    nh::Event<nh::VisionTarget*> onDetectTarget;
    nh::Event<nh::VisionTarget*> onTouchTarget;
    nh::Event<> onDeath;

    ~EnemyLOS() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChangeState(EnemyLOSState state);
    bool CanSeeVisionTarget(nh::VisionTarget* target, float range_offset, float angle_offset) const;
    bool CanSeeObject(nh::GameObject* obj, float range_offset, float angle_offset) const;
    bool CouldSeeObject(nh::GameObject* obj, float range_offset) const;
    bool CanTouchObject(nh::GameObject* obj) const;
    nh::Vec3 GetEye() const;
    Enemy* GetEnemy() const { return enemy.get(); }
    void OnDeath();

    EnemyLOSState GetState() const { return state; }
    nh::VisionTarget* seenCharacter() const { return seen_character.get(); }
    float stateTimer() const { return state_timer; }
    EnemyVision* visionDisplay() const { return vision.get(); }

private:
    // The cone and range tests; the angle test only when `withAngle`.
    bool inSight(nh::GameObject* obj, float range_offset, float angle_offset, bool withAngle) const;
    void sightScan();
    void touchScan();
    void touchReport();
    void setFollowTarget(nh::VisionTarget* t);

    nh::Ref<EnemyPatrol> enemy_patrol;
    nh::Ref<EnemyFollow> enemy_follow;
    nh::Ref<Enemy> enemy;
    EnemyLOSState state = EnemyLOSState::Patrol;
    nh::Ref<nh::VisionTarget> seen_character;
    nh::Ref<EnemyVision> vision;
    float state_timer = 0;
    nh::Ref<nh::Animator> anim;
    nh::Ref<Enemy> subscribedMover_;
    nh::Event<>::Id deathHandler_ = 0;

public:
    // Out of line: the patrol, follower and cone are only declared here.
    static void Describe(nh::ComponentInfo<EnemyLOS>& c);
};

} // namespace Sightline
