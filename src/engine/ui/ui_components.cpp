/*
 * Registers the interface's component types by type alone, with no name passed here. UiControl,
 * the shared base of the controls, is absent because only concrete types are registered. WorldText
 * is in the list too, although it stands in the 3D scene and not on a canvas.
 */
#include "engine/ui/ui_components.h"

#include "core/describe.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_binding.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/world_text.h"

namespace nh {

void registerUiComponents() {
    registerComponent<Canvas>();
    registerComponent<CanvasScaler>();
    registerComponent<CanvasRaycaster>();
    registerComponent<RectTransform>();
    registerComponent<Image>();
    registerComponent<Text>();
    registerComponent<WorldText>();
    registerComponent<Button>();
    registerComponent<Toggle>();
    registerComponent<Slider>();
    registerComponent<Dropdown>();
    registerComponent<FixedJoystick>();
    registerComponent<EventBinding>();
}

} // namespace nh
