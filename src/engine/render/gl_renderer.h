#pragma once
// Carries a frame plan out with OpenGL on the context current on this thread: the cameras'
// clears and draws, world texts, then the interface over the whole screen. No GL type shows
// here, so the rest of the engine can hold one without GL headers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/frame_plan.h"

namespace nh {

class GlRenderer {
public:
    using GlLoader = void* (*)(const char*);

    // Null, with `error` saying why, when the context lacks an entry point or a shader fails.
    // Whether the context is GL or GLES is read from the context itself.
    static std::unique_ptr<GlRenderer> create(GlLoader loader, std::string* error = nullptr);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the current framebuffer, the plan's size; returns what it drew.
    FrameStats draw(const FramePlan& plan);
    // The cameras' share of the frame is drawn at this fraction of the plan's size and stretched
    // over the screen; the interface always gets every pixel. Clamped to [MinRenderScale, 1]; a
    // value that is not a number means 1.
    static constexpr float MinRenderScale = 0.25f;
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // Waits until the GPU has carried out everything asked of it (for timing).
    void finish() const;
    // The framebuffer of the last draw, rows from the top, 4 bytes a pixel, alpha opaque.
    std::vector<uint8_t> readPixels() const;
    // Writes readPixels() to a PNG file; false if it cannot be written.
    bool screenshot(const std::string& path) const;
    int width() const { return width_; }
    int height() const { return height_; }
    // How many times a mesh has been uploaded: once each, and again after each change.
    int meshUploads() const;
    // The GL version and renderer strings, for the log.
    std::string description() const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0;
    float renderScale_ = 1;
};

} // namespace nh
