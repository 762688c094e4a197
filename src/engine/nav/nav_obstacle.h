#pragma once
// Marks a thing that moves (a door leaf, a drawer, an item, a platform): the navigation bake
// leaves it and everything under it out, so it is neither a wall where it stood at load nor a
// bump in the floor. Objects with a Rigidbody, or tagged "Item", are left out the same way
// without one.
//
// A door also keeps agents out of its doorway while it is closed: with `doorway` set, the floor
// under its box (`center` and `size` in its own frame, at its pose when the scene loads) is baked
// as polygons of its own, and those are shut while the object sits within `closedAngle` degrees
// and `closedDistance` of that pose. Paths and the crowd route round shut doorways, and an agent
// whose path runs through a doorway that shuts plans again. Place doors closed.
//
// A door that agents may open instead names `pushMessage` (a door's "Toggle"): its doorway is
// never shut, and when an agent on its way comes within `pushReach` of the doorway while the
// door stands closed, the message goes to the door's object, so the door swings open in front
// of her as it does for the player. Locked doors leave it empty and stay shut to agents.
#include <string>

#include "core/describe.h"
#include "engine/nav/nav_geometry.h"

namespace nh {

class NavMesh;

class NavMeshObstacle : public Behaviour {
    NH_COMPONENT(NavMeshObstacle);

public:
    Vec3 center{0};
    Vec3 size{1, 1, 1};
    bool doorway = false;
    float closedAngle = 10;
    float closedDistance = 0.1f;
    std::string pushMessage;
    float pushReach = 1.2f;

    // The doorway's box in the world, as baked.
    NavGeometry::Box doorwayBox() const;
    bool shut() const { return shut_; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    bool inClosedPose() const;
    void apply(bool shut);
    void pushIfApproached();

    Vec3 closedPosition_{0};
    Quat closedRotation_{1, 0, 0, 0};
    NavGeometry::Box box_{};
    bool shut_ = false;
    const NavMesh* appliedTo_ = nullptr;
    double pushedAt_ = -1e9; // one push, then time for the door to swing clear

public:
    static void Describe(ComponentInfo<NavMeshObstacle>& c) {
        c.NH_FIELD(center)
            .NH_FIELD(size)
            .NH_FIELD(doorway)
            .NH_FIELD(closedAngle)
            .NH_FIELD(closedDistance)
            .NH_FIELD(pushMessage)
            .NH_FIELD(pushReach)
            .state("shut", &Self::shut_);
    }
};

} // namespace nh
