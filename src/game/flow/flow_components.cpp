/*
 * Registers each flow component type with the engine through one template call per type, the
 * includes supplying the class definitions.
 */
#include "game/flow/flow_components.h"

#include "game/flow/captions.h"
#include "game/flow/deactive_me.h"
#include "game/flow/endings.h"
#include "game/flow/fade_controller.h"
#include "game/flow/intro_manager.h"
#include "game/flow/main_ui.h"
#include "game/flow/menu_settings.h"
#include "game/flow/scene_helpers.h"
#include "game/flow/toilet_counter.h"

// The list is written out by hand, so a component type added to it needs its header included above
// and a line of its own here.
void registerFlowComponents() {
    nh::registerComponent<FadeController>();
    nh::registerComponent<deactiveMe>();
    nh::registerComponent<Captions>();
    nh::registerComponent<mainUi>();
    nh::registerComponent<IntroManager>();
    nh::registerComponent<MenuSettings>();
    nh::registerComponent<TitleLogic>();
    nh::registerComponent<Fade>();
    nh::registerComponent<HideAtStart>();
    nh::registerComponent<HideOnceStored>();
    nh::registerComponent<ButtonSound>();
    nh::registerComponent<FallingRain>();
    nh::registerComponent<ToiletCounter>();
    nh::registerComponent<endCarExplosion>();
    nh::registerComponent<endToilet>();
    nh::registerComponent<EndDiscussion>();
}
