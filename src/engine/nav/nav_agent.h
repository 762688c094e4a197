#pragma once
// A character that walks the navigation mesh: give it a destination and the navigation service
// moves and turns its object there each frame, along the mesh and around other agents.
// Without a navigation service or mesh it stands still and keeps its wishes for when one comes.
#include <optional>

#include "core/component.h"
#include "core/describe.h"
#include "engine/nav/nav_crowd.h"

namespace nh {

class NavigationService;

class NavMeshAgent : public Behaviour {
    NH_COMPONENT(NavMeshAgent);

public:
    float speed = 3.5f;         // metres per second
    float acceleration = 8;     // metres per second squared, speeding up and braking
    float angularSpeed = 120;   // degrees per second the object turns towards its heading
    float stoppingDistance = 0; // arrives this far from the destination
    bool autoBraking = true;    // slows down so as to stop at the stopping distance
    float radius = 0.5f;        // for keeping apart from other agents; walls are baked in the mesh
    float height = 2;
    bool updatePosition = true; // the object follows the agent
    bool updateRotation = true; // the object turns towards where the agent walks

    ~NavMeshAgent() override;
    void OnEnable() override;
    void OnDisable() override;

    // A destination off the mesh becomes its nearest point; false when there is none (or no mesh
    // yet: the destination is then kept and taken up once there is one).
    bool setDestination(const Vec3& target);
    Vec3 destination() const;
    void resetPath();
    bool isStopped() const;
    void setStopped(bool stopped);
    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    Vec3 desiredVelocity() const;
    // Along the path; infinity while it is being planned, 0 without a destination.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    // The corner the agent heads for next.
    Vec3 steeringTarget() const;
    // Where the agent is on the mesh (the object follows it when updatePosition is on).
    Vec3 nextPosition() const;
    // Moves agent and object to the nearest mesh point, keeping the destination.
    bool warp(const Vec3& position);
    bool isOnNavMesh() const;

    NavAgentParams params() const;

private:
    friend class NavigationService;
    NavCrowd* crowd() const;

    NavigationService* service_ = nullptr;
    NavAgentId id_ = kNoNavAgent;
    // Kept while the agent is off any crowd, and handed over when it joins one.
    std::optional<Vec3> wantedDestination_;
    bool stopped_ = false;
    // Where the service last put the object, to tell a move by game code (a teleport) from ours.
    std::optional<Vec3> placed_;
    bool offMeshReported_ = false;

public:
    static void Describe(ComponentInfo<NavMeshAgent>& c) {
        c.NH_FIELD(speed)
            .NH_FIELD(acceleration)
            .NH_FIELD(angularSpeed)
            .NH_FIELD(stoppingDistance)
            .NH_FIELD(autoBraking)
            .NH_FIELD(radius)
            .NH_FIELD(height)
            .NH_FIELD(updatePosition)
            .NH_FIELD(updateRotation)
            .message("ResetPath", &Self::resetPath)
            .state([](const NavMeshAgent& a) {
                return ValueRecord{
                    {"onNavMesh", a.isOnNavMesh()}, {"destination", a.destination()},
                    {"hasPath", a.hasPath()},       {"pathPending", a.pathPending()},
                    {"isStopped", a.isStopped()},   {"remainingDistance", double(a.remainingDistance())},
                    {"velocity", a.velocity()}};
            });
    }
};

} // namespace nh
