// nighthouse: the game's executable.
#include <cstdio>

#include "apps/describe_types.h"
#include "apps/game_app.h"
#include "content/scene_files.h"
#include "core/log.h"

int main(int argc, char** argv) {
    using namespace nh;
    app::ParseResult parsed = app::parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "nighthouse: %s\n\n%s", parsed.error.c_str(), app::usageText().c_str());
        // The usage text goes to stderr here and to stdout for --help, so a pipe reading the
        // output doesn't take an error for data.
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::printf("%s", app::usageText().c_str());
        return 0;
    }
    if (options.describeTypes) {
        log::setDefaultSinkEnabled(false); // registration notes would spoil the JSON
        std::printf("%s\n", app::describeTypes().dump(2).c_str());
        return 0;
    }
    // Headless runs log to stdout, so a run's output reads as one stream.
    log::setDefaultSinkEnabled(false);
    log::addSink([](LogLevel level, const std::string& line) {
        FILE* out = stdout;
        if (level == LogLevel::Info)
            std::fprintf(out, "%s\n", line.c_str());
        else
            std::fprintf(out, "[%s] %s\n", log::levelName(level), line.c_str());
        // A stdout that leads to a pipe or file is buffered in blocks, so without the flush the
        // lines would show up late or be lost if the game dies.
        std::fflush(out);
    });
    app::GameApp game(options, content::defaultScenesDir(argv[0]));
    // The loops need the runtime that prepare() builds, so a failure ends here; game's destructor
    // still closes what was opened.
    if (int status = game.prepare()) return status;
    return game.run();
}
