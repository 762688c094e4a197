#pragma once
// What one frame draws, worked out without touching GL: the cameras in order with their
// viewports and clears, each camera's visible draws (opaque front to back, then transparent back
// to front) with the lamps that visibly reach each, and the interface on top. The GL renderer carries
// the plan out; the headless backend only counts it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/material.h"
#include "core/mesh.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/light_lists.h"
#include "engine/render/occlusion.h"
#include "engine/render/render_settings.h"
#include "engine/render/static_batches.h"
#include "engine/ui/ui_draw_list.h"

namespace nh {

class Runtime;
class WorldText;
class ParticleSystem;

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;
    const WorldText* text = nullptr;           // a world-space text instead of a mesh
    int canvas = -1;                           // or a world-space canvas: its index in FramePlan::canvases
    const ParticleSystem* particles = nullptr; // or an emitter's particles
    Mat4 model{1};
    Bounds bounds;   // world space
    Bounds normals;  // the ways its surface faces, when known (a static batch); empty: any way
    float depth = 0; // for sorting: opaque, the nearest point's distance; blended, the middle's depth
    bool mirrored = false;
    int members = 1; // renderers merged into this draw
    int lightCount = 0;
    int lights[MaxLightsPerDraw] = {};
};

struct CameraPass {
    PixelRect viewport;
    Camera::ClearFlags clear = Camera::ClearFlags::SolidColor;
    Color background{0, 0, 0, 1};
    Mat4 view{1}, projection{1};
    Vec3 position{0}, forward{0, 0, 1};
    std::vector<DrawItem> opaque, transparent;
};

// Counts of one frame, the same for the GL renderer and the headless backend.
struct FrameStats {
    int drawCalls = 0;
    int objects = 0; // renderers and texts drawn, each once per camera that sees it
    int cameras = 0;
    int lights = 0;
    int staticBatches = 0;
    int uiDraws = 0;
    int occluded = 0; // draws left out because walls hide them
};

// A world-space canvas of this frame: its items in its own units, placed by `model`; drawn in
// the blended queue of each camera that sees it, one draw per run of items sharing a texture.
struct WorldCanvasDraw {
    Mat4 model{1};
    Bounds bounds; // world space
    int layer = 0;
    std::vector<UiDrawItem> items;
    int draws = 0;
};

struct FramePlan {
    int width = 0, height = 0;
    std::vector<WorldCanvasDraw> canvases;
    SceneLighting lighting;
    std::vector<PlannedLight> lights;
    std::vector<CameraPass> passes;
    std::vector<UiDrawItem> ui;
    FrameStats stats;
};

// How many draws the interface list costs: one per run of items sharing a texture.
int countUiDraws(const std::vector<UiDrawItem>& items);
// What an interface item draws with: its sprite's texture, or stand-ins for plain colour and
// the font. Items with the same key in a row share a draw.
const void* uiTextureKey(const UiDrawItem& item);
bool uiIsText(const UiDrawItem& item);
// Whether an item draws anything at all.
bool uiVisible(const UiDrawItem& item);

class FramePlanner {
public:
    // The plan of the current state of `rt` on a screen of the given size. `extraUi` goes on
    // top of the scene's interface (the overlay).
    const FramePlan& build(const Runtime& rt, int width, int height,
                           const std::vector<UiDrawItem>& extraUi = {});
    const FramePlan& plan() const { return plan_; }
    const StaticBatcher& batcher() const { return batcher_; }

private:
    // A big static surface that hides what lies behind it.
    struct Occluder {
        std::shared_ptr<const Mesh> mesh;
        Mat4 world;
        Bounds bounds;
        int layer;
        std::shared_ptr<const std::vector<uint8_t>> outerEdges;
    };
    // What the planner keeps of each mesh it has seen.
    struct MeshInfo {
        std::weak_ptr<const Mesh> mesh;
        size_t vertices = 0;
        unsigned version = 0;
        Bounds bounds;
        std::shared_ptr<const std::vector<uint8_t>> outerEdges;
    };
    MeshInfo& meshInfo(const std::shared_ptr<Mesh>& mesh);
    void collectOccluders(const std::vector<MeshRenderer*>& renderers);
    void planCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                    const std::vector<WorldText*>& texts);
    void collectWorldCanvases(const Runtime& rt);
    void pickLights(DrawItem& item, const CameraPass& pass) const;

    FramePlan plan_;
    StaticBatcher batcher_;
    std::unordered_map<const Mesh*, MeshInfo> meshes_;
    std::vector<Occluder> occluders_;
    unsigned occluderGeneration_ = ~0u;
    OcclusionBuffer occlusion_;
    std::vector<unsigned> cutSeen_; // per cut renderer, the last pass that counted it
    unsigned passStamp_ = 0;
};

} // namespace nh
