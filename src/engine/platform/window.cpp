/*
 * Opens one SDL window with an OpenGL context, reads its events and presents its frames at a
 * limited rate. Opening settles the video driver first, then tries up to two kinds of context, and
 * only then sets vsync and size, which need a live window. After that a caller alternates between
 * pumping events and swapping. Each size change seen here goes through refreshDrawableSize, which
 * also updates the global Screen.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/screen.h"

namespace nh {

namespace {

// Drivers that stand in for a display: fine when asked for, a sign of no display otherwise.
bool isStandInDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void setContextAttributes(bool es) {
    // Drops whatever an earlier attempt asked for, so a GLES try does not inherit desktop
    // settings.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Whether a real video driver has anything to open a window on. SDL tries them in turn and some
// (Wayland's client library) print their own complaints to stderr on the way; with neither a
// Wayland nor an X display named there is nothing to try.
bool displayNamed() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto named = [](const char* var) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as no display.
        return v && *v;
    };
    return named("WAYLAND_DISPLAY") || named("DISPLAY");
#else
    return true;
#endif
}

} // namespace

Window::Window() = default;

Window::~Window() {
    close();
}

bool Window::open(const WindowOptions& options) {
    close();
    options_ = options;
    error_.clear();
    closeRequested_ = minimized_ = overlayToggled_ = false;

    // With video already up the driver is chosen, so the display checks and the driver hint below
    // would come too late and are skipped.
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!videoWasUp && !options.offscreen && !std::getenv("SDL_VIDEODRIVER") && !displayNamed()) {
        error_ = "no display to open a window on";
        return false;
    }
    if (!videoWasUp && options.offscreen && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL counts these initialisations, so each success must be matched by one SDL_QuitSubSystem;
    // ownsVideo_ remembers that for close().
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no video driver: ") + SDL_GetError();
        return false;
    }
    ownsVideo_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!options.offscreen && isStandInDriver(driver) && !std::getenv("SDL_VIDEODRIVER")) {
        error_ = "no display to open a window on";
        // Undoes the video initialisation but leaves error_ alone, so the reason is still there
        // for the caller.
        close();
        return false;
    }

    const bool desktop = options.flavor != GlFlavor::Es30, es = options.flavor != GlFlavor::Desktop33;
    // With flavor None both flags are true: 3.3 core is tried first and GLES only if that fails.
    // Desktop33 or Es30 leaves one flag true and so allows a single attempt.
    if (!(desktop && createContext(false)) && !(es && createContext(true))) {
        close();
        return false;
    }
    // The interval belongs to the current context, which SDL_GL_CreateContext has just set. A
    // driver that refuses vsync gets an explicit 0 instead.
    if (SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0) != 0 && options.vsync)
        SDL_GL_SetSwapInterval(0);
    refreshDrawableSize();
    if (options.fullscreen) setFullscreen(true);
    lastSwapTicks_ = SDL_GetPerformanceCounter();
    log::info(std::string("window: ") + (flavor_ == GlFlavor::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
              " on " + (driver ? driver : "?") + ", " + std::to_string(drawableW_) + "x" +
              std::to_string(drawableH_));
    return true;
}

bool Window::createContext(bool es) {
    // Attributes must be set before SDL_CreateWindow, because the window's pixel format is picked
    // from them.
    setContextAttributes(es);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options_.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        error_ = std::string("cannot create a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("no OpenGL 3.3 core or OpenGL ES 3.0 context: ") + SDL_GetError();
        // The window goes too, as the next attempt needs one created under its own attributes.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    flavor_ = es ? GlFlavor::Es30 : GlFlavor::Desktop33;
    return true;
}

// Releases in reverse order of creation: context, window, then video. Everything is reset
// afterwards, so a second call does nothing; open() and the destructor both rely on that.
void Window::close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    flavor_ = GlFlavor::None;
    fullscreen_ = false;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

bool Window::pumpEvents(const std::function<void(const void* sdlEvent)>& onEvent) {
    // These two flags last for one pump, whereas closeRequested_ and minimized_ keep their value
    // until an event or open() changes them.
    overlayToggled_ = reloadRequested_ = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Leaves only this switch: events of other windows still reach onEvent below.
            if (e.window.windowID != SDL_GetWindowID(window_)) break;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                minimized_ = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                refreshDrawableSize();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            // Holding F11 would otherwise flip fullscreen at the keyboard's repeat rate.
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) toggleFullscreen();
            if (e.key.keysym.scancode == SDL_SCANCODE_F3) overlayToggled_ = true;
            if (e.key.keysym.scancode == SDL_SCANCODE_F5) reloadRequested_ = true;
            break;
        default:
            break;
        }
        if (onEvent) onEvent(&e);
    }
    return !closeRequested_;
}

void Window::swap() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    if (options_.frameCap <= 0) {
        // Kept up to date even without a cap, so that a cap set later measures from a recent
        // frame.
        lastSwapTicks_ = SDL_GetPerformanceCounter();
        return;
    }
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 frame = freq / Uint64(options_.frameCap);
    // Counted from the previous due time rather than from now, so small oversleeps do not add up.
    // With a cap of 50 and 1,000,000 ticks a second, frames fall due 20,000 ticks apart.
    const Uint64 due = lastSwapTicks_ + frame;
    Uint64 now = SDL_GetPerformanceCounter();
    // Sleep most of the wait, then spin the last two milliseconds, which sleeps overshoot.
    while (now < due) {
        // Rounds down: with 10.7 ms left this is 10, so the delay is 8 ms and the loop looks
        // again.
        const Uint64 leftMs = (due - now) * 1000 / freq;
        if (leftMs > 2) SDL_Delay(Uint32(leftMs - 2));
        now = SDL_GetPerformanceCounter();
    }
    // A frame that ran long starts the next one now rather than racing to catch up.
    lastSwapTicks_ = now - due > frame ? now : due;
}

void Window::setFullscreen(bool on) {
    if (!window_ || options_.offscreen) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("window: fullscreen failed: ") + SDL_GetError());
        return;
    }
    // Changed only after SDL agreed, so after a failure the next toggle tries the same switch
    // again.
    fullscreen_ = on;
    refreshDrawableSize();
}

float Window::pixelScale() const {
    if (!window_) return 1;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A drawable 2560 wide in a window of 1280 units gives 2.
    return w > 0 ? float(drawableW_) / float(w) : 1.0f;
}

void* Window::glProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

void Window::makeCurrent() {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::refreshDrawableSize() {
    if (!window_) return;
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) SDL_GetWindowSize(window_, &drawableW_, &drawableH_);
    Screen::setSize(drawableW_, drawableH_);
}

} // namespace nh
