#pragma once
// Agents walking a navigation mesh together: each follows its own path, keeps apart from the
// others and brakes to arrive at its stopping distance. Positions live here; scene objects copy them.
// An agent that ends up off the mesh is put back on its nearest point, so none is left stuck.
#include <cstdint>
#include <map>
#include <memory>

#include "core/math.h"
#include "engine/nav/nav_mesh.h"

namespace nh {

struct NavAgentParams {
    float radius = 0.5f;       // metres; for avoiding other agents (walls are baked into the mesh)
    float height = 2.0f;       // metres
    float speed = 3.5f;        // metres per second
    float acceleration = 8.0f; // metres per second squared; also the braking
    float stoppingDistance = 0;
    bool autoBraking = true; // slow down so as to stop at the stopping distance
};

struct NavCrowdSettings {
    int maxAgents = 64;
    float maxAgentRadius = 1.0f;
    float maxStep = 0.1f;      // longer updates run in equal sub-steps no longer than this
    float maxFrameTime = 0.3f; // a hitch longer than this is not caught up
};

using NavAgentId = uint32_t;
constexpr NavAgentId kNoNavAgent = 0;

class NavCrowd {
public:
    explicit NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Moves every agent to a new mesh (a level re-baked); agents that are now off it are put on
    // its nearest point, destinations are snapped again or dropped.
    void setMesh(const NavMesh& mesh);
    const NavMesh& mesh() const { return *mesh_; }

    // kNoNavAgent when the crowd is full or there is no mesh near `position`.
    NavAgentId addAgent(const Vec3& position, const NavAgentParams& params);
    void removeAgent(NavAgentId id);
    bool contains(NavAgentId id) const { return agents_.count(id) != 0; }
    size_t agentCount() const { return agents_.size(); }

    // Unknown ids read as defaults and ignore changes.
    NavAgentParams params(NavAgentId id) const;
    void setParams(NavAgentId id, const NavAgentParams& params);

    // A goal off the mesh becomes the nearest point on it; false when there is none.
    bool setDestination(NavAgentId id, const Vec3& target);
    Vec3 destination(NavAgentId id) const;
    void resetPath(NavAgentId id);
    // A stopped agent keeps its destination and brakes; resuming plans the path again.
    void setStopped(NavAgentId id, bool stopped);
    bool isStopped(NavAgentId id) const;
    // Teleports to the nearest mesh point, keeping parameters and destination; false when the mesh
    // is nowhere near.
    bool warp(NavAgentId id, const Vec3& position);

    // Advances the agents by `dt` game seconds.
    void update(float dt);

    Vec3 position(NavAgentId id) const;
    Vec3 velocity(NavAgentId id) const;
    // Overrides the velocity for now; steering takes over again within the acceleration.
    void setVelocity(NavAgentId id, const Vec3& velocity);
    Vec3 desiredVelocity(NavAgentId id) const;
    // Along the path to the destination; infinity while the path is unknown, 0 with no destination.
    float remainingDistance(NavAgentId id) const;
    bool hasPath(NavAgentId id) const;
    bool pathPending(NavAgentId id) const;
    NavPathStatus pathStatus(NavAgentId id) const;
    // The next corner the agent heads for.
    Vec3 steeringTarget(NavAgentId id) const;
    // Agents put back onto the mesh so far, and wedged agents nudged aside.
    int recoveries() const { return recoveries_; }
    int nudges() const { return nudges_; }

    struct Impl;
    struct Agent;

private:
    void step(float dt);
    Agent* find(NavAgentId id);
    const Agent* find(NavAgentId id) const;
    bool place(Agent& a, const Vec3& position, bool snap);
    void recover(Agent& a);
    void requestMove(Agent& a, bool freshGoal = true);
    void applySpeed(Agent& a);
    void checkArrival(Agent& a, float dt);
    void watchProgress(Agent& a, float remaining, float dt);
    float pathRemaining(const Agent& a, bool exact, bool* exactResult) const;

    const NavMesh* mesh_;
    NavCrowdSettings settings_;
    std::unique_ptr<Impl> impl_;
    std::map<NavAgentId, std::unique_ptr<Agent>> agents_;
    NavAgentId nextId_ = 1;
    int recoveries_ = 0;
    int nudges_ = 0;
};

} // namespace nh
