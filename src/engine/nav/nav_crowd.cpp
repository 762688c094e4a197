#include "engine/nav/nav_crowd.h"

#include "engine/nav/nav_bake.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/log.h"
#include "engine/nav/nav_mesh_detail.h"

namespace nh {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Within this of its stopping distance an agent has arrived (the last centimetres are slow).
constexpr float kArriveTolerance = 0.05f;
constexpr float kMinRadius = 0.05f;
constexpr int kMaxCorridorCorners = 128;
// Detour's velocity-sampling avoidance is left off: it shies from the mesh border, which is
// already an agent radius from the walls, so agents crawl along walls, circle goals near them
// and deadlock head-on on a stair. Agents keep apart by separation and Detour's collision
// resolution instead, and a stuck agent is nudged aside.
constexpr unsigned char kSteerFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
// An agent whose remaining distance has not shrunk by kProgress in kStuckTime is nudged.
constexpr float kProgress = 0.25f;
constexpr float kStuckTime = 1.0f;
// A new goal this close to the current one changes nothing; within kFollowedGoal it is the
// same goal moving on.
constexpr float kSameGoal = 0.05f;
constexpr float kFollowedGoal = 1.0f;

bool pending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

// The nearest mesh point, looking further out step by step: an agent or goal a long way off the
// mesh still lands somewhere rather than nowhere. The search widens sideways before it reaches
// up or down, so a point on one storey does not snap to the floor above.
dtPolyRef snap(const NavMesh& mesh, const Vec3& p, Vec3* out) {
    const NavMesh::Impl& m = NavMeshAccess::of(mesh);
    const Vec3 e = mesh.defaultExtents();
    for (const Vec3& scale : {Vec3(1), Vec3(4, 1, 4), Vec3(16, 1, 16), Vec3(16, 4, 16), Vec3(64, 16, 64)})
        if (dtPolyRef ref = m.nearestPoly(p, e * scale, out)) return ref;
    return 0;
}

} // namespace

struct NavCrowd::Impl {
    dtCrowd* crowd = dtAllocCrowd();
    bool ready = false; // init succeeded
    ~Impl() { dtFreeCrowd(crowd); }
};

struct NavCrowd::Agent {
    int slot = -1;
    NavAgentParams params;
    float appliedSpeed = -1; // the max speed Detour was last given
    bool appliedSeparation = false;
    float bestRemaining = kInfinity; // closest to the goal since the last progress
    float sinceProgress = 0;
    Vec3 destination{0};
    dtPolyRef destinationRef = 0;
    bool hasDestination = false;
    bool stopped = false;
    bool arrived = false;
    float arrivedRemaining = 0;
    NavPathStatus status = NavPathStatus::None;
};

namespace {

dtCrowdAgentParams detourParams(const NavAgentParams& p, float maxRadius, float speed, bool separate) {
    dtCrowdAgentParams d;
    std::memset(&d, 0, sizeof(d));
    // Detour divides by the radius when it eases into the goal.
    d.radius = std::clamp(p.radius, kMinRadius, maxRadius);
    d.height = std::max(p.height, 0.1f);
    d.maxAcceleration = std::max(p.acceleration, 0.0f);
    d.maxSpeed = std::max(speed, 0.0f);
    d.collisionQueryRange = d.radius * 8;
    d.pathOptimizationRange = d.radius * 30;
    d.updateFlags = kSteerFlags | (separate ? DT_CROWD_SEPARATION : 0);
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    d.separationWeight = 2;
    return d;
}

bool finiteParams(const NavAgentParams& p) {
    for (float f : {p.radius, p.height, p.speed, p.acceleration, p.stoppingDistance})
        if (!std::isfinite(f)) return false;
    return true;
}

} // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings)
    : mesh_(&mesh), settings_(settings), impl_(std::make_unique<Impl>()) {
    settings_.maxAgents = std::max(settings_.maxAgents, 1);
    settings_.maxAgentRadius = std::max(settings_.maxAgentRadius, kMinRadius);
    settings_.maxStep = std::max(settings_.maxStep, 0.001f);
    setMesh(mesh);
}

