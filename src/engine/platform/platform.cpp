/*
 * Passes a quit request to the current runtime, or logs a warning without one.
 */
#include "engine/platform/platform.h"

#include "core/log.h"
#include "core/runtime.h"

namespace nh {

void Platform::quit() {
    if (Runtime* rt = Runtime::currentOrNull())
        rt->requestQuit();
    else
        log::warning("quit asked for with no runtime running");
}

} // namespace nh
