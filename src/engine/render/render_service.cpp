/*
 * Plans a frame from the running scene and, where there is a GL renderer, draws it. With a window,
 * frameEnd() times the frame, makes up for a missing renderer once, and calls render(), which
 * gathers overlay items, builds the plan and draws it. Headless, frameEnd() draws nothing and
 * marks the stored stats stale, so that lastFrame() plans again on the first demand. screenshot()
 * takes the same path through render() once ensureRenderer() has succeeded. The overlay, the dump
 * and lastFrame() share the stats in last_.
 */
#include "engine/render/render_service.h"

#include <cstdio>

#include "core/log.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "core/settings.h"
#include "engine/platform/window.h"
#include "engine/render/gl_renderer.h"

namespace nh {

// A failure here is not final: triedGl_ stays false, so frameEnd() tries once more and logs the
// reason if that fails too.
RenderService::RenderService(bool headless, Window* window) : headless_(headless), window_(window) {
    if (!headless_) ensureRenderer();
}

RenderService::~RenderService() {
    // The renderer's GL objects belong to the context, which must still be current.
    if (offscreen_)
        offscreen_->makeCurrent();
    else if (window_ && window_->isOpen())
        window_->makeCurrent();
    // Reset by hand while the context chosen above is current, rather than left to the members'
    // destruction.
    renderer_.reset();
}

RenderService* RenderService::current() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->service<RenderService>() : nullptr;
}

// Returns false with the reason in error_. A renderer drawing into the window is kept for good,
// while an offscreen one lasts only as long as the screen size it was made for.
bool RenderService::ensureRenderer() {
    if (renderer_) {
        if (!offscreen_) return true;
        // An offscreen context follows the screen size, remade when it changes.
        if (offscreen_->drawableWidth() == Screen::width() &&
            offscreen_->drawableHeight() == Screen::height()) {
            offscreen_->makeCurrent();
            return true;
        }
        // The order matters: the old context is made current, the renderer frees its objects in
        // it, and only then does the context go.
        offscreen_->makeCurrent();
        renderer_.reset();
        offscreen_.reset();
    }
    if (headless_) {
        offscreen_ = std::make_unique<Window>();
        WindowOptions o;
        o.offscreen = true;
        o.width = Screen::width();
        o.height = Screen::height();
        o.vsync = false;
        o.frameCap = 0;
        const int w = Screen::width(), h = Screen::height();
        if (!offscreen_->open(o)) {
            error_ = "no OpenGL context for rendering: " + offscreen_->error();
            offscreen_.reset();
            return false;
        }
        // The runner's screen size stays what it was, whatever the driver made of the window.
        Screen::setSize(w, h);
    } else if (window_) {
        window_->makeCurrent();
    }
    std::string why;
    renderer_ = GlRenderer::create(&Window::glProcAddress, &why);
    if (!renderer_) {
        error_ = "cannot render with this OpenGL context: " + why;
        // Dropping the context as well lets the next call start again from opening one.
        offscreen_.reset();
        return false;
    }
    log::info("render: " + renderer_->description());
    return true;
}

FrameStats RenderService::render(const Runtime& rt) const {
    std::vector<UiDrawItem> extra;
    if (overlay_) {
        extra = overlayItems();
        for (auto& provider : overlayProviders()) provider(rt, extra);
    }
    ++plansBuilt_;
    const FramePlan& plan = planner_.build(rt, Screen::width(), Screen::height(), extra);
    // screenshot() clears headless_ around its call, which is how a headless service gets past
    // this line to draw.
    if (!renderer_ || headless_) return plan.stats;
    renderer_->setRenderScale(Settings::current().getFloat(RENDER_SCALE_KEY, 1.0f));
    return renderer_->draw(plan);
}

void RenderService::frameEnd(Runtime& rt) {
    const auto now = std::chrono::steady_clock::now();
    // A zero time point means no frame has ended yet, so there is no interval to measure.
    if (lastFrameEnd_.time_since_epoch().count() != 0) {
        const double dt = std::chrono::duration<double>(now - lastFrameEnd_).count();
        // The first interval is taken whole, later ones weigh a tenth: at a smoothed 16 ms, a 26
        // ms frame gives 14.4 + 2.6 = 17 ms.
        frameSeconds_ = frameSeconds_ <= 0 ? dt : frameSeconds_ * 0.9 + dt * 0.1;
    }
    lastFrameEnd_ = now;
    runtime_ = &rt;
    if (headless_) {
        // Nothing is drawn: planning waits until someone asks what would be.
        lastIsCurrent_ = false;
        return;
    }
    // Frame timing above goes on while minimised, but last_ keeps the stats of the last frame
    // drawn.
    if (window_ && window_->minimized()) return;
    // The frame is drawn at the size the window has now, whatever events did or did not say.
    if (window_) window_->refreshDrawableSize();
    if (!headless_ && !renderer_ && !triedGl_) {
        triedGl_ = true;
        if (!ensureRenderer()) log::error("render: " + error_);
    }
    last_ = render(rt);
    lastIsCurrent_ = true;
}

