/*
 * Puts VisionTarget in the type registry under its own class name.
 */
#include "core/core_components.h"

#include "core/describe.h"
#include "core/vision_target.h"

namespace nh {

void registerCoreComponents() {
    registerComponent<VisionTarget>();
}

} // namespace nh
