#pragma once
// Where the scenes by index live: 0 the intro, 1 the menu, 2 the game.
#include <string>

namespace nh::content {

struct SceneFiles {
    std::string dir; // the folder holding the scene files and templates/
    static constexpr int count = 3;
    std::string pathOf(int index) const;
    std::string templateDir() const { return dir + "/templates"; }
};

// The scenes folder: $NIGHTHOUSE_SCENES if set, else beside the executable's data, else the
// folder the build was made from.
std::string defaultScenesDir(const char* argv0);

} // namespace nh::content
