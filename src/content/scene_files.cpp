/*
 * Turns a scene index into a file path and finds the folder that holds the scenes.
 */
#include "content/scene_files.h"

#include <cstdlib>
#include <filesystem>

namespace nh::content {

std::string SceneFiles::pathOf(int index) const {
    static const char* names[count] = {"intro.json", "menu.json", "game.json"};
    if (index < 0 || index >= count) return {};
    return dir + "/" + names[index];
}

std::string defaultScenesDir(const char* argv0) {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("NIGHTHOUSE_SCENES"); env && *env) return env;
    std::error_code ec;
    if (argv0) {
        fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
        // Climbs from the executable's folder: /a/build/game tries /a/build, then /a, and stops
        // before the root. The folder must hold scenes/game.json to count.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::exists(p / "scenes" / "game.json", ec)) return (p / "scenes").string();
    }
#ifdef NH_SOURCE_SCENES
    return NH_SOURCE_SCENES;
#else
    return "scenes";
#endif
}

} // namespace nh::content