NavCrowd::~NavCrowd() = default;

void NavCrowd::setMesh(const NavMesh& mesh) {
    // Where everyone was, to carry over to the new crowd.
    struct Carried {
        Vec3 position, velocity;
    };
    std::map<NavAgentId, Carried> carried;
    for (auto& [id, a] : agents_)
        if (const dtCrowdAgent* ag = impl_->crowd->getAgent(a->slot))
            carried[id] = {vec(ag->npos), vec(ag->vel)};

    mesh_ = &mesh;
    impl_ = std::make_unique<Impl>();
    if (!impl_->crowd ||
        !impl_->crowd->init(settings_.maxAgents, settings_.maxAgentRadius, NavMeshAccess::of(mesh).mesh)) {
        log::error("navigation: the crowd could not start");
        agents_.clear();
        return;
    }
    impl_->ready = true;
    // Shut doorways are walls to the crowd; a path through one that shuts is planned again.
    impl_->crowd->getEditableFilter(0)->setExcludeFlags(kNavFlagShut);

    for (auto it = agents_.begin(); it != agents_.end();) {
        Agent& a = *it->second;
        a.slot = -1;
        a.appliedSpeed = -1;
        if (!place(a, carried[it->first].position, false)) {
            it = agents_.erase(it);
            continue;
        }
        if (dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.slot))
            dtVcopy(ag->vel, ptr(carried[it->first].velocity));
        if (a.hasDestination) {
            a.destinationRef = snap(mesh, a.destination, &a.destination);
            a.hasDestination = a.destinationRef != 0;
        }
        requestMove(a);
        if (const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot);
            ag && ag->state == DT_CROWDAGENT_STATE_INVALID)
            recover(a);
        ++it;
    }
}

NavCrowd::Agent* NavCrowd::find(NavAgentId id) {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : it->second.get();
}

const NavCrowd::Agent* NavCrowd::find(NavAgentId id) const {
    auto it = agents_.find(id);
    return it == agents_.end() ? nullptr : it->second.get();
}

bool NavCrowd::place(Agent& a, const Vec3& position, bool snapFirst) {
    Vec3 at = position;
    if (snapFirst && !snap(*mesh_, position, &at)) return false;
    if (!math::finite(at)) return false;
    dtCrowdAgentParams p = detourParams(a.params, settings_.maxAgentRadius, a.params.speed, false);
    int slot = impl_->crowd->addAgent(ptr(at), &p);
    if (slot < 0) return false;
    a.slot = slot;
    a.appliedSpeed = p.maxSpeed;
    a.appliedSeparation = false;
    return true;
}

void NavCrowd::requestMove(Agent& a, bool freshGoal) {
    dtCrowd& c = *impl_->crowd;
    if (freshGoal) {
        a.bestRemaining = kInfinity;
        a.sinceProgress = 0;
    }
    if (a.stopped) {
        float zero[3] = {0, 0, 0};
        c.requestMoveVelocity(a.slot, zero);
    } else if (a.hasDestination && !a.arrived && a.destinationRef) {
        c.requestMoveTarget(a.slot, a.destinationRef, ptr(a.destination));
    } else {
        c.resetMoveTarget(a.slot);
    }
}

NavAgentId NavCrowd::addAgent(const Vec3& position, const NavAgentParams& params) {
    if (!impl_->ready || !finiteParams(params)) return kNoNavAgent;
    auto a = std::make_unique<Agent>();
    a->params = params;
    if (!place(*a, position, true)) return kNoNavAgent;
    NavAgentId id = nextId_++;
    agents_[id] = std::move(a);
    return id;
}

void NavCrowd::removeAgent(NavAgentId id) {
    if (Agent* a = find(id)) {
        impl_->crowd->removeAgent(a->slot);
        agents_.erase(id);
    }
}

NavAgentParams NavCrowd::params(NavAgentId id) const {
    const Agent* a = find(id);
    return a ? a->params : NavAgentParams{};
}

