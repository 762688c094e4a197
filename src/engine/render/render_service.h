#pragma once
// The rendering engine service: at the end of each frame it works out what the cameras see and
// draws it with GL into the window. Headless it does no drawing work in the frame: what would be
// drawn is worked out only when asked (lastFrame(), a dump) or for a screenshot, which draws
// into an offscreen GL context made for it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/service.h"
#include "engine/render/frame_plan.h"

namespace nh {

class GlRenderer;
class Window;

class RenderService : public EngineService {
public:
    // With a window, draws into its context (nothing while it is minimised); without one and not
    // headless, into the context current at construction.
    explicit RenderService(bool headless, Window* window = nullptr);
    ~RenderService() override;
    const char* name() const override { return "render"; }
    void frameEnd(Runtime& rt) override;
    void sceneUnloaded(Runtime&) override;
    ValueRecord dumpState(const Runtime&) const override;

    // Draws the current state of the running scene and writes it to a PNG file. False, with the
    // reason in the log and in error(), when there is no GL or the file cannot be written.
    bool screenshot(const std::string& png);
    const std::string& error() const { return error_; }
    bool drawsWithGl() const { return renderer_ != nullptr && !headless_; }

    // Frames per second, frame time, draw calls and ray casts in the bottom-right corner (F3).
    void setOverlay(bool on) { overlay_ = on; }
    bool overlay() const { return overlay_; }
    void toggleOverlay() { overlay_ = !overlay_; }
    // More debug drawing on the overlay, from outside the renderer (the game's enemies): each is
    // called every frame the overlay shows, for every render service.
    using OverlayProvider = std::function<void(const Runtime&, std::vector<UiDrawItem>&)>;
    static void addOverlayProvider(OverlayProvider provider);
    // How many ray casts the last frame made; physics knows.
    void setRayCountProvider(std::function<int()> provider) { rayCount_ = std::move(provider); }

    // The stored setting for weak devices: the scene drawn at this fraction of the screen's size
    // and stretched over it, the interface still sharp. Read every frame; 1 when not stored.
    static constexpr const char* RENDER_SCALE_KEY = "RenderScale";
    // The scale the last drawn frame used (1 headless or without GL).
    float renderScale() const;

    // What the last frame drew; headless, what the scene as it is now would draw.
    const FrameStats& lastFrame() const;
    // How many frame plans have been built: headless frames add none.
    int plansBuilt() const { return plansBuilt_; }
    const FramePlanner& planner() const { return planner_; }
    // The current runtime's service, or null.
    static RenderService* current();

private:
    bool ensureRenderer();
    FrameStats render(const Runtime& rt) const;
    std::vector<UiDrawItem> overlayItems() const;
    static std::vector<OverlayProvider>& overlayProviders();

    bool headless_;
    Window* window_;
    std::unique_ptr<Window> offscreen_;
    std::unique_ptr<GlRenderer> renderer_;
    // Headless stats are planned on demand, from const readers.
    mutable FramePlanner planner_;
    mutable FrameStats last_;
    mutable int plansBuilt_ = 0;
    mutable bool lastIsCurrent_ = false;
    const Runtime* runtime_ = nullptr;
    std::string error_;
    bool triedGl_ = false;
    bool overlay_ = false;
    std::function<int()> rayCount_;
    std::chrono::steady_clock::time_point lastFrameEnd_{};
    double frameSeconds_ = 0; // smoothed
};

std::unique_ptr<RenderService> makeRenderService(bool headless, Window* window = nullptr);

} // namespace nh
