#pragma once
// Bakes each loaded scene's navigation mesh from its static colliders, with the agent settings a
// NavMeshSettings component of the scene gives; a scene without one has no navigation. The mesh
// is cached in the given folder (none: no cache) and baked again only when the colliders or settings change.
#include <string>

#include "core/describe.h"
#include "core/service.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_geometry.h"

namespace nh::content {

class NavMeshSettings : public Behaviour {
    NH_COMPONENT(NavMeshSettings);

public:
    float agentRadius = 0.5f, agentHeight = 2, agentMaxClimb = 0.4f, agentMaxSlope = 45;
    float cellSize = 0.2f, cellHeight = 0.2f;

    NavBuildSettings buildSettings() const;
    static void Describe(ComponentInfo<NavMeshSettings>& c) {
        c.NH_FIELD(agentRadius)
            .NH_FIELD(agentHeight)
            .NH_FIELD(agentMaxClimb)
            .NH_FIELD(agentMaxSlope)
            .NH_FIELD(cellSize)
            .NH_FIELD(cellHeight);
    }
};

// Static colliders (box and mesh, not triggers, active) as the triangle soup a navigation mesh is
// baked from, with the doorways of NavMeshObstacles. What moves or can be taken is left out with
// everything under it: an object with a Rigidbody, a NavMeshObstacle or the tag "Item".
NavGeometry staticColliderGeometry(const Runtime& runtime);

class SceneNavigation : public EngineService {
public:
    // An empty cache folder keeps no cache.
    explicit SceneNavigation(std::string cacheFolder) : cacheFolder_(std::move(cacheFolder)) {}
    const char* name() const override { return "sceneNavigation"; }
    void sceneLoaded(Runtime& runtime, int index) override;

private:
    std::string cacheFolder_;
};

} // namespace nh::content