void NavCrowd::setParams(NavAgentId id, const NavAgentParams& params) {
    Agent* a = find(id);
    if (!a || !finiteParams(params)) return;
    a->params = params;
    a->appliedSpeed = -1; // handed over at the next step, with braking applied
}

bool NavCrowd::setDestination(NavAgentId id, const Vec3& target) {
    Agent* a = find(id);
    if (!a) return false;
    Vec3 onMesh;
    dtPolyRef ref = snap(*mesh_, target, &onMesh);
    if (!ref) return false;
    // On a path, or just arrived at the end of one.
    bool walking =
        a->hasDestination && (a->status == NavPathStatus::Complete || a->status == NavPathStatus::Partial);
    float moved = glm::distance(onMesh, a->destination);
    // Game code often sets the same goal every frame: planning again for nothing is skipped. One
    // that stopped short of an unreachable goal plans again: the way may be open now (a door).
    const bool stoppedShort = a->arrived && a->status == NavPathStatus::Partial;
    if (walking && moved < kSameGoal && !stoppedShort) return true;
    // A goal that only moves on (a chased player) is followed without a visible replan: the path
    // is kept meanwhile, and so is the watch on the agent's progress.
    bool follow = walking && moved < kFollowedGoal;
    a->destination = onMesh;
    a->destinationRef = ref;
    a->hasDestination = true;
    a->arrived = false;
    if (!follow) a->status = NavPathStatus::None;
    requestMove(*a, !follow);
    return true;
}

Vec3 NavCrowd::destination(NavAgentId id) const {
    const Agent* a = find(id);
    if (!a) return Vec3(0);
    return a->hasDestination ? a->destination : position(id);
}

void NavCrowd::resetPath(NavAgentId id) {
    if (Agent* a = find(id)) {
        a->hasDestination = false;
        a->arrived = false;
        a->status = NavPathStatus::None;
        requestMove(*a);
    }
}

void NavCrowd::setStopped(NavAgentId id, bool stopped) {
    Agent* a = find(id);
    if (!a || a->stopped == stopped) return;
    a->stopped = stopped;
    requestMove(*a);
}

bool NavCrowd::isStopped(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->stopped;
}

bool NavCrowd::warp(NavAgentId id, const Vec3& position) {
    Agent* a = find(id);
    if (!a || !math::finite(position)) return false;
    Vec3 at;
    if (!snap(*mesh_, position, &at)) return false;
    int oldSlot = a->slot;
    impl_->crowd->removeAgent(oldSlot);
    if (!place(*a, at, false)) {
        // The slot just freed is there to take back.
        log::error("navigation: an agent could not be warped");
        agents_.erase(id);
        return false;
    }
    requestMove(*a);
    return true;
}

void NavCrowd::recover(Agent& a) {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot);
    Vec3 at;
    if (!ag || !snap(*mesh_, vec(ag->npos), &at)) return; // no mesh anywhere near: nothing to stand on
    impl_->crowd->removeAgent(a.slot);
    if (!place(a, at, false)) return;
    requestMove(a);
    ++recoveries_;
}

void NavCrowd::update(float dt) {
    if (!impl_->ready || !std::isfinite(dt) || dt <= 0) return;
    dt = std::min(dt, settings_.maxFrameTime);
    int steps = int(std::ceil(dt / settings_.maxStep));
    for (int i = 0; i < steps; ++i) step(dt / float(steps));
}

void NavCrowd::step(float dt) {
    for (auto& [id, a] : agents_) applySpeed(*a);
    impl_->crowd->update(dt, nullptr);
    for (auto& [id, a] : agents_) {
        const dtCrowdAgent* ag = impl_->crowd->getAgent(a->slot);
        if (ag && ag->state == DT_CROWDAGENT_STATE_INVALID) recover(*a);
        checkArrival(*a, dt);
    }
}

