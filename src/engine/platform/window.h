#pragma once
// The desktop window and its OpenGL context (GL 3.3 core, or GLES 3.0 when that is all there is),
// or a hidden offscreen one for screenshots without a display. It keeps Screen at the drawable
// size, toggles fullscreen on F11 and paces frames to a cap.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace nh {

enum class GlFlavor { None, Desktop33, Es30 };

struct WindowOptions {
    int width = 1280, height = 720; // window size in screen units; high-DPI screens get more pixels
    bool fullscreen = false;
    // Hidden, on SDL's offscreen video driver when no other is chosen: for screenshots and tests.
    bool offscreen = false;
    bool vsync = true;
    int frameCap = 60; // frames per second at most; 0 leaves pacing to vsync
    std::string title = "nighthouse";
    // Which GL to ask for; None tries GL 3.3 core, then GLES 3.0.
    GlFlavor flavor = GlFlavor::None;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with error() saying why (no video driver, no GL context of either kind).
    bool open(const WindowOptions& options);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    // Reads every pending event: handles close, resize, minimise and F11 itself and hands each
    // event (an SDL_Event) to `onEvent`. False once the window was asked to close.
    bool pumpEvents(const std::function<void(const void* sdlEvent)>& onEvent = {});
    // F3 was pressed during the last pumpEvents.
    bool overlayToggled() const { return overlayToggled_; }
    // F5 was pressed during the last pumpEvents: the scene should be reloaded from its files.
    bool reloadRequested() const { return reloadRequested_; }
    bool closeRequested() const { return closeRequested_; }
    // Nothing should be drawn while the window is minimised.
    bool minimized() const { return minimized_; }

    // Presents the frame, then waits out the rest of the frame cap.
    void swap();
    void setFrameCap(int framesPerSecond) { options_.frameCap = framesPerSecond; }
    int frameCap() const { return options_.frameCap; }
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }

    // Reads the drawable size from the window itself and sets Screen to it. A frame calls this
    // before it draws: without a window manager a fullscreen switch may resize the window
    // without a resize event ever arriving.
    void refreshDrawableSize();
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Drawable pixels per window unit (2 on a typical high-DPI screen), for mouse positions.
    float pixelScale() const;

    GlFlavor glFlavor() const { return flavor_; }
    // Looks up a GL entry point of the current context.
    static void* glProcAddress(const char* name);
    void makeCurrent();
    SDL_Window* sdlWindow() const { return window_; }

private:
    bool createContext(bool es);

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlFlavor flavor_ = GlFlavor::None;
    std::string error_;
    int drawableW_ = 0, drawableH_ = 0;
    bool fullscreen_ = false;
    bool minimized_ = false;
    bool closeRequested_ = false;
    bool overlayToggled_ = false;
    bool reloadRequested_ = false;
    bool ownsVideo_ = false;
    uint64_t lastSwapTicks_ = 0;
};

} // namespace nh
