// The stored-settings file, whatever is in it: read, changed and saved again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/log.h"
#include "core/settings.h"

namespace {
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nh::log::setDefaultSinkEnabled(false);
    g_file =
        (std::filesystem::temp_directory_path() / ("nh_fuzz_settings_" + std::to_string(::getpid()) + ".txt"))
            .string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(g_file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), long(size));
    nh::Settings s(g_file);
    const bool loaded = s.load();
    // A file that reads must read back the same after a save.
    if (loaded) {
        const int i = s.getInt("MusicOn", 7);
        const std::string name = s.getString("Name", "x");
        s.setFloat("Sensitivity", 0.25f);
        if (!s.save()) __builtin_trap();
        nh::Settings again(g_file);
        if (!again.load() || again.getInt("MusicOn", 7) != i || again.getString("Name", "x") != name)
            __builtin_trap();
    }
    ::unlink((g_file + ".bad").c_str());
    return 0;
}
