#pragma once

// Registers the watching girls' components: sight, patrol, mover, pursuit, reactions, cone,
// footsteps and the suspense player, and the debug overlay that draws the girls.
void registerEnemiesComponents();
