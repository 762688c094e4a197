/*
 * Registers the prop components with the engine, one call for each class.
 */
#include "game/props/props_components.h"

#include "game/props/atmosphere.h"
#include "game/props/book_view.h"
#include "game/props/fixtures.h"
#include "game/props/household.h"
#include "game/props/platform_mover.h"

// Covers every component class declared in the five prop headers included above. Nothing here
// finds classes by itself, so a new one needs its own line, and its header must be included
// because the template call needs the type. Helper types that are not components, such as
// RainShower's Falling, have no entry.
void registerPropsComponents() {
    nh::registerComponent<PlatformMover>();
    nh::registerComponent<LightSwitch>();
    nh::registerComponent<Blinds>();
    nh::registerComponent<Clock>();
    nh::registerComponent<Pendulum>();
    nh::registerComponent<Fish>();
    nh::registerComponent<FridgeLight>();
    nh::registerComponent<CeilingFan>();
    nh::registerComponent<Globe>();
    nh::registerComponent<Gramophone>();
    nh::registerComponent<GramophoneHandle>();
    nh::registerComponent<OvenKnob>();
    nh::registerComponent<ToyMobile>();
    nh::registerComponent<MusicBox>();
    nh::registerComponent<Balloon>();
    nh::registerComponent<Book>();
    nh::registerComponent<BookPageView>();
    nh::registerComponent<Rain>();
    nh::registerComponent<StreetLight>();
    nh::registerComponent<FlickeringLight>();
    nh::registerComponent<Grain>();
    nh::registerComponent<GrainSwitch>();
    nh::registerComponent<Raindrop>();
    nh::registerComponent<Ripple>();
    nh::registerComponent<RainShower>();
}
