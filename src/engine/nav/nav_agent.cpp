/*
 * Forwards steering calls to the crowd that holds the agent, and falls back on the component's own
 * fields or its transform when there is none. crowd() makes that choice afresh on each call, so
 * the agent can join or leave between two calls. Enabling joins the current service; disabling or
 * destruction leaves it. The wished destination and the stopped flag are also kept here, so they
 * do not depend on a crowd being there.
 */
#include "engine/nav/nav_agent.h"

#include <limits>

#include "core/game_object.h"
#include "engine/nav/navigation_service.h"

namespace nh {

NavMeshAgent::~NavMeshAgent() {
    if (service_) service_->leave(*this);
}

void NavMeshAgent::OnEnable() {
    if (NavigationService* s = NavigationService::current()) s->join(*this);
}

void NavMeshAgent::OnDisable() {
    if (service_) service_->leave(*this);
}

// Null unless the service has a crowd and that crowd knows id_, so callers can use id_ without a
// check of their own.
NavCrowd* NavMeshAgent::crowd() const {
    NavCrowd* c = service_ ? service_->crowd() : nullptr;
    return c && c->contains(id_) ? c : nullptr;
}

NavAgentParams NavMeshAgent::params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    p.autoBraking = autoBraking;
    return p;
}

// The stored wish changes only when the crowd takes the target or there is no crowd; a non-finite
// or refused target leaves the earlier wish in place.
bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!math::finite(target)) return false;
    NavCrowd* c = crowd();
    if (!c) {
        wantedDestination_ = target;
        return false;
    }
    // Speed and the rest as they are now, so a change made just before counts at once.
    c->setParams(id_, params());
    if (!c->setDestination(id_, target)) return false;
    wantedDestination_ = target;
    return true;
}

Vec3 NavMeshAgent::destination() const {
    if (NavCrowd* c = crowd()) return c->destination(id_);
    return wantedDestination_.value_or(gameObject() ? transform().position() : Vec3(0));
}

void NavMeshAgent::resetPath() {
    wantedDestination_.reset();
    if (NavCrowd* c = crowd()) c->resetPath(id_);
}

bool NavMeshAgent::isStopped() const {
    return stopped_;
}

void NavMeshAgent::setStopped(bool stopped) {
    stopped_ = stopped;
    if (NavCrowd* c = crowd()) c->setStopped(id_, stopped);
}

Vec3 NavMeshAgent::velocity() const {
    NavCrowd* c = crowd();
    return c ? c->velocity(id_) : Vec3(0);
}

void NavMeshAgent::setVelocity(const Vec3& v) {
    if (NavCrowd* c = crowd()) c->setVelocity(id_, v);
}

Vec3 NavMeshAgent::desiredVelocity() const {
    NavCrowd* c = crowd();
    return c ? c->desiredVelocity(id_) : Vec3(0);
}

// Infinity keeps a test such as remaining <= stoppingDistance from reading as arrived while the
// wish waits for a crowd.
float NavMeshAgent::remainingDistance() const {
    if (NavCrowd* c = crowd()) return c->remainingDistance(id_);
    return wantedDestination_ ? std::numeric_limits<float>::infinity() : 0;
}

bool NavMeshAgent::pathPending() const {
    NavCrowd* c = crowd();
    return c && c->pathPending(id_);
}

bool NavMeshAgent::hasPath() const {
    NavCrowd* c = crowd();
    return c && c->hasPath(id_);
}

Vec3 NavMeshAgent::steeringTarget() const {
    if (NavCrowd* c = crowd()) return c->steeringTarget(id_);
    return nextPosition();
}

Vec3 NavMeshAgent::nextPosition() const {
    if (NavCrowd* c = crowd()) return c->position(id_);
    return gameObject() ? transform().position() : Vec3(0);
}

bool NavMeshAgent::warp(const Vec3& position) {
    NavCrowd* c = crowd();
    if (!c || !c->warp(id_, position)) return false;
    // Read back, since the agent may have landed on a mesh point other than the one asked for.
    Vec3 at = c->position(id_);
    if (updatePosition) transform().setPosition(at);
    placed_ = transform().position();
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    return crowd() != nullptr;
}

} // namespace nh
