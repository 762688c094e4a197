// Script files: parsed up front, so every line either becomes a command or names its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nh::app::ScriptParse parsed = nh::app::parseScript(text, "fuzz.script");
    if (!parsed.ok() && parsed.error.rfind("fuzz.script:", 0) != 0) __builtin_trap();
    double last = 0;
    for (const auto& c : parsed.commands) {
        if (c.at < last || c.at > nh::app::kMaxRunSeconds) __builtin_trap();
        last = c.at;
    }
    nh::app::ScriptPlayer player(parsed.commands);
    for (double t = 0; !player.finished() && t <= nh::app::kMaxRunSeconds; t = t * 2 + 1) player.due(t);
    return 0;
}
