#pragma once
// The navigation service: owns the scene's navigation mesh and the crowd of agents on it, bakes
// (or loads from cache) a new mesh when a scene loads, and after each frame's updates moves and
// turns every NavMeshAgent's object.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/service.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace nh {

class NavMeshAgent;

class NavigationService : public EngineService {
public:
    // What a scene's walkable geometry is, read when the scene has been built (before its
    // objects come to life). Empty geometry: the scene has no navigation.
    using GeometrySource = std::function<NavGeometry(Runtime&, int sceneIndex)>;

    NavigationService();
    ~NavigationService() override;
    // The current runtime's service, or null.
    static NavigationService* current();

    const char* name() const override { return "navigation"; }
    void afterUpdate(Runtime& runtime) override;
    void sceneLoaded(Runtime& runtime, int index) override;
    ValueRecord dumpState(const Runtime& runtime) const override;

    // With a cache folder, each scene's mesh is kept there and baked again only when its
    // geometry or the settings change.
    void setGeometrySource(GeometrySource source, const NavBuildSettings& settings = {},
                           const std::string& cacheFolder = {});
    // Bakes now (through the cache file when given); false, and the old mesh kept, on failure.
    bool bake(const NavGeometry& geometry, const NavBuildSettings& settings,
              const std::string& cachePath = {});
    // Agents move over to the new mesh; null leaves the scene without navigation.
    void setMesh(std::unique_ptr<NavMesh> mesh);
    const NavMesh* mesh() const { return mesh_.get(); }
    NavCrowd* crowd() const { return crowd_.get(); }
    const NavCrowdSettings& crowdSettings() const { return crowdSettings_; }
    void setCrowdSettings(const NavCrowdSettings& settings) { crowdSettings_ = settings; }
    size_t agentCount() const { return agents_.size(); }
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    // Shuts or opens the doorway polygons in the box (see NavMeshObstacle); false without a mesh.
    bool setDoorwayShut(const Vec3& min, const Vec3& max, bool shut);

    // Queries for game code; empty or invalid without a mesh.
    NavPath calculatePath(const Vec3& from, const Vec3& to) const;
    std::optional<Vec3> samplePosition(const Vec3& p, float maxDistance) const;
    NavRaycastHit raycast(const Vec3& from, const Vec3& to) const;

private:
    friend class NavMeshAgent;
    void join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    void addToCrowd(NavMeshAgent& agent);
    void syncParams(NavMeshAgent& agent);
    static void turn(NavMeshAgent& agent, const Vec3& velocity, float dt);

    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    NavCrowdSettings crowdSettings_;
    std::vector<NavMeshAgent*> agents_; // enabled agents, in the order they came
    GeometrySource source_;
    NavBuildSettings sourceSettings_;
    std::string cacheFolder_;
};

} // namespace nh
