#include "engine/nav/nav_components.h"

#include "core/describe.h"
#include "engine/nav/nav_agent.h"

namespace nh {

void registerNavComponents() {
    registerComponent<NavMeshAgent>();
}

} // namespace nh
