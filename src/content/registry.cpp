#include "content/registry.h"

#include "content/scene_placeholder.h"
#include "core/core_components.h"
#include "core/describe.h"

namespace nh::content {

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCoreComponents();
    registerComponent<ScenePlaceholder>("ScenePlaceholder");
}

} // namespace nh::content
