/*
 * Keeps a list of agents, a navigation mesh and a crowd in step, and carries positions between the
 * crowd and the game objects. A mesh arrives through sceneLoaded, bake or setMesh, and the crowd
 * exists just as long as there is a mesh. Each frame afterUpdate passes changes made by game code
 * to the crowd, steps it, then writes the results back to the transforms. An agent may be joined
 * without being in the crowd: its id_ is then kNoNavAgent, and afterUpdate tries to add it again.
 */
#include "engine/nav/navigation_service.h"

#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "core/log.h"
#include "core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_cache.h"

namespace nh {

namespace {
// The object moved by more than this since the service placed it: game code teleported it.
constexpr float kTeleportDistance = 0.01f;
// Slower than this the agent keeps its heading.
constexpr float kTurnSpeed = 0.1f;

// The comparison is exact, so the smallest edit counts as a change.
bool sameParams(const NavAgentParams& a, const NavAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.speed == b.speed &&
           a.acceleration == b.acceleration && a.stoppingDistance == b.stoppingDistance &&
           a.autoBraking == b.autoBraking;
}
} // namespace

NavigationService::NavigationService() = default;

// Agents can outlive the service, so each is cut loose first and keeps neither a pointer to it nor
// an id in its crowd.
NavigationService::~NavigationService() {
    for (NavMeshAgent* a : agents_) {
        a->service_ = nullptr;
        a->id_ = kNoNavAgent;
    }
    crowd_.reset(); // before the mesh it walks
}

NavigationService* NavigationService::current() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->service<NavigationService>() : nullptr;
}

// Only stores the source; it is first called at the next sceneLoaded, so a scene already loaded is
// not baked by this.
void NavigationService::setGeometrySource(GeometrySource source, const NavBuildSettings& settings,
                                          const std::string& cacheFolder) {
    source_ = std::move(source);
    sourceSettings_ = settings;
    cacheFolder_ = cacheFolder;
}

bool NavigationService::bake(const NavGeometry& geometry, const NavBuildSettings& settings,
                             const std::string& cachePath) {
    std::unique_ptr<NavMesh> mesh;
    if (cachePath.empty()) {
        mesh = NavMesh::build(geometry, settings);
    } else {
        mesh = NavCache::loadOrBuild(cachePath, geometry, settings).mesh;
    }
    // Nothing has been touched yet, which is how a failed bake leaves the old mesh and its agents
    // as they were.
    if (!mesh) return false;
    setMesh(std::move(mesh));
    return true;
}

// Handles three cases: no mesh, a new mesh under a running crowd, and a first mesh, which also
// takes in agents that joined before there was one.
void NavigationService::setMesh(std::unique_ptr<NavMesh> mesh) {
    if (!mesh) {
        for (NavMeshAgent* a : agents_) a->id_ = kNoNavAgent;
        crowd_.reset();
        mesh_.reset();
        return;
    }
    if (crowd_) {
        // The crowd must be moved over before the next line frees the old mesh, or it would still
        // be walking freed memory. Moving the pointer does not move the mesh, so the crowd's
        // reference stays good.
        crowd_->setMesh(*mesh);
        mesh_ = std::move(mesh);
        // An agent the crowd could not carry over (no usable position) is off the mesh now.
        for (NavMeshAgent* a : agents_)
            if (!crowd_->contains(a->id_)) a->id_ = kNoNavAgent;
        return;
    }
    mesh_ = std::move(mesh);
    // The crowd settings are read here and nowhere else in the service, so a change to them takes
    // effect when a crowd is next created, not on a running one.
    crowd_ = std::make_unique<NavCrowd>(*mesh_, crowdSettings_);
    for (NavMeshAgent* a : agents_) addToCrowd(*a);
}

