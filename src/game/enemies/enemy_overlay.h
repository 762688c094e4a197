#pragma once

#include <vector>

#include "engine/ui/ui_draw_list.h"

namespace nh {
class Runtime;
}

namespace Sightline {
// Adds the girls to the debug overlay (F3): each active girl's cone outline, her state and
// the target she is busy with. Once per process; harmless to call again.
void installEnemyOverlay();
// What the overlay draws of the girls this frame, seen through the main camera.
std::vector<nh::UiDrawItem> enemyOverlayItems(const nh::Runtime& runtime);
} // namespace Sightline
