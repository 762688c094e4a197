/*
 * Turns the live scene into a FramePlan, the list of draws a renderer then carries out.
 * FramePlanner::build gathers lights, static batches, occluders, texts and world canvases first,
 * because planCamera then reads them for each camera to cull, queue, light and sort its draws. The
 * interface and the frame's counts come last. Draws refer to lights and canvases by index into the
 * same plan and to texts, particles and materials by raw pointer, so a plan is good only until the
 * next build and while those objects live.
 */
#include "engine/render/frame_plan.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/world_text.h"

namespace nh {

namespace {

// Only the addresses of these two are used, as texture keys that no real texture can share.
const char whiteKey = 0, fontKey = 0;

// The sky lit by lightning, and the colours on the way to it.
const Color FlashSky{0.62f, 0.66f, 0.78f, 1};
// Moves a towards b by t, from a at 0 to b at 1, and keeps a's alpha. A red of 0.1 mixed with
// FlashSky at 0.7 gives 0.1 + 0.52 * 0.7 = 0.464.
Color mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// A box that surely holds a world text: its glyphs stay within a line height per character.
Bounds textBounds(const WorldText& t, const Mat4& world) {
    // For "ab\ncde" this ends with two lines and a longest run of three. Bytes are counted, so a
    // character of several bytes only widens the box.
    size_t longest = 0, lines = 1, run = 0;
    for (char c : t.text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else
            longest = std::max(longest, ++run);
    }
    // The floor keeps the box from collapsing to a point when the line height is zero.
    const float line = std::max(t.lineHeight(), 1e-3f);
    // The full length is taken to every side of the origin, so the box holds the text whichever
    // way it is aligned. Three characters at a line height of 0.5 reach 0.5 * 3 * 1.2 = 1.8.
    const float reach = line * float(std::max(longest, lines)) * 1.2f;
    Bounds local;
    local.add(Vec3(-reach, -reach, -line));
    local.add(Vec3(reach, reach, line));
    return local.transformed(world);
}

} // namespace

// Text must be tested first, since std::get would throw on an item that holds no quad. The key is
// never null.
const void* uiTextureKey(const UiDrawItem& item) {
    if (std::holds_alternative<UiText>(item.item)) return &fontKey;
    const UiQuad& q = std::get<UiQuad>(item.item);
    if (q.sprite && q.sprite->texture) return q.sprite->texture.get();
    return &whiteKey;
}

bool uiIsText(const UiDrawItem& item) {
    return std::holds_alternative<UiText>(item.item);
}

// A quad needs some alpha, a positive area and a fill above zero. A text needs some alpha, a
// positive size and at least one character other than a space or a newline.
bool uiVisible(const UiDrawItem& item) {
    if (auto* q = std::get_if<UiQuad>(&item.item))
        return q->color.a > 0 && q->max.x > q->min.x && q->max.y > q->min.y && q->fillAmount > 0;
    const UiText& t = std::get<UiText>(item.item);
    return t.color.a > 0 && t.fontSize > 0 &&
           std::any_of(t.text.begin(), t.text.end(), [](char c) { return c != ' ' && c != '\n'; });
}

// Invisible items are skipped before the keys are compared, so they do not split a run: textures
// A, hidden B, A cost one draw, while A, B, A with all three visible cost three.
int countUiDraws(const std::vector<UiDrawItem>& items) {
    int draws = 0;
    const void* last = nullptr;
    for (const UiDrawItem& item : items) {
        if (!uiVisible(item)) continue;
        const void* key = uiTextureKey(item);
        if (key != last) ++draws;
        last = key;
    }
    return draws;
}

// Refills the one plan the planner owns and returns a reference to it, so the next call overwrites
// what the caller holds.
const FramePlan& FramePlanner::build(const Runtime& rt, int width, int height,
                                     const std::vector<UiDrawItem>& extraUi) {
    plan_.width = width;
    plan_.height = height;
    plan_.lighting = RenderSettings::current();
    // Fog takes at most 70% of the flash colour, while planCamera mixes the background by the full
    // flash. Only the plan's copy of the settings is changed.
    if (plan_.lighting.flash > 0)
        plan_.lighting.fogColor = mix(plan_.lighting.fogColor, FlashSky, plan_.lighting.flash * 0.7f);
    plan_.lights.clear();
    plan_.passes.clear();
    plan_.stats = {};

    // The position of a light in this list is its index in DrawItem::lights, so the list has to be
    // complete before any camera is planned.
    for (const Light* l : RenderScene::lights().items()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        PlannedLight p;
        p.type = l->type;
        p.position = l->transform().position();
        p.direction = l->transform().forward();
        p.color = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        // The renderer divides by the squared range, so it must not be zero.
        p.range = std::max(l->range, 1e-3f);
        // The spot angle is the whole cone, hence the half: 60 degrees gives cos 30, about 0.866.
        // The clamp keeps the half angle under 90 degrees and the cosine positive.
        p.cosHalfAngle = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
        plan_.lights.push_back(p);
    }

    const std::vector<MeshRenderer*>& renderers = RenderScene::renderers().items();
    // The batcher goes first, since its generation tells whether the occluders below are still
    // current.
    batcher_.update(renderers);
    if (batcher_.generation() != occluderGeneration_) {
        // Entries of dead meshes are swept only here, when the static batches change, rather than
        // on every frame.
        for (auto it = meshes_.begin(); it != meshes_.end();)
            it = it->second.mesh.expired() ? meshes_.erase(it) : std::next(it);
        collectOccluders(renderers);
    }
    std::vector<WorldText*> texts;
    for (WorldText* t : rt.findObjectsOfType<WorldText>())
        if (!t->text.empty() && t->color.a > 0) texts.push_back(t);

    // Has to run before the cameras, whose canvas draws store indices into plan_.canvases.
    collectWorldCanvases(rt);

    for (const Camera* c : Camera::allCameras()) planCamera(*c, renderers, texts);

    plan_.ui = collectScreenUi(rt);
    plan_.ui.insert(plan_.ui.end(), extraUi.begin(), extraUi.end());

    FrameStats& s = plan_.stats;
    // A camera with an empty viewport adds no pass and so is not counted.
    s.cameras = int(plan_.passes.size());
    s.lights = int(plan_.lights.size());
    s.staticBatches = int(batcher_.batchList().size());
    s.uiDraws = countUiDraws(plan_.ui);
    s.drawCalls = s.uiDraws;
    for (const CameraPass& p : plan_.passes)
        for (const auto* queue : {&p.opaque, &p.transparent}) {
            for (const DrawItem& d : *queue) {
                // A world canvas costs one draw per texture run but still counts as one object, as
                // its members stay at 1.
                s.drawCalls += d.canvas >= 0 ? plan_.canvases[size_t(d.canvas)].draws : 1;
                s.objects += d.members;
            }
        }
    return plan_;
}

void FramePlanner::collectWorldCanvases(const Runtime& rt) {
    plan_.canvases.clear();
    for (const Canvas* canvas : worldCanvases(rt)) {
        WorldCanvasDraw c;
        c.items = collectWorldCanvas(*canvas);
        c.draws = countUiDraws(c.items);
        // Canvases with nothing to show are dropped here, so an index into plan_.canvases is not
        // an index into worldCanvases.
        if (c.draws == 0) continue;
        c.model = canvas->transform().localToWorld();
        c.layer = canvas->gameObject()->layer;
        Bounds local;
        // Items lie flat at z = 0 in the canvas's own units; the box around their corners is then
        // carried into world space.
        for (const UiDrawItem& item : c.items) {
            const auto [min, max] =
                std::visit([](auto& i) { return std::pair<Vec2, Vec2>(i.min, i.max); }, item.item);
            local.add(Vec3(min, 0));
            local.add(Vec3(max, 0));
        }
        c.bounds = local.transformed(c.model);
        plan_.canvases.push_back(std::move(c));
    }
}

// Caches what is costly to derive from a mesh, keyed by its address. The entry is rebuilt when the
// mesh there is another one, or when its vertex count or version has changed.
FramePlanner::MeshInfo& FramePlanner::meshInfo(const std::shared_ptr<Mesh>& mesh) {
    MeshInfo& info = meshes_[mesh.get()];
    // An entry whose mesh died belongs to an older mesh at the same address.
    if (info.mesh.lock() != mesh || info.vertices != mesh->vertices.size() || info.version != mesh->version) {
        // Starting afresh also drops outerEdges, so edges of an older version are never reused.
        info = MeshInfo{};
        info.mesh = mesh;
        info.vertices = mesh->vertices.size();
        info.version = mesh->version;
        info.bounds = meshBounds(*mesh);
    }
    return info;
}

// Stores matrices and world boxes, which are then reused until the batcher's generation changes.
void FramePlanner::collectOccluders(const std::vector<MeshRenderer*>& renderers) {
    occluderGeneration_ = batcher_.generation();
    occluders_.clear();
    for (const MeshRenderer* r : renderers) {
        // Occluders are added again for every camera, so only simple meshes qualify.
        if (!r->isStatic || !r->mesh || r->mesh->triangleCount() > 64) continue;
        // One slot that does not batch, or having no materials at all, rules the renderer out.
        bool solid = !r->materials.empty();
        for (size_t slot = 0; slot < r->materials.size(); ++slot)
            solid = solid && StaticBatcher::batches(*r, slot);
        if (!solid) continue;
        const Mat4 world = r->transform().localToWorld();
        MeshInfo& info = meshInfo(r->mesh);
        const Bounds b = info.bounds.transformed(world);
        // Walls, floors and big furniture: two sides of a metre or more.
        Vec3 e = b.max - b.min;
        // Sorted ascending, so e[2] is the longest side. A wall of 0.2 x 3 x 4 passes, while a
        // post of 0.5 x 0.5 x 3 fails on e[1].
        std::sort(&e[0], &e[0] + 3);
        if (e[2] < 1.5f || e[1] < 1.0f) continue;
        // Worked out once per mesh, for the first occluder that needs it, and shared by the
        // others.
        if (!info.outerEdges)
            info.outerEdges = std::make_shared<const std::vector<uint8_t>>(outerEdges(*r->mesh));
        occluders_.push_back({r->mesh, world, b, r->gameObject()->layer, info.outerEdges});
    }
}

void FramePlanner::planCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                              const std::vector<WorldText*>& texts) {
    CameraPass pass;
    pass.viewport = camera.pixelRect(plan_.width, plan_.height);
    // Leaving here also avoids dividing by a zero height below.
    if (pass.viewport.width <= 0 || pass.viewport.height <= 0) return;
    pass.clear = camera.clearFlags;
    pass.background = camera.backgroundColor;
    if (plan_.lighting.flash > 0) pass.background = mix(pass.background, FlashSky, plan_.lighting.flash);
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix(float(pass.viewport.width) / float(pass.viewport.height));
    pass.position = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    pass.forward = forward;
    const Frustum frustum(pass.projection * pass.view);
    // Depth along the view direction, negative behind the camera, unlike distanceTo, which
    // measures to the nearest point of a box.
    auto depthOf = [&](const Bounds& b) { return glm::dot(b.center() - pass.position, forward); };
    occlusion_.begin(pass.projection * pass.view, pass.viewport.width, pass.viewport.height);
    // Zero is the mark of an entry that was never counted, so when the counter wraps the old marks
    // are thrown away and counting restarts at 1.
    if (++passStamp_ == 0) {
        cutSeen_.clear();
        passStamp_ = 1;
    }
    cutSeen_.resize(size_t(batcher_.cutRenderers()), 0);
    // All occluders must be in the buffer before the first call of seen. One on a layer this
    // camera does not draw must hide nothing.
    for (const Occluder& o : occluders_)
        if (camera.drawsLayer(o.layer) && frustum.intersects(o.bounds))
            occlusion_.addOccluder(*o.mesh, o.world, o.outerEdges.get());
    int& occluded = plan_.stats.occluded;
    // Counts as occluded only what lies inside the frustum, once for each camera that misses it.
    auto seen = [&](const Bounds& b) {
        if (!frustum.intersects(b)) return false;
        if (occlusion_.visible(b)) return true;
        ++occluded;
        return false;
    };

    for (const StaticBatch* b : batcher_.batchList()) {
        // A batch that faces away from the camera everywhere shows only backs, which are culled.
        if (!camera.drawsLayer(b->layer) || !mayFace(b->bounds, b->normals, pass.position, false) ||
            !seen(b->bounds))
            continue;
        DrawItem d;
        d.mesh = b->mesh;
        d.material = b->material.get();
        d.bounds = b->bounds;
        d.depth = b->bounds.distanceTo(pass.position);
        // A big renderer cut into several batches counts once, with the first of them drawn.
        d.members = b->members;
        // With passStamp_ at 7, the first batch holding id 3 finds an older mark, writes 7 and
        // counts it; a later batch finds 7 and does not.
        for (int id : b->cutMembers)
            if (cutSeen_[size_t(id)] != passStamp_) {
                cutSeen_[size_t(id)] = passStamp_;
                ++d.members;
            }
        d.normals = b->normals;
        pass.opaque.push_back(d);
    }

    for (const MeshRenderer* r : renderers) {
        if (!r->mesh || r->mesh->indices.empty() || !camera.drawsLayer(r->gameObject()->layer)) continue;
        // A mesh without materials still gets one slot, drawn with the default material.
        const size_t slots = std::max<size_t>(1, r->materials.size());
        bool any = false;
        // If every slot is batched, the loop over batches has already dealt with this renderer.
        for (size_t slot = 0; slot < slots && !any; ++slot) any = !StaticBatcher::batches(*r, slot);
        if (!any) continue;
        const Mat4 world = r->transform().localToWorld();
        const Bounds bounds = meshInfo(r->mesh).bounds.transformed(world);
        if (!seen(bounds)) continue;
        for (size_t slot = 0; slot < slots; ++slot) {
            if (StaticBatcher::batches(*r, slot)) continue;
            const Material* m = slot < r->materials.size() && r->materials[slot] ? r->materials[slot].get()
                                                                                 : defaultMaterial().get();
            DrawItem d;
            d.mesh = r->mesh;
            d.material = m;
            d.model = world;
            d.bounds = bounds;
            const bool opaque = m->blend == Material::Blend::Opaque;
            d.depth = opaque ? bounds.distanceTo(pass.position) : depthOf(bounds);
            // A scale such as (-1, 1, 1) has a negative determinant and turns the triangles'
            // winding round, which the renderer must make up for.
            d.mirrored = glm::determinant(glm::mat3(world)) < 0;
            (opaque ? pass.opaque : pass.transparent).push_back(d);
        }
    }

    for (const WorldText* t : texts) {
        if (!camera.drawsLayer(t->gameObject()->layer)) continue;
        const Mat4 world = t->transform().localToWorld();
        const Bounds bounds = textBounds(*t, world);
        if (!seen(bounds)) continue;
        DrawItem d;
        d.text = t;
        d.model = world;
        d.bounds = bounds;
        d.depth = glm::dot(Vec3(world[3]) - pass.position, forward);
        pass.transparent.push_back(d);
    }

    for (const ParticleSystem* ps : RenderScene::particles().items()) {
        if (ps->particleCount() == 0 || !camera.drawsLayer(ps->gameObject()->layer) || !seen(ps->bounds()))
            continue;
        DrawItem d;
        // The model matrix stays the identity, because particles are drawn with the camera's
        // matrices alone.
        d.particles = ps;
        d.bounds = ps->bounds();
        d.depth = depthOf(d.bounds);
        pass.transparent.push_back(d);
    }

    for (size_t i = 0; i < plan_.canvases.size(); ++i) {
        const WorldCanvasDraw& c = plan_.canvases[i];
        if (!camera.drawsLayer(c.layer) || !seen(c.bounds)) continue;
        DrawItem d;
        d.canvas = int(i);
        d.model = c.model;
        d.bounds = c.bounds;
        d.depth = depthOf(c.bounds);
        pass.transparent.push_back(d);
    }

    // Runs before the sort, which moves whole items and so keeps the lamps with their draw.
    for (auto* queue : {&pass.opaque, &pass.transparent})
        for (DrawItem& d : *queue) pickLights(d, pass);
    // Opaque things nearest first (by their nearest point, so the room around the camera
    // comes first), sparing the pixels behind them; blended things by their middle from the
    // back, so each one covers what lies behind it.
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    // The stable sort keeps draws of equal depth in the order they were queued.
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    plan_.passes.push_back(std::move(pass));
}

// Leaves the count at zero for texts, canvases, particles and unlit materials.
void FramePlanner::pickLights(DrawItem& item, const CameraPass& pass) const {
    item.lightCount = 0;
    if (item.text || item.canvas >= 0 || item.particles || (item.material && !item.material->lit)) return;
    // Wholly past the end of the fog it shows only the fog's colour: lamps would be wasted on it.
    if (plan_.lighting.fog && !item.bounds.empty()) {
        // The half size projected on the view direction gives how far the box reaches towards the
        // camera. A box centred 30 ahead with a reach of 1 is nearest at 29, so it gets no lamps
        // if the fog ends at 25.
        const Vec3 half = (item.bounds.max - item.bounds.min) * 0.5f;
        const float nearest = glm::dot(pass.forward, item.bounds.center() - pass.position) -
                              glm::dot(glm::abs(pass.forward), half);
        if (nearest >= plan_.lighting.fogEndDistance) return;
    }
    // The qualifier is needed, as this method's name hides the free function.
    item.lightCount = nh::pickLights(plan_.lights, item.bounds, item.normals, item.lights);
}

} // namespace nh