void NavigationService::sceneLoaded(Runtime& runtime, int index) {
    if (!source_) return;
    NavGeometry geometry = source_(runtime, index);
    // A scene without geometry must also drop the mesh of the scene before it.
    if (geometry.indices.empty()) {
        setMesh(nullptr);
        return;
    }
    std::string cachePath;
    // Scene 2 with the folder "cache" gives "cache/scene_2.navmesh".
    if (!cacheFolder_.empty()) cachePath = cacheFolder_ + "/scene_" + std::to_string(index) + ".navmesh";
    if (!bake(geometry, sourceSettings_, cachePath)) {
        log::error("navigation: scene " + std::to_string(index) + " has no navigation mesh");
        // A failed bake keeps the old mesh, which here belongs to another scene, so it is dropped.
        setMesh(nullptr);
    }
}

bool NavigationService::setDoorwayShut(const Vec3& min, const Vec3& max, bool shut) {
    if (!mesh_) return false;
    mesh_->setDoorwayShut(min, max, shut);
    return true;
}

// Joining twice does nothing, so the list holds an agent once. Without a mesh the agent is just
// listed, and setMesh adds it to the crowd later.
void NavigationService::join(NavMeshAgent& agent) {
    if (agent.service_ == this) return;
    agent.service_ = this;
    agents_.push_back(&agent);
    addToCrowd(agent);
}

