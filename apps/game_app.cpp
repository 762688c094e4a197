/*
 * Turns the parsed options into a running game: prepare() builds settings, seed, window, runtime,
 * services and first scene, and run() then steps frames until finished() says stop. Both frame
 * loops hand due script commands to apply() and then call step(), where beforeStep() feeds a
 * replay and notes the frame for a recording before the runtime advances. The runtime calls back
 * into loadScene() for its scene loads, and reloading_ tells that method whether to reopen the
 * running file. The options are rewritten on the way: a replay replaces seed and scene, and a
 * window that can't open makes the run headless.
 */
#include "apps/game_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "content/dump.h"
#include "content/registry.h"
#include "content/scene_files.h"
#include "content/scene_loader.h"
#include "content/scene_navigation.h"
#include "core/log.h"
#include "core/menu_statics.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/settings.h"
#include "engine/anim/animation_service.h"
#include "engine/audio/audio_service.h"
#include "engine/input/input_service.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_service.h"
#include "engine/platform/platform.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/ui_commands.h"
#include "engine/ui/ui_service.h"
#include "game/player/player_control.h"

namespace nh::app {

std::string defaultCacheFolder() {
    // Baked data goes beside the user's other caches, never into the scenes folder.
    std::string dir;
    // A variable set to nothing counts as unset and the next one is tried. NIGHTHOUSE_CACHE is
    // used as it stands, while the other two get a subfolder: HOME=/home/u gives
    // /home/u/.cache/nighthouse.
    if (const char* env = std::getenv("NIGHTHOUSE_CACHE"); env && *env)
        dir = env;
    else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        dir = std::string(xdg) + "/nighthouse";
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::string(home) + "/.cache/nighthouse";
    else
        return {};
    // The error_code form keeps a folder that can't be made from throwing. The code is tested
    // rather than the return value, which is false for a folder that already exists too.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return ec ? std::string() : dir;
}

std::string defaultSettingsPath() {
    // Joined without a separator, so preferencesDir has to return a path that ends in one.
    return Platform::preferencesDir("nighthouse", "nighthouse") + "settings.txt";
}

// Stores its arguments and opens nothing. runtime() and both loops dereference runtime_, so
// prepare() must have returned 0 before they are used.
GameApp::GameApp(Options options, std::string scenesDir)
    : options_(std::move(options)), scenesDir_(std::move(scenesDir)) {}

namespace {

using StartClock = std::chrono::steady_clock;
// As near the process start as this code gets: set while the program is loaded, before main.
const StartClock::time_point kProcessStart = StartClock::now();

// Steady clock, so a change of the system time during start-up can't distort a duration.
double msSince(StartClock::time_point t) {
    return std::chrono::duration<double, std::milli>(StartClock::now() - t).count();
}

// Headless runs live on a fixed evening, so their time of day is repeatable.
long long headlessEvening() {
    using namespace std::chrono;
    // Counted in UTC: 20757 days after 1970 plus 22 hours, which makes 1793484000 seconds.
    return duration_cast<std::chrono::seconds>(
               (sys_days(year{2026} / 10 / 31) + hours(22)).time_since_epoch())
        .count();
}

} // namespace

// The recorder needs the runtime's frame count, so it closes first. The runtime follows while the
// settings and the log sink are still in place for whatever its objects and services do on the way
// out.
GameApp::~GameApp() {
    // finish() has already reset the recorder after a normal run. It is still here when the start
    // broke off, for example on a first scene that would not load, and the file then gets its end
    // line all the same.
    if (recorder_) recorder_->finish(runtime_ ? runtime_->frameCount() : 0);
    if (runtime_) runtime_.reset();
    // Withdraws the pointer handed out in prepare() before settings_ itself is destroyed.
    if (settings_) Settings::setCurrent(nullptr);
    if (logFileSink_) log::removeSink(logFileSink_);
}

// Much of the order is forced: a replay rewrites the options before seed and scene are read, the
// window reads its frame cap from the settings, and the recorder listens to the input service.
// Status 2 stands for a log, replay, script or recording file that can't be used, 1 for a first
// scene that fails to load.
int GameApp::prepare() {
    auto mark = StartClock::now();
    // Each lap starts where the last one ended, so the reported steps follow one another without
    // overlap.
    auto lap = [this, &mark](const char* name) {
        timings_.emplace_back(name, msSince(mark));
        mark = StartClock::now();
    };
    timings_.emplace_back("process start to prepare", msSince(kProcessStart));
    content::startSoundSynthesis();
    if (options_.log) {
        auto file = std::make_shared<std::ofstream>(*options_.log, std::ios::app);
        if (!*file) {
            log::error("cannot open the log file " + *options_.log);
            return 2;
        }
        // The sink shares ownership of the stream, which keeps the file open after this block
        // ends. Flushing after each line leaves the log complete up to the last message if the
        // game dies.
        logFileSink_ = log::addSink([file](LogLevel level, const std::string& line) {
            if (level == LogLevel::Info)
                *file << line << "\n";
            else
                *file << "[" << log::levelName(level) << "] " << line << "\n";
            file->flush();
        });
    }

    // The replay wins over whatever the command line gave for these fields, so the steps below
    // read options_ without asking where a value came from.
    if (options_.replay) {
        ReplayParse parsed = parseReplayFile(*options_.replay);
        if (!parsed.ok()) {
            log::error(parsed.error);
            return 2;
        }
        // r refers into parsed, which is moved from at the end of this block, so the copies have
        // to be made before that.
        const Replay& r = parsed.replay;
        options_.seed = r.seed;
        options_.scene = r.scene;
        options_.sceneFile = r.sceneFile;
        options_.difficulty = r.difficulty;
        options_.lives = r.lives;
        options_.screen = r.screen;
        replay_ = std::make_unique<ReplayPlayer>(std::move(parsed.replay));
    }

    // What counts is whether a seed was given, so 0 is a seed like any other. The log line lets a
    // run that took its seed from the clock be repeated.
    seed_ = options_.seed ? *options_.seed
                          : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    Random::seed(seed_);
    log::info("seed " + std::to_string(seed_));

    if (replay_) {
        // The recorded settings, in memory only: a replay never changes the player's file.
        settings_ = std::make_unique<Settings>();
        // One refused line ends the start, because a run with only part of its recorded settings
        // could take another course.
        for (const std::string& line : replay_->replay().settings) {
            std::string why;
            if (!settings_->addLine(line, why)) {
                log::error(*options_.replay + ": setting \"" + line + "\": " + why);
                return 2;
            }
        }
    } else {
        settings_ =
            std::make_unique<Settings>(options_.settings ? *options_.settings : defaultSettingsPath());
        settings_->load();
    }
    Settings::setCurrent(settings_.get());
    lap("settings");

    Screen::setSize(options_.screen.width, options_.screen.height);
    // Options left out keep the values MenuStatics already has. A replay has filled in both above.
    if (options_.difficulty) MenuStatics::difficultyIndex = *options_.difficulty;
    if (options_.lives) MenuStatics::lives = *options_.lives;

    if (options_.script) {
        ScriptParse parsed = parseScriptFile(*options_.script);
        if (!parsed.ok()) {
            log::error(parsed.error);
            return 2;
        }
        script_ = std::make_unique<ScriptPlayer>(std::move(parsed.commands));
    }

    // The window opens while the sounds are being made.
    if (!options_.headless && !openWindow()) options_.headless = true;
    // openWindow() may just have turned the run headless, so the label goes by the outcome.
    lap(options_.headless ? "no window" : "window and GL context");
    content::registerAllComponents();
    lap("component registry and sounds");
    // The time of day is pinned to the run's own time whenever the run must repeat.
    if (replay_)
        clockStart_ = replay_->replay().clock;
    else if (options_.headless)
        clockStart_ = headlessEvening();
    else
        clockStart_ = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    // clockStart_ has to be final by now, since installServices() copies it into the clock it
    // sets.
    runtime_ = std::make_unique<Runtime>();
    installServices();
    lap("services");
    if (options_.record) {
        // Holds the values in force rather than the options as given: the seed that was picked,
        // the menu's difficulty and lives, and the start time the clock is pinned to. A replay can
        // then rebuild the start without the original command line or settings file.
        Replay header;
        header.seed = seed_;
        header.scene = options_.scene;
        header.sceneFile = options_.sceneFile;
        header.difficulty = MenuStatics::difficultyIndex;
        header.lives = MenuStatics::lives;
        header.screen = options_.screen;
        header.clock = clockStart_;
        header.settings = settings_->lines();
        recorder_ = std::make_unique<ReplayRecorder>();
        if (!recorder_->open(*options_.record, header)) {
            log::error(recorder_->error());
            recorder_.reset();
            return 2;
        }
        // Listening at the feed catches input from the window, from a script's touches and from a
        // replay alike. The frame count is that of the frame about to be stepped. The null check
        // matters because finish() drops the recorder while this callback stays registered.
        runtime_->service<InputService>()->onFeed.add([this](const InputEvent& e) {
            if (recorder_) recorder_->input(runtime_->frameCount(), e);
        });
    }
    content::SceneFiles files{scenesDir_};
    loader_ = std::make_unique<content::SceneLoader>(*runtime_, files.templateDir());
    // The callback holds this, so the app has to outlive the runtime; the destructor resets the
    // runtime first.
    runtime_->setSceneLoader([this](Runtime&, int index) { return loadScene(index); });

    const int first = options_.scene;
    if (!runtime_->loadSceneNow(first) || loadFailed_) return 1;
    // The time since the last lap spans the whole load, and sceneFileMs_ was measured inside it by
    // loadScene(). If 300 ms have passed and the file took 120, the two entries read 120 and 180.
    timings_.emplace_back("scene file (read, parse, build objects)", sceneFileMs_);
    timings_.emplace_back("scene services and wake-up (navigation, physics, Awake)",
                          msSince(mark) - sceneFileMs_);
    return 0;
}

// The order of the addService calls matters, so place a new service by what it has to come before
// and after. window_ and the headless option must be settled by now, since audio and rendering are
// chosen by them.
void GameApp::installServices() {
    Runtime& rt = *runtime_;
    // Input first: the UI routes this frame's touches after input has built them.
    rt.addService(std::make_unique<InputService>());
    rt.addService(std::make_unique<UiService>());
    rt.addService(std::make_unique<PhysicsService>());
    rt.addService(std::make_unique<NavigationService>());
    // The navigation bake reads the new scene's colliders before any of them wakes.
    rt.addService(std::make_unique<content::SceneNavigation>(defaultCacheFolder()));
    rt.addService(std::make_unique<AnimationService>());
    // A headless run still gets an audio service, so code that asks for one finds it; only the
    // OpenAL variant is left out.
    if (options_.headless)
        rt.addService(std::make_unique<AudioService>());
    else
        rt.addService(AudioService::withOpenAL());
    rt.addService(std::make_unique<TweenService>());
    // Last: it draws what every other service has settled for the frame.
    RenderService* render = rt.addService(std::make_unique<RenderService>(options_.headless, window_.get()));
    render->setOverlay(options_.overlay);
    render->setRayCountProvider([] { return Physics::raycastCount(); });
    if (!options_.headless) {
        Platform::useSystemBrowser();
        // Looks the audio service up on each change of focus instead of capturing it, so no stored
        // pointer can outlive the service.
        rt.service<InputService>()->onFocusChanged.add([](bool focused) {
            if (AudioService* audio = AudioService::current()) audio->setPaused(!focused);
        });
    }
    if (options_.headless || options_.record || replay_) {
        // A pinned clock keeps runs repeatable: local time of day moves with the run.
        Runtime* r = runtime_.get();
        // Copied so that the clock function doesn't reach back into the app for it.
        const long long start = clockStart_;
        Platform::setClock([r, start] {
            using namespace std::chrono;
            // Fractions of a second are kept: 90.5 unscaled seconds after a 22:00 start the clock
            // reads 22:01:30.5. The cast is needed because a duration in doubles doesn't convert
            // to the system clock's whole ticks by itself.
            return system_clock::time_point(duration_cast<system_clock::duration>(
                std::chrono::seconds(start) + duration<double>(r->unscaledTime())));
        });
    }
}

// A failure here doesn't end the start: prepare() takes false as the sign to go on headless.
bool GameApp::openWindow() {
    setTouchEmulationHints();
    WindowOptions w;
    w.width = options_.window.width;
    w.height = options_.window.height;
    w.fullscreen = options_.fullscreen;
    // Any value but 30 becomes 60, so a settings file that says 45 or 0 still gives a cap the game
    // knows.
    w.frameCap = settings_->getInt("FrameCap", 60) == 30 ? 30 : 60;
    window_ = std::make_unique<Window>();
    if (!window_->open(w)) {
        // Without a limit a headless run would never end; the fallback shows the opening scenes.
        if (!options_.frames && !options_.seconds && !options_.script && !options_.replay)
            options_.seconds = 10.0;
        // The seconds appear whether they were asked for or filled in just above, cut to whole
        // numbers, so 2.5 shows as 2. A run limited only by frames or a script gets the shorter
        // text.
        log::warning("no display (" + window_->error() + "): running headless" +
                     (options_.seconds
                          ? " for " + std::to_string(int(*options_.seconds)) + " simulated seconds"
                          : std::string()));
        // run() picks its loop by whether window_ is null, so a window that failed to open must
        // not stay.
        window_.reset();
        return false;
    }
    return true;
}

int GameApp::run() {
    return window_ ? runWindow() : runHeadless();
}

int GameApp::runWindow() {
    Runtime& rt = *runtime_;
    InputService* input = rt.service<InputService>();
    RenderService* render = rt.service<RenderService>();
    using Clock = std::chrono::steady_clock;
    // Taken after the start-up, so the first frame's dt doesn't contain the loading time.
    auto last = Clock::now();
    const bool replaying = replay_ != nullptr;
    while (!finished()) {
        // A replay plays the recorded input only; the window still closes and toggles its own.
        bool open = window_->pumpEvents([input, replaying](const void* e) {
            if (!replaying) input->handleWindowEvent(e);
        });
        // Leaves before another step, yet still passes through finish(), so the recording, the
        // dump and the settings are written when the player closes the window.
        if (!open) break;
        if (window_->overlayToggled()) render->toggleOverlay();
        // Ignored during a replay, where recorded reloads arrive as entries; an extra one would
        // change the run.
        if (window_->reloadRequested() && !replaying) reload();
        // The settings panel may change the cap at any time.
        window_->setFrameCap(settings_->getInt("FrameCap", 60) == 30 ? 30 : 60);
        auto now = Clock::now();
        // Spans the whole previous pass, including swap and sleep. beforeStep() discards it during
        // a replay.
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (script_)
            for (const ScriptCommand* c : script_->due(rt.unscaledTime())) apply(*c);
        step(dt);
        // A minimized window isn't swapped, so the sleep holds the loop back instead, to at most
        // 20 frames a second, while the game goes on running.
        if (!window_->minimized())
            window_->swap();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return finish();
}

// Returns the frame time to step with: the caller's, unless a replay supplies its own.
double GameApp::beforeStep(double dt) {
    Runtime& rt = *runtime_;
    if (replay_) {
        // due() also updates the screen size and frame time the player holds, so it has to run
        // before both are read below.
        for (const ReplayEntry* e : replay_->due(rt.frameCount())) {
            if (e->kind == ReplayEntry::Kind::Input)
                rt.service<InputService>()->feed(e->input);
            else
                apply(e->command);
        }
        // Set on each frame, not just on a change, so the recorded size holds even if something
        // else has altered it since.
        Screen::setSize(replay_->screen().width, replay_->screen().height);
        dt = replay_->dt();
    }
    // Comes after the replay block, so the recording gets the size and time the frame really uses.
    // The number matches the inputs noted just before, because the count doesn't move until the
    // runtime steps.
    if (recorder_) recorder_->frame(rt.frameCount(), dt, {Screen::width(), Screen::height()});
    return dt;
}

void GameApp::step(double dt) {
    Runtime& rt = *runtime_;
    // Read ahead of rt.step(), after which the count is no longer 0.
    const bool first = rt.frameCount() == 0;
    const auto started = StartClock::now();
    rt.step(beforeStep(dt));
    afterLoad();
    if (first && options_.timings) {
        timings_.emplace_back("first frame", msSince(started));
        std::string text = "start-up:";
        // Adding 0.5 before the cut rounds to the nearest millisecond: 12.4 gives 12 and 12.5
        // gives 13.
        for (const auto& [name, ms] : timings_)
            text += " " + name + " " + std::to_string(int(ms + 0.5)) + " ms,";
        text +=
            " first frame done " + std::to_string(int(msSince(kProcessStart) + 0.5)) + " ms after the start";
        log::info(text);
    }
}

// Only requests the load. The runtime calls loadScene() later, and afterLoad() then puts the
// player back.
void GameApp::reload() {
    Runtime& rt = *runtime_;
    // reloading_ applies to whichever load comes next, so a pending load of another scene would be
    // mistaken for this one.
    if (scenePath_.empty() || rt.sceneLoadPending()) {
        log::warning("reload: no scene to reload now");
        return;
    }
    // A file broken mid-edit leaves the running scene alone instead of an empty one.
    std::ifstream file(scenePath_, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // This tests the JSON syntax alone, and an empty file fails it. A file that parses but doesn't
    // make a scene is caught in loadScene().
    if (!file || !nlohmann::json::accept(text.str())) {
        log::error("reload: " + scenePath_ + " is not readable JSON; the scene stays as it was");
        return;
    }
    // Cleared first, since a scene without a player must not be given a place kept from earlier.
    hasPlace_ = false;
    if (PlayerControl* player = rt.findObjectOfType<PlayerControl>()) {
        PlayerControl::Place p = player->place();
        place_ = {p.position.x, p.position.y, p.position.z, p.yaw, p.pitch};
        hasPlace_ = true;
    }
    log::info("reloading " + scenePath_);
    // Set after the last early return: left on without a load to clear it, it would make the next
    // ordinary load reopen this file.
    reloading_ = true;
    rt.loadScene(rt.sceneIndex());
}

// Runs after each step and waits until the requested load has gone through. The place is used up
// even when the new scene has no player, so it can't land on one in a later scene.
void GameApp::afterLoad() {
    if (!hasPlace_ || reloading_ || runtime_->sceneLoadPending()) return;
    hasPlace_ = false;
    if (PlayerControl* player = runtime_->findObjectOfType<PlayerControl>())
        player->takePlace({Vec3(place_.x, place_.y, place_.z), place_.yaw, place_.pitch});
}

int GameApp::finish() {
    Runtime& rt = *runtime_;
    // Speaks up only when a quit was requested before the recorded end. A closed window or a frame
    // limit may cut a replay short without any difference in play.
    if (replay_ && !replay_->finished(rt.frameCount()) && rt.quitRequested())
        log::warning("the replay went another way: the game quit at frame " +
                     std::to_string(rt.frameCount()) + " of " + std::to_string(replay_->replay().frames));
    if (recorder_) {
        // Has to come before the status is worked out, which reads recordFailed_. The reset then
        // keeps the destructor from ending the recording a second time.
        if (!recorder_->finish(rt.frameCount())) {
            log::error(recorder_->error());
            recordFailed_ = true;
        }
        recorder_.reset();
    }
    // Failures are gathered rather than returned at once, so a screenshot that fails doesn't cost
    // the dump or the settings. Settings that can't be saved bring a warning and leave the status
    // alone.
    int status = loadFailed_ || scriptWriteFailed_ || recordFailed_ ? 1 : 0;
    if (options_.screenshot) {
        RenderService* render = rt.service<RenderService>();
        if (!render || !render->screenshot(*options_.screenshot)) status = 1;
    }
    if (options_.dump && !content::writeDump(rt, *options_.dump)) {
        log::error("cannot write the dump " + *options_.dump);
        status = 1;
    }
    if (!settings_->save()) log::warning("the settings could not be saved");
    return status;
}

// With --scene-file a.json the load at frame 0 opens a.json, and a load of index 3 at frame 500
// opens pathOf(3). A reload goes by scenePath_ whatever the index, so a.json can be reloaded later
// too.
bool GameApp::loadScene(int index) {
    content::SceneFiles files{scenesDir_};
    // --scene-file stands in for the first scene only; later loads by index use the real scenes.
    std::string path = reloading_                                          ? scenePath_
                       : options_.sceneFile && runtime_->frameCount() == 0 ? *options_.sceneFile
                                                                           : files.pathOf(index);
    // Copied and cleared ahead of the returns below, so a reload that fails doesn't tie later
    // loads to the old file.
    const bool reloading = reloading_;
    reloading_ = false;
    // Means an index without a file, or an empty --scene-file; reload() has already refused an
    // empty scenePath_.
    if (path.empty()) {
        log::error("there is no scene " + std::to_string(index));
        loadFailed_ = true;
        return false;
    }
    content::LoadErrors errors;
    const auto started = StartClock::now();
    const bool loaded = loader_->loadFile(path, errors);
    sceneFileMs_ = msSince(started);
    if (!loaded) {
        for (auto& e : errors.all()) log::error(e.text());
        // A designer's slip while editing is shown, not the end of the session.
        if (!reloading) loadFailed_ = true;
        return false;
    }
    // Kept on success only, so a reload after a failed load goes back to the last file that
    // worked.
    scenePath_ = path;
    return true;
}

bool GameApp::finished() const {
    const Runtime& rt = *runtime_;
    if (rt.quitRequested()) return true;
    if (replay_ && replay_->finished(rt.frameCount())) return true;
    if (options_.frames && (long long)rt.frameCount() >= *options_.frames) return true;
    // The tolerance absorbs rounding in the summed frame times: sixty steps of 1/60 may end a hair
    // below 1, and --seconds 1 would then run a sixty-first frame.
    if (options_.seconds && rt.unscaledTime() + 1e-9 >= *options_.seconds) return true;
    // Without a limit, a script's end closes the run.
    if (!options_.frames && !options_.seconds && script_ && script_->finished()) return true;
    return false;
}

void GameApp::apply(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    Runtime& rt = *runtime_;
    // Touches are recorded as the input service is fed; these reach the game another way.
    const bool input = c.kind == K::Joystick || c.kind == K::Click || c.kind == K::Select ||
                       c.kind == K::Slide || c.kind == K::Send || c.kind == K::Reload;
    // Noted before it is carried out, so a command that finds no target is recorded as well and
    // meets the same end in the replay.
    if (recorder_ && input) recorder_->command(rt.frameCount(), c);
    switch (c.kind) {
    case K::Reload:
        reload();
        return;
    case K::Send: {
        GameObject* o = rt.findByPath(c.path, true);
        if (!o) {
            log::warning("script line " + std::to_string(c.line) + ": no object at " + c.path);
            return;
        }
        if (o->sendMessage(c.message, c.arg) == 0)
            log::warning("script line " + std::to_string(c.line) + ": nothing at " + c.path + " handles \"" +
                         c.message + "\"");
        return;
    }
    // Written at once, so it shows the state between two frames. A failed write turns the exit
    // status to 1, whereas a missing object only brings a warning.
    case K::Dump:
        if (!content::writeDump(rt, c.file)) {
            log::error("script line " + std::to_string(c.line) + ": cannot write the dump " + c.file);
            scriptWriteFailed_ = true;
        }
        return;
    case K::Quit:
        // Raises a request that the loops see through finished(), so finish() still does its work.
        rt.requestQuit();
        return;
    case K::TouchDown:
        rt.service<InputService>()->fingerDown(c.touchId, {c.x, c.y});
        return;
    case K::TouchMove:
        rt.service<InputService>()->fingerMove(c.touchId, {c.x, c.y});
        return;
    case K::TouchUp:
        rt.service<InputService>()->fingerUp(c.touchId);
        return;
    case K::Joystick:
        if (FixedJoystick* j = ui::findJoystick(rt))
            j->setAxes(c.h, c.v);
        else
            log::warning("script line " + std::to_string(c.line) + ": the scene has no joystick");
        return;
    case K::Click:
    case K::Select:
    case K::Slide: {
        GameObject* o = rt.findByPath(c.path, true);
        // The ui calls put their own reason into this text, and the single warning below serves
        // all three kinds and the missing object.
        std::string error;
        bool ok = false;
        if (!o)
            error = "no object at " + c.path;
        else if (c.kind == K::Click)
            ok = ui::click(o, error);
        else if (c.kind == K::Select)
            ok = ui::select(o, c.index, error);
        else
            ok = ui::slide(o, c.value, error);
        if (!ok) log::warning("script line " + std::to_string(c.line) + ": " + error);
        return;
    }
    case K::Screenshot:
        if (RenderService* render = rt.service<RenderService>(); !render || !render->screenshot(c.file)) {
            log::error("script line " + std::to_string(c.line) + ": no screenshot " + c.file);
            scriptWriteFailed_ = true;
        }
        return;
    }
}

// Steps a fixed dt without waiting for the wall clock: with a dt of 0.02, ten simulated seconds
// are 500 frames, however fast the machine works through them.
int GameApp::runHeadless() {
    Runtime& rt = *runtime_;
    const double dt = options_.dt;
    while (!finished()) {
        if (script_)
            for (const ScriptCommand* c : script_->due(rt.unscaledTime())) apply(*c);
        // Asked again because the commands just applied may have requested a quit or been the
        // script's last; without this the run would step one frame too many.
        if (finished()) break;
        step(dt);
    }
    return finish();
}

} // namespace nh::app