float RenderService::renderScale() const {
    return renderer_ ? renderer_->renderScale() : 1.0f;
}

const FrameStats& RenderService::lastFrame() const {
    // Plans at most once per headless frame, since frameEnd() clears the flag. Before the first
    // frameEnd() there is no runtime_, and last_ is returned as it stands.
    if (headless_ && !lastIsCurrent_ && runtime_) {
        last_ = render(*runtime_);
        lastIsCurrent_ = true;
    }
    return last_;
}

void RenderService::sceneUnloaded(Runtime&) {
    // setAmbient() may have changed the shared defaults, which would otherwise carry over into the
    // next scene.
    RenderSettings::resetDefaults();
}

ValueRecord RenderService::dumpState(const Runtime&) const {
    const FrameStats& last = lastFrame();
    return {{"drawCalls", Value(int64_t(last.drawCalls))},
            {"objects", Value(int64_t(last.objects))},
            {"cameras", Value(int64_t(last.cameras))}};
}

bool RenderService::screenshot(const std::string& png) {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) {
        error_ = "no running scene to take a screenshot of";
        log::error("screenshot: " + error_);
        return false;
    }
    bool wasHeadless = headless_;
    // A headless service draws just this once, into a context of its own.
    if (!ensureRenderer()) {
        log::error("screenshot: " + error_);
        return false;
    }
    // Cleared only after ensureRenderer(), which reads headless_ to decide whether to open an
    // offscreen context.
    headless_ = false;
    last_ = render(*rt);
    lastIsCurrent_ = true;
    headless_ = wasHeadless;
    if (!renderer_->screenshot(png)) {
        error_ = "cannot write " + png;
        log::error("screenshot: " + error_);
        return false;
    }
    log::info("screenshot " + png);
    return true;
}

std::vector<RenderService::OverlayProvider>& RenderService::overlayProviders() {
    // Built on first use, so a provider can be added before any service exists, even during static
    // initialisation.
    static std::vector<OverlayProvider> providers;
    return providers;
}

void RenderService::addOverlayProvider(OverlayProvider provider) {
    overlayProviders().push_back(std::move(provider));
}

std::vector<UiDrawItem> RenderService::overlayItems() const {
    // Never smaller than at 720 lines: a height of 1080 gives scale 1.5, text size 24 and a box
    // 360 wide.
    const float scale = std::max(1.0f, float(Screen::height()) / 720.0f);
    const float size = 16 * scale;
    char line[160];
    const double fps = frameSeconds_ > 0 ? 1.0 / frameSeconds_ : 0.0;
    // These are the counts of the frame before, as the overlay is put together before its own
    // frame is planned.
    std::snprintf(line, sizeof line, "%.1f fps  %.2f ms\n%d draw calls  %d objects\n%d ray casts", fps,
                  frameSeconds_ * 1000.0, last_.drawCalls, last_.objects, rayCount_ ? rayCount_() : 0);
    // In the bottom-right corner: the objectives take the top left, the joystick the bottom left.
    const float right = float(Screen::width()) - 8 * scale, bottom = 8 * scale;
    UiQuad back;
    back.min = Vec2(right - size * 15, bottom);
    back.max = Vec2(right, bottom + size * 3.9f);
    back.color = Color{0, 0, 0, 0.6f};
    UiText text;
    text.min = back.min + Vec2(size * 0.4f);
    text.max = back.max - Vec2(size * 0.4f);
    text.text = line;
    text.fontSize = size;
    text.color = Color{1, 1, 0.6f, 1};
    text.alignment = 0;
    return {UiDrawItem{back}, UiDrawItem{text}};
}

std::unique_ptr<RenderService> makeRenderService(bool headless, Window* window) {
    return std::make_unique<RenderService>(headless, window);
}

} // namespace nh
