#pragma once
// Scenes by index, for game code: 0 the intro, 1 the menu, 2 the game.

namespace nh {

class SceneManager {
public:
    // Carried out at the end of the frame.
    static void LoadScene(int index);
    static int activeSceneIndex();
};

} // namespace nh
