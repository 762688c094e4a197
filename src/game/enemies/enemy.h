#pragma once
// A watching girl's mover: turns move-toward and face-toward requests into motion, through her
// navigation agent or by moving her rigid body on the physics step, and turns her body at a
// bounded rate. Not the patrolling enemy's class of the same name outside this namespace.
#include <vector>

#include "core/describe.h"
#include "core/event.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"

namespace Sightline {

class Enemy : public nh::Behaviour {
    NH_COMPONENT(Enemy);

public:
    float move_speed = 2;
    float rotate_speed = 120;
    int obstacle_mask = -1; // kept for the obstacle probe; nothing reads it
    bool use_pathfind = false;
    nh::Event<> onDeath;

    ~Enemy() override;
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

    void MoveTo(const nh::Vec3& pos, float mult);
    void FaceToward(const nh::Vec3& pos, float mult);
    nh::Vec3 GetMoveTarget() const;
    nh::Vec3 GetMove() const { return move_vect; }
    nh::Vec3 GetFacing() const { return face_vect; }
    float GetRotationVelocity() const { return rotate_val; }
    void Kill();
    static const std::vector<Enemy*>& GetAll();

    nh::NavMeshAgent* agent() const { return nav_agent.get(); }

private:
    bool pathing() const;
    void unlist();

    nh::Ref<nh::Rigidbody> rigid;
    nh::Ref<nh::NavMeshAgent> nav_agent;
    nh::Vec3 move_vect{0};
    nh::Vec3 face_vect{0, 0, 1};
    float rotate_val = 0;
    nh::Vec3 current_target{0};
    float current_mult = 1;
    nh::Vec3 current_rot_target{0, 0, 1};
    float current_rot_mult = 1;
    // What the agent was last sent, so a standing request does not replan every step.
    nh::Vec3 sentDestination_{0};
    float sentSpeed_ = -1;
    bool sent_ = false;
    bool listed_ = false;

public:
    static void Describe(nh::ComponentInfo<Enemy>& c) {
        c.NH_FIELD(move_speed)
            .NH_FIELD(rotate_speed)
            .NH_FIELD(obstacle_mask)
            .NH_FIELD(use_pathfind)
            .NH_STATE(rigid)
            .NH_STATE(nav_agent)
            .NH_STATE(move_vect)
            .NH_STATE(face_vect)
            .NH_STATE(rotate_val)
            .NH_STATE(current_target)
            .NH_STATE(current_mult)
            .NH_STATE(current_rot_target)
            .NH_STATE(current_rot_mult)
            .NH_MESSAGE(Kill);
    }
};

} // namespace Sightline
