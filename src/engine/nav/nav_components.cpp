/*
 * Registers the agent and obstacle component types together, so callers need one call.
 */
#include "engine/nav/nav_components.h"

#include "core/describe.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"

namespace nh {

void registerNavComponents() {
    registerComponent<NavMeshAgent>();
    registerComponent<NavMeshObstacle>();
}

} // namespace nh
