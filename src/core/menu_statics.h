#pragma once
// State the menu writes and the game scene reads; it outlives scene loads. The defaults are the
// values the menu sets, so a run started straight in the game plays like one from the menu.

namespace nh {

struct MenuStatics {
    static inline int lives = 3;
    static inline int difficultyIndex = 2;
};

} // namespace nh
