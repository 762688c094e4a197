// Scene files as a hostile user writes them: whatever loads is played for a few frames with every
// service of the headless game, templates read from the real scenes folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "apps/game_app.h"
#include "content/scene_files.h"
#include "core/log.h"

namespace {
std::string g_scenes;
std::string g_file, g_settings;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    nh::log::setDefaultSinkEnabled(false);
    g_scenes = nh::content::defaultScenesDir((*argv)[0]);
    const std::string tmp = std::filesystem::temp_directory_path().string();
    g_file = tmp + "/nh_fuzz_scene_" + std::to_string(::getpid()) + ".json";
    g_settings = tmp + "/nh_fuzz_scene_settings_" + std::to_string(::getpid()) + ".txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(g_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), long(size));
    auto parsed = nh::app::parseOptions(std::vector<std::string>{
        "--headless", "--scene-file", g_file, "--settings", g_settings, "--seed", "1", "--frames", "3"});
    nh::app::GameApp game(parsed.options, g_scenes);
    if (game.prepare() == 0) game.runHeadless();
    return 0;
}