float NavCrowd::pathRemaining(const Agent& a, bool exact, bool* exactResult) const {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot);
    if (exactResult) *exactResult = true;
    if (!ag) return 0;
    Vec3 pos = vec(ag->npos);
    Vec3 target = vec(ag->corridor.getTarget());
    if (ag->ncorners == 0) return glm::distance(pos, target);
    float sum = glm::distance(pos, vec(&ag->cornerVerts[0]));
    for (int i = 1; i < ag->ncorners; ++i)
        sum += glm::distance(vec(&ag->cornerVerts[(i - 1) * 3]), vec(&ag->cornerVerts[i * 3]));
    if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) return sum;
    if (!exact) {
        // A lower bound: the rest of the path is at least a straight line.
        if (exactResult) *exactResult = false;
        return sum + glm::distance(vec(&ag->cornerVerts[(ag->ncorners - 1) * 3]), target);
    }
    const NavMesh::Impl& m = NavMeshAccess::of(*mesh_);
    float corners[kMaxCorridorCorners * 3];
    int count = 0;
    m.query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                              ag->corridor.getPathCount(), corners, nullptr, nullptr, &count,
                              kMaxCorridorCorners);
    if (count == 0) return glm::distance(pos, target);
    float total = glm::distance(pos, vec(corners));
    for (int i = 1; i < count; ++i) total += glm::distance(vec(&corners[(i - 1) * 3]), vec(&corners[i * 3]));
    // A path with more corners than the buffer: the rest is at least a straight line.
    total += glm::distance(vec(&corners[(count - 1) * 3]), target);
    return total;
}

void NavCrowd::applySpeed(Agent& a) {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot);
    if (!ag) return;
    float speed = std::max(a.params.speed, 0.0f);
    bool separate = false;
    if (!a.stopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // Planned with less than the full deceleration: velocity follows the plan a step late.
        float accel = std::max(a.params.acceleration, 0.0f) * 0.75f;
        float brakingDistance = accel > 0 ? speed * speed / (2 * accel) : kInfinity;
        bool exact = true;
        float rem = pathRemaining(a, false, &exact);
        if (a.params.autoBraking) {
            if (!exact && rem - a.params.stoppingDistance < brakingDistance)
                rem = pathRemaining(a, true, nullptr);
            float left = std::max(rem - a.params.stoppingDistance, 0.0f);
            speed = std::min(speed, std::sqrt(2 * accel * left));
        }
        // Detour eases into the goal over two radii on its own; that is undone here (down to a
        // quarter of the way) so our braking, or none, decides the speed.
        float slow = ag->params.radius * 2;
        if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            float d = dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]);
            if (d < slow) speed *= slow / std::max(d, slow * 0.25f);
        }
        // Pushed apart from the others on the way, but not in the last stretch, where agents
        // standing near the goal would hold this one off it.
        separate = rem > 4 * ag->params.radius;
    }
    if (speed == a.appliedSpeed && separate == a.appliedSeparation) return;
    dtCrowdAgentParams p = detourParams(a.params, settings_.maxAgentRadius, speed, separate);
    impl_->crowd->updateAgentParameters(a.slot, &p);
    a.appliedSpeed = speed;
    a.appliedSeparation = separate;
}

void NavCrowd::checkArrival(Agent& a, float dt) {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.slot);
    if (!ag || !a.hasDestination || a.arrived || a.stopped) return;
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        a.status = NavPathStatus::Invalid;
        return;
    }
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    a.status = ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    float arriveAt = std::max(a.params.stoppingDistance, kArriveTolerance);
    bool exact = true;
    float rem = pathRemaining(a, false, &exact);
    if (!exact && rem <= arriveAt) rem = pathRemaining(a, true, nullptr);
    if (rem > arriveAt) {
        watchProgress(a, rem, dt);
        return;
    }
    a.arrived = true;
    a.arrivedRemaining = rem;
    impl_->crowd->resetMoveTarget(a.slot);
    // Braked agents are all but still; stopping dead keeps them from creeping on.
    if (a.params.autoBraking)
        if (dtCrowdAgent* e = impl_->crowd->getEditableAgent(a.slot)) dtVset(e->vel, 0, 0, 0);
}

