// Recordings: parsed whole before a replay starts, so every file is either a replay whose frames
// never go back and end by its "end" line, or one message naming the file and line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nh::app::ReplayParse parsed = nh::app::parseReplay(text, "fuzz.replay");
    if (!parsed.ok()) {
        if (parsed.error.rfind("fuzz.replay:", 0) != 0) __builtin_trap();
        return 0;
    }
    const nh::app::Replay& r = parsed.replay;
    unsigned long long last = 0;
    for (const auto& e : r.entries) {
        if (e.frame < last || e.frame > r.frames) __builtin_trap();
        last = e.frame;
    }
    // What a recording writes of a replay reads back to the same replay.
    std::string again = nh::app::formatReplayHeader(r);
    for (const auto& e : r.entries) again += nh::app::formatReplayEntry(e) + "\n";
    again += std::to_string(r.frames) + " end\n";
    nh::app::ReplayParse back = nh::app::parseReplay(again, "fuzz.replay");
    if (!back.ok() || back.replay.entries.size() != r.entries.size() || back.replay.frames != r.frames)
        __builtin_trap();
    nh::app::ReplayPlayer player(r);
    for (unsigned long long f = 0; !player.finished(f); f = f * 2 + 1) player.due(f);
    return 0;
}
