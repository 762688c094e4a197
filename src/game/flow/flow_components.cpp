#include "game/flow/flow_components.h"

#include "game/flow/deactive_me.h"
#include "game/flow/fade_controller.h"

void registerFlowComponents() {
    nh::registerComponent<FadeController>();
    nh::registerComponent<deactiveMe>();
}
