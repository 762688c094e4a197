/*
 * Registers the flow behaviours, each under a name given as a string.
 */
#include "flow/flow_components.h"

#include "flow/deactive_me.h"
#include "flow/fade_controller.h"

void registerFlowComponents() {
    nh::registerComponent<FadeController>("FadeController");
    nh::registerComponent<deactiveMe>("deactiveMe");
}