void NavigationService::leave(NavMeshAgent& agent) {
    if (agent.service_ != this) return;
    if (crowd_) crowd_->removeAgent(agent.id_);
    agent.id_ = kNoNavAgent;
    agent.service_ = nullptr;
    agent.placed_.reset();
    // The erase invalidates iterators, so an agent must not leave while a loop over agents_ is
    // running. The others keep their order.
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavigationService::addToCrowd(NavMeshAgent& agent) {
    if (!crowd_ || !agent.gameObject()) return;
    agent.id_ = crowd_->addAgent(agent.transform().position(), agent.params());
    if (agent.id_ == kNoNavAgent) {
        // The warning is given once per spell off the mesh, as afterUpdate retries every frame and
        // would flood the log; a successful add arms it again.
        if (!agent.offMeshReported_)
            log::warning("navigation: " + agent.gameObject()->path() + " is not near the navigation mesh");
        agent.offMeshReported_ = true;
        return;
    }
    agent.offMeshReported_ = false;
    // The crowd starts from the object's present position, so an older placed_ would look like a
    // teleport on the next frame. The crowd's agent is new, so the stop and the destination are
    // handed to it again from the agent's own fields.
    agent.placed_.reset();
    if (agent.stopped_) crowd_->setStopped(agent.id_, true);
    if (agent.wantedDestination_) crowd_->setDestination(agent.id_, *agent.wantedDestination_);
}

// Needs an agent that is in the crowd, since its id_ is used to look up the parameters.
void NavigationService::syncParams(NavMeshAgent& agent) {
    NavAgentParams p = agent.params();
    if (!sameParams(p, crowd_->params(agent.id_))) crowd_->setParams(agent.id_, p);
}

void NavigationService::afterUpdate(Runtime& runtime) {
    if (!crowd_) return;
    float dt = runtime.deltaTime();
    for (NavMeshAgent* a : agents_) {
        if (a->id_ == kNoNavAgent) addToCrowd(*a); // came near the mesh again, perhaps
        if (a->id_ == kNoNavAgent) continue;
        syncParams(*a);
        // An object placed at x = 2.00 and found at 2.05 has moved 0.05, more than 0.01, and is
        // warped; a move of 0.005 is ignored and overwritten below. With updatePosition off the
        // crowd does not place the object, so a gap between them is no teleport.
        if (a->updatePosition && a->placed_ &&
            glm::distance(a->transform().position(), *a->placed_) > kTeleportDistance)
            crowd_->warp(a->id_, a->transform().position());
    }
    // Runs once, after the loop above, so that agents steer around one another from up-to-date
    // positions.
    crowd_->update(dt);
    for (NavMeshAgent* a : agents_) {
        if (a->id_ == kNoNavAgent) continue;
        if (a->updatePosition) a->transform().setPosition(crowd_->position(a->id_));
        if (a->updateRotation) turn(*a, crowd_->velocity(a->id_), dt);
        // Read back from the transform, so next frame's comparison is with what it really holds.
        // It is recorded even with updatePosition off, so switching that on later does not compare
        // with a stale place.
        a->placed_ = a->transform().position();
    }
}

void NavigationService::turn(NavMeshAgent& agent, const Vec3& velocity, float dt) {
    Vec2 flat(velocity.x, velocity.z);
    if (glm::length(flat) < kTurnSpeed || dt <= 0) return;
    // Yaw 0 faces +Z and 90 faces +X.
    float target = std::atan2(flat.x, flat.y) * math::Rad2Deg;
    Vec3 euler = agent.transform().eulerAngles();
    // The remainder lies between -180 and 180, which gives the shorter way round: from 350 to 10
    // the difference of -340 becomes 20.
    float delta = std::remainder(target - euler.y, 360.0f);
    // A negative angularSpeed counts as 0, because std::clamp needs its lower bound not above its
    // upper. At 120 degrees a second and dt 0.05 the step is 6, so 350 turns to 356.
    float step = std::max(agent.angularSpeed, 0.0f) * dt;
    euler.y = math::wrapAngle(euler.y + std::clamp(delta, -step, step));
    agent.transform().setEulerAngles(euler);
}

NavPath NavigationService::calculatePath(const Vec3& from, const Vec3& to) const {
    return mesh_ ? mesh_->findPath(from, to) : NavPath{};
}

std::optional<Vec3> NavigationService::samplePosition(const Vec3& p, float maxDistance) const {
    // Written as a negation so that a NaN distance is refused too.
    if (!mesh_ || !(maxDistance > 0)) return std::nullopt;
    auto q = mesh_->nearestPoint(p, Vec3(maxDistance));
    // The search covers a box, whose corners lie farther off than its sides. With maxDistance 2, a
    // point 1.5 away on each axis is about 2.6 away and is refused.
    if (q && glm::distance(*q, p) > maxDistance) return std::nullopt;
    return q;
}

NavRaycastHit NavigationService::raycast(const Vec3& from, const Vec3& to) const {
    if (mesh_) return mesh_->raycast(from, to);
    // Without a mesh the ray counts as blocked where it starts, so a caller does not take the way
    // for clear.
    NavRaycastHit none;
    none.hit = true;
    none.fraction = 0;
    none.position = from;
    return none;
}

// The mesh and crowd figures appear only while those exist; the agents are listed either way, in
// the order they joined.
ValueRecord NavigationService::dumpState(const Runtime&) const {
    ValueRecord out;
    out.emplace_back("mesh", Value(mesh_ != nullptr));
    if (mesh_) {
        out.emplace_back("polygons", Value(int64_t(mesh_->polygonCount())));
        out.emplace_back("tiles", Value(int64_t(mesh_->tiles().size())));
    }
    ValueArray agents;
    for (NavMeshAgent* a : agents_) {
        ValueRecord r;
        r.emplace_back("object", Value(a->gameObject()->path()));
        r.emplace_back("onNavMesh", Value(a->isOnNavMesh()));
        r.emplace_back("position", Value(a->nextPosition()));
        r.emplace_back("destination", Value(a->destination()));
        r.emplace_back("hasPath", Value(a->hasPath()));
        r.emplace_back("remainingDistance", Value(double(a->remainingDistance())));
        agents.push_back(Value(std::move(r)));
    }
    out.emplace_back("agents", Value(std::move(agents)));
    if (crowd_) {
        out.emplace_back("recoveries", Value(int64_t(crowd_->recoveries())));
        out.emplace_back("nudges", Value(int64_t(crowd_->nudges())));
    }
    return out;
}

} // namespace nh
