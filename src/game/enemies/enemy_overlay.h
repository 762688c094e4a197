#pragma once

namespace Sightline {
// Adds the girls to the debug overlay (F3): each active girl's cone outline, her state and
// the target she is busy with. Once per process; harmless to call again.
void installEnemyOverlay();
} // namespace Sightline
