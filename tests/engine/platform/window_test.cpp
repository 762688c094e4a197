// The window on SDL's offscreen driver: its GL context, the screen size it reports, and how it
// reads window events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "core/screen.h"
#include "engine/platform/window.h"

namespace nh {
namespace {

// Opens real windows on SDL's offscreen driver and feeds them events through SDL's own queue, then
// checks the state that Window keeps and the size it hands to the static Screen. The helper here
// builds the options; a flavor of None leaves the choice of GL to open(), whereas a window
// reporting None has no context. Events pushed by the fixture take effect in the next pumpEvents
// call. One test works without the fixture, because it needs the environment stripped of a
// display.
WindowOptions offscreen(int w, int h, GlFlavor flavor = GlFlavor::None) {
    WindowOptions o;
    o.offscreen = true;
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.frameCap = 0;
    o.flavor = flavor;
    return o;
}

struct WindowScene : ::testing::Test {
    Window window;
    void SetUp() override {
        // A machine that cannot give a context skips the test and shows the window's own reason.
        if (!window.open(offscreen(200, 120))) GTEST_SKIP() << window.error();
    }
    // Screen is static and would carry 200 x 120 into later tests; gtest runs TearDown after a
    // skip in SetUp too.
    void TearDown() override { Screen::setSize(1280, 720); }

    void push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        // The event names its window by SDL's ID, as a real one would. SDL_PushEvent copies the
        // event into the queue, so a local is enough.
        e.window.windowID = SDL_GetWindowID(window.sdlWindow());
        SDL_PushEvent(&e);
    }
    void pushKey(SDL_Scancode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowScene, OpensAGlContextAndSetsTheScreenSize) {
    EXPECT_TRUE(window.isOpen());
    EXPECT_NE(window.glFlavor(), GlFlavor::None);
    EXPECT_EQ(window.drawableWidth(), 200);
    EXPECT_EQ(window.drawableHeight(), 120);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 120);
    EXPECT_NE(Window::glProcAddress("glClear"), nullptr);
    window.close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(window.glFlavor(), GlFlavor::None);
}

TEST_F(WindowScene, AsksForTheGlItIsTold) {
    window.close();
    for (GlFlavor f : {GlFlavor::Desktop33, GlFlavor::Es30}) {
        Window w;
        // A flavor that cannot be had must make open() fail; getting a context of the other kind
        // instead would break the check below.
        if (!w.open(offscreen(64, 64, f))) continue; // a driver may offer only one of them
        EXPECT_EQ(w.glFlavor(), f);
    }
}

TEST_F(WindowScene, HandsEveryEventOnAndTracksTheWindowState) {
    int seen = 0;
    auto count = [&](const void*) { ++seen; };
    push(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(window.pumpEvents(count));
    EXPECT_TRUE(window.minimized());
    push(SDL_WINDOWEVENT_RESTORED);
    pushKey(SDL_SCANCODE_F3);
    EXPECT_TRUE(window.pumpEvents(count));
    EXPECT_FALSE(window.minimized());
    EXPECT_TRUE(window.overlayToggled());
    // Nothing was pushed for this pump, so the key state left by the previous one has to be
    // cleared by the pump itself.
    EXPECT_TRUE(window.pumpEvents(count));
    EXPECT_FALSE(window.overlayToggled()) << "only for the pump that saw the key";
    // Three events were pushed so far; SDL may add some of its own, hence at least.
    EXPECT_GE(seen, 3);

    push(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(window.pumpEvents(count));
    EXPECT_TRUE(window.closeRequested());
}

TEST_F(WindowScene, TheDrawableSizeIsReadFromTheWindowNotFromEvents) {
    // A resize that sends no event in time, as a fullscreen switch without a window manager.
    SDL_SetWindowSize(window.sdlWindow(), 150, 90);
    // No pump runs between the resize and this call, so the new size can come only from asking the
    // window, and it must reach Screen as well.
    window.refreshDrawableSize();
    EXPECT_EQ(window.drawableWidth(), 150);
    EXPECT_EQ(window.drawableHeight(), 90);
    EXPECT_EQ(Screen::width(), 150);
    EXPECT_EQ(Screen::height(), 90);
}

// Without a display there is one clear reason, and no video driver gets to print its own.
TEST(WindowWithoutDisplay, FailsQuietlyWithOneReason) {
    const char* vars[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::string saved[3];
    // Kept apart from the saved text, because a variable set to an empty string must come back as
    // set, not as missing.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(vars[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
        unsetenv(vars[i]);
    }
    Window window;
    WindowOptions o;
    o.vsync = false;
    // The capture spans just open(), so anything a video driver prints while failing ends up in
    // printed.
    testing::internal::CaptureStderr();
    const bool opened = window.open(o);
    const std::string printed = testing::internal::GetCapturedStderr();
    window.close();
    // The environment belongs to the whole process; it is put back before the checks so later
    // tests find their driver again.
    for (int i = 0; i < 3; ++i)
        if (had[i]) setenv(vars[i], saved[i].c_str(), 1);
#if defined(__linux__) && !defined(__ANDROID__)
    // Checked on desktop Linux alone, where a window needs one of the variables removed above;
    // other systems can open one without them.
    EXPECT_FALSE(opened);
    EXPECT_EQ(window.error(), "no display to open a window on");
    EXPECT_EQ(printed, "");
#else
    (void)opened;
#endif
}

TEST_F(WindowScene, FullscreenStaysOffForAnOffscreenWindow) {
    window.toggleFullscreen();
    EXPECT_FALSE(window.fullscreen());
}

} // namespace
} // namespace nh
