#include "game/flow/flow_components.h"

#include "game/flow/deactive_me.h"
#include "game/flow/endings.h"
#include "game/flow/fade_controller.h"
#include "game/flow/toilet_counter.h"

void registerFlowComponents() {
    nh::registerComponent<FadeController>();
    nh::registerComponent<deactiveMe>();
    nh::registerComponent<ToiletCounter>();
    nh::registerComponent<endCarExplosion>();
    nh::registerComponent<endToilet>();
    nh::registerComponent<EndDiscussion>();
}