void NavCrowd::watchProgress(Agent& a, float remaining, float dt) {
    if (remaining < a.bestRemaining - kProgress) {
        a.bestRemaining = remaining;
        a.sinceProgress = 0;
        return;
    }
    a.sinceProgress += dt;
    if (a.sinceProgress < kStuckTime || a.params.speed <= 0 || a.params.acceleration <= 0) return;
    // Wedged, most often head-on with another agent in a narrow place: step to the right (both
    // do, so they pass) and plan again.
    dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.slot);
    Vec3 pos = vec(ag->npos);
    Vec3 heading = (ag->ncorners > 0 ? vec(ag->cornerVerts) : a.destination) - pos;
    heading.y = 0;
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : Vec3(0, 0, 1);
    Vec3 aside = Vec3(heading.z, 0, -heading.x) * (a.params.speed * 1.0f);
    dtVcopy(ag->vel, ptr(aside));
    requestMove(a);
    a.bestRemaining = remaining;
    ++nudges_;
}

Vec3 NavCrowd::position(NavAgentId id) const {
    const Agent* a = find(id);
    const dtCrowdAgent* ag = a ? impl_->crowd->getAgent(a->slot) : nullptr;
    return ag ? vec(ag->npos) : Vec3(0);
}

Vec3 NavCrowd::velocity(NavAgentId id) const {
    const Agent* a = find(id);
    const dtCrowdAgent* ag = a ? impl_->crowd->getAgent(a->slot) : nullptr;
    return ag ? vec(ag->vel) : Vec3(0);
}

void NavCrowd::setVelocity(NavAgentId id, const Vec3& velocity) {
    const Agent* a = find(id);
    if (!a || !math::finite(velocity)) return;
    if (dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a->slot)) dtVcopy(ag->vel, ptr(velocity));
}

Vec3 NavCrowd::desiredVelocity(NavAgentId id) const {
    const Agent* a = find(id);
    const dtCrowdAgent* ag = a ? impl_->crowd->getAgent(a->slot) : nullptr;
    return ag ? vec(ag->dvel) : Vec3(0);
}

float NavCrowd::remainingDistance(NavAgentId id) const {
    const Agent* a = find(id);
    if (!a || !a->hasDestination) return 0;
    if (a->arrived) return a->arrivedRemaining;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a->slot);
    if (!ag) return 0;
    if (a->stopped) {
        // A stopped agent's corridor is cut short; measure a fresh path instead.
        NavPath p = mesh_->findPath(vec(ag->npos), a->destination);
        return p.status == NavPathStatus::Invalid ? kInfinity : p.length();
    }
    // While a followed goal is planned again the old path still leads the way.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID && a->status == NavPathStatus::None) return kInfinity;
    return pathRemaining(*a, true, nullptr);
}

bool NavCrowd::hasPath(NavAgentId id) const {
    const Agent* a = find(id);
    if (!a || !a->hasDestination || a->arrived || pathPending(id)) return false;
    return a->status == NavPathStatus::Complete || a->status == NavPathStatus::Partial;
}

bool NavCrowd::pathPending(NavAgentId id) const {
    const Agent* a = find(id);
    if (!a || !a->hasDestination || a->arrived || a->stopped) return false;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a->slot);
    return ag && pending(ag->targetState) && a->status == NavPathStatus::None;
}

NavPathStatus NavCrowd::pathStatus(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->hasDestination ? a->status : NavPathStatus::None;
}

Vec3 NavCrowd::steeringTarget(NavAgentId id) const {
    const Agent* a = find(id);
    const dtCrowdAgent* ag = a ? impl_->crowd->getAgent(a->slot) : nullptr;
    if (!ag) return Vec3(0);
    if (a->hasDestination && !a->arrived && !a->stopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        ag->ncorners > 0)
        return vec(ag->cornerVerts);
    return a->hasDestination ? a->destination : vec(ag->npos);
}

} // namespace nh
