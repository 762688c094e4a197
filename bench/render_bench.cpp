// Cost of drawing one frame of a furnished house at 1280x720 offscreen: 20 rooms, over 2,000
// objects (mostly static furniture), 20 point lights and an interface canvas. Mesa's llvmpipe
// is pinned to two threads, as in CI. Set NH_RENDER_BENCH_SHOT to a path to keep a picture of
// the frame. Both render benchmarks report the frame's split (fixed cost, opaque, blended,
// interface) as counters in milliseconds, from the same frame drawn with parts of it left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/game_app.h"
#include "content/scene_files.h"
#include "core/log.h"

#include "core/asset.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using namespace nh;

// Two kinds of scene are drawn offscreen through the same path: a FramePlanner turns a runtime's
// objects into a plan, and the GL renderer draws the plan and waits for it to finish. One scene is
// a house built here from primitive meshes, the other is the real game scene seen from fixed
// places. Before the timed loop each render benchmark draws the frame once and then measures its
// split, so those extra draws stay out of the reported time. A third benchmark builds the house's
// plans without any GL.
constexpr int Width = 1280, Height = 720;
constexpr int RoomsX = 5, RoomsZ = 4;
// A room is 5 units square and 3 high, so the 5 by 4 grid spans x from 0 to 25 and z from 0 to 20.
constexpr float Room = 5, Storey = 3;

struct House {
    Runtime rt;
    // Counts what put() places and nothing else: lamps, widgets, the camera and the settings
    // object are left out. It ends at 2,011, made of 95 parts in each of the 20 rooms and 111 wall
    // pieces.
    int objects = 0;
    int lights = 0;

    std::shared_ptr<Material> material(const char* name) {
        return AssetRegistry::instance().find<Material>(name);
    }
    std::shared_ptr<Mesh> mesh(const char* name) { return AssetRegistry::instance().find<Mesh>(name); }

    // Places one mesh by its centre, with the scale serving as its size. The mesh and material are
    // looked up by name, so registerRenderAssets() must have run first.
    MeshRenderer* put(const char* meshName, const char* materialName, Vec3 position, Vec3 scale,
                      bool isStatic, Vec3 euler = Vec3(0)) {
        GameObject* o = rt.createObject("Part");
        o->transform().setPosition(position);
        o->transform().setEulerAngles(euler);
        o->transform().setLocalScale(scale);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = mesh(meshName);
        r->materials.push_back(material(materialName));
        r->isStatic = isStatic;
        ++objects;
        return r;
    }

    // Walls along one side of a room, with a doorway in the middle.
    void wall(Vec3 from, Vec3 along, bool doorway) {
        // Swapping x and z gives the direction across the wall: (1, 0, 0) becomes (0, 0, 1). This
        // holds only while `along` is a unit vector on the x or z axis, as in each call from
        // room().
        const Vec3 normal(along.z, 0, along.x);
        const Vec3 size =
            glm::abs(along) * (doorway ? Room * 0.4f : Room) + glm::abs(normal) * 0.12f + Vec3(0, Storey, 0);
        if (!doorway) {
            put("Cube", "Wallpaper", from + along * (Room * 0.5f) + Vec3(0, Storey / 2, 0), size, true);
            return;
        }
        // With a doorway each side piece is 0.4 * 5 = 2 long. Centred at 1 and 4 along the wall,
        // they cover 0 to 2 and 3 to 5 and leave a gap one unit wide.
        put("Cube", "Wallpaper", from + along * (Room * 0.2f) + Vec3(0, Storey / 2, 0), size, true);
        put("Cube", "Wallpaper", from + along * (Room * 0.8f) + Vec3(0, Storey / 2, 0), size, true);
        // The piece over the doorway is 1 wide and 0.6 high. Centred at 2.7 it fills 2.4 to 3.0,
        // up to the ceiling.
        put("Cube", "Plaster", from + along * (Room * 0.5f) + Vec3(0, Storey - 0.3f, 0),
            glm::abs(along) * (Room * 0.2f) + glm::abs(normal) * 0.12f + Vec3(0, 0.6f, 0), true);
    }

    void room(int ix, int iz) {
        const Vec3 corner(float(ix) * Room, 0, float(iz) * Room);
        const Vec3 centre = corner + Vec3(Room / 2, 0, Room / 2);
        // True where the indices add up to 0 or 4, which makes five bathrooms: (0,0), (4,0),
        // (3,1), (2,2) and (1,3).
        const bool bathroom = (ix + iz) % 4 == 0;
        // The slab is 0.1 thick and centred at -0.05, so its top lies at y = 0, where the
        // furniture stands. The ceiling slab likewise has its underside at exactly 3.
        put("Cube", bathroom ? "Tiles" : "Floor", centre + Vec3(0, -0.05f, 0), Vec3(Room, 0.1f, Room), true);
        put("Cube", "Plaster", centre + Vec3(0, Storey + 0.05f, 0), Vec3(Room, 0.1f, Room), true);
        // A room builds only the walls on its low x and low z sides, because the far ones belong
        // to its neighbours. Index 0 is the outside of the house and gets a solid wall; the others
        // get a doorway.
        wall(corner, Vec3(1, 0, 0), iz > 0);
        wall(corner, Vec3(0, 0, 1), ix > 0);
        // The last column and row have no neighbour to close their far sides. Doing this for every
        // room would put two walls in the same place.
        if (ix == RoomsX - 1) wall(corner + Vec3(Room, 0, 0), Vec3(0, 0, 1), false);
        if (iz == RoomsZ - 1) wall(corner + Vec3(0, 0, Room), Vec3(1, 0, 0), false);

        // Furniture: a table with legs, a shelf of books, a bed or a bath, boxes and bottles.
        const Vec3 table = centre + Vec3(0.6f, 0, -0.4f);
        put("Cube", "Wood", table + Vec3(0, 0.75f, 0), Vec3(1.4f, 0.06f, 0.8f), true);
        // Legs run from the floor to 0.74, while the table top starts at 0.72, so they overlap
        // slightly and leave no gap.
        for (float sx : {-0.62f, 0.62f})
            for (float sz : {-0.32f, 0.32f})
                put("Cube", "Wood", table + Vec3(sx, 0.37f, sz), Vec3(0.06f, 0.74f, 0.06f), true);
        const Vec3 shelf = corner + Vec3(0.35f, 0, Room * 0.75f);
        for (int level = 0; level < 4; ++level) {
            put("Cube", "Wood", shelf + Vec3(0, 0.4f + 0.45f * float(level), 0), Vec3(0.35f, 0.03f, 1.2f),
                true);
            // Books are 0.07 thick and set 0.095 apart, so a gap of 0.025 stays between them. The
            // twelve run from -0.55 to 0.495 along a board 1.2 long, with three cover materials
            // taking turns.
            for (int b = 0; b < 12; ++b) {
                const char* cover = b % 3 == 0 ? "Red" : b % 3 == 1 ? "Blue" : "Green";
                put("Cube", cover, shelf + Vec3(0, 0.55f + 0.45f * float(level), -0.55f + 0.095f * float(b)),
                    Vec3(0.25f, 0.26f, 0.07f), true);
            }
        }
        if (bathroom) {
            put("Cube", "Plastic", corner + Vec3(Room - 0.5f, 0.3f, 1.2f), Vec3(0.8f, 0.6f, 1.8f), true);
            put("Cylinder", "Plastic", corner + Vec3(Room - 0.5f, 0.2f, 3.2f), Vec3(0.4f, 0.2f, 0.4f), true);
        } else {
            put("Cube", "Wood", corner + Vec3(Room - 1, 0.25f, 1.2f), Vec3(1.6f, 0.5f, 2.1f), true);
            put("Cube", "White", corner + Vec3(Room - 1, 0.55f, 1.2f), Vec3(1.5f, 0.12f, 2.0f), true);
        }
        // Scatters 21 small things without a random generator, so every run and every room has the
        // same layout. The remainder by 3.8 plus the margin of 0.6 keeps each centre between 0.6
        // and 4.4 in the room. For k = 4, a is 1.48, and 4.588 wraps to 0.788, which puts x at
        // 1.388.
        for (int k = 0; k < 21; ++k) {
            const float a = float(k) * 0.37f;
            const Vec3 spot = corner + Vec3(0.6f + std::fmod(a * 3.1f, Room - 1.2f), 0,
                                            0.6f + std::fmod(a * 1.7f, Room - 1.2f));
            // Seven cylinders come from the multiples of three; the other fourteen are cubes,
            // seven of wood and seven of plastic.
            if (k % 3 == 0)
                put("Cylinder", "Metal", spot + Vec3(0, 0.15f, 0), Vec3(0.12f, 0.15f, 0.12f), true);
            else
                put("Cube", k % 2 ? "Wood" : "Plastic", spot + Vec3(0, 0.15f, 0), Vec3(0.3f), true);
        }

        // What moves: a door, drawers, items lying about, the crosshair-sized clutter.
        put("Cube", "Wood", corner + Vec3(Room * 0.5f, 1.0f, 0.1f), Vec3(0.9f, 2.0f, 0.05f), false,
            Vec3(0, 30, 0));
        for (int d = 0; d < 3; ++d)
            put("Cube", "Wood", table + Vec3(0, 0.65f, 0.38f) + Vec3(-0.4f + 0.4f * float(d), 0, 0),
                Vec3(0.3f, 0.1f, 0.05f), false);
        // Six items in a row from -0.5 to 0.5 across the table, capsules and spheres in turn.
        // Their centres at 0.86 clear the table top, which ends at 0.78.
        for (int i = 0; i < 6; ++i)
            put(i % 2 ? "Sphere" : "Capsule", "Metal", table + Vec3(-0.5f + 0.2f * float(i), 0.86f, 0),
                Vec3(0.1f), false);

        // A bulb with its lamp and glow, and a window pane.
        const Vec3 bulb = centre + Vec3(0, Storey - 0.35f, 0);
        put("Sphere", "Bulb", bulb, Vec3(0.15f), false);
        put("Quad", "Glow", bulb, Vec3(0.8f), false);
        put("Quad", "Glass", corner + Vec3(Room * 0.5f, 1.5f, Room - 0.08f), Vec3(1.2f, 1.0f, 1), true);
        GameObject* lamp = rt.createObject("Lamp");
        lamp->transform().setPosition(bulb);
        auto* l = lamp->addComponent<Light>();
        // The range equals a room's width while the lamp hangs at its centre, so the light reaches
        // past the walls into neighbouring rooms and lit areas overlap.
        l->range = 5;
        l->intensity = 1.4f;
        l->color = Color{1, 0.9f, 0.75f, 1};
        ++lights;
    }

    // Makes a child of `parent` with its rectangle set. Each caller passes the same point for both
    // anchors, so the widget hangs from one point of its parent and `size` is its whole size.
    GameObject* widget(GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 position) {
        GameObject* o = rt.createObject("Widget", &parent->transform());
        auto* r = o->addComponent<RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->sizeDelta = size;
        r->setAnchoredPosition(position);
        return o;
    }

    void canvas() {
        auto& assets = AssetRegistry::instance();
        GameObject* c = rt.createObject("Canvas");
        c->addComponent<Canvas>();
        auto image = [&](GameObject* o, const char* sprite, Color color) {
            auto* i = o->addComponent<Image>();
            // A null name leaves the image without a sprite, as for the dark panel behind the
            // goals.
            i->sprite = sprite ? assets.find<Sprite>(sprite) : nullptr;
            i->color = color;
        };
        image(widget(c, Vec2(0), Vec2(0), Vec2(220), Vec2(180, 180)), "Ring", Color{1, 1, 1, 0.5f});
        image(widget(c, Vec2(0), Vec2(0), Vec2(90), Vec2(180, 180)), "Circle", Color{1, 1, 1, 0.7f});
        image(widget(c, Vec2(1, 0), Vec2(1, 0), Vec2(140), Vec2(-160, 160)), "IconHand",
              Color{1, 1, 1, 0.8f});
        image(widget(c, Vec2(0.5f), Vec2(0.5f), Vec2(24), Vec2(0)), "Crosshair", Color{1, 1, 1, 1});
        GameObject* panel = widget(c, Vec2(0, 1), Vec2(0, 1), Vec2(300, 230), Vec2(170, -135));
        image(panel, nullptr, Color{0, 0, 0, 0.45f});
        const char* goals[] = {"Electricity", "Fuses", "Medicine", "Bomb", "Water pump", "Laxative"};
        for (int i = 0; i < 6; ++i) {
            // Rows are 35 apart from the panel's top, at -25 down to -200, so all six fit in its
            // height of 230. The mark at the right uses the same y to stay level with its text.
            auto* t = widget(panel, Vec2(0, 1), Vec2(0, 1), Vec2(220, 30), Vec2(140, -25 - 35 * float(i)))
                          ->addComponent<Text>();
            t->text = goals[i];
            t->fontSize = 22;
            t->color = Color{1, 1, 1, 1};
            image(widget(panel, Vec2(1, 1), Vec2(1, 1), Vec2(28), Vec2(-25, -25 - 35 * float(i))),
                  i < 2 ? "Tick" : "Cross", Color{1, 1, 1, 1});
        }
        auto* message =
            widget(c, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(600, 60), Vec2(0, 120))->addComponent<Text>();
        message->text = "You picked a fuse.";
        message->fontSize = 30;
        message->color = Color{1, 1, 1, 1};
        message->alignment = TextAnchor::MiddleCenter;
    }

    House() {
        // Must come before the rooms and the canvas, which find their meshes, materials and
        // sprites by name.
        registerRenderAssets();
        for (int x = 0; x < RoomsX; ++x)
            for (int z = 0; z < RoomsZ; ++z) room(x, z);
        GameObject* settings = rt.createObject("RenderSettings");
        auto* s = settings->addComponent<RenderSettings>();
        s->ambientLight = Color{0.12f, 0.12f, 0.16f, 1};
        s->fog = true;
        s->fogColor = Color{0.02f, 0.02f, 0.04f, 1};
        s->fogEndDistance = 30;
        // The player in a corner room, looking through the doorways across the house.
        GameObject* eye = rt.createObject("Main Camera");
        eye->tag = "MainCamera";
        // The eye is at z = 7.25. In that row of rooms the gaps in the walls across x run from z =
        // 7 to 8, so the doorways line up with it.
        eye->transform().setPosition(Vec3(Room * 0.3f, 1.6f, Room * 1.45f));
        eye->transform().setEulerAngles(Vec3(6, 78, 0));
        // The floor's diagonal is about 32, so a far plane at 60 cuts nothing off the house.
        eye->addComponent<Camera>()->farClipPlane = 60;
        canvas();
    }
};

// Opens the window and its renderer, or leaves `renderer` null with the reason in `error`; callers
// test the pointer before use. The window is declared first so that it is destroyed last and the
// renderer can still release its GL objects.
struct Offscreen {
    Window window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;
    Offscreen() {
        // Has to be set before the window opens, as the driver reads it while starting up. The
        // final 0 keeps a value already set in the environment.
        setenv("LP_NUM_THREADS", "2", 0);
        WindowOptions o;
        o.offscreen = true;
        o.width = Width;
        o.height = Height;
        // Waiting for a display refresh would hide the real cost of a frame.
        o.vsync = false;
        o.frameCap = 0;
        if (!window.open(o)) {
            error = window.error();
            return;
        }
        Screen::setSize(Width, Height);
        renderer = GlRenderer::create(&Window::glProcAddress, &error);
    }
};

// The median of a few draws of `plan`, waited out on the GPU.
double drawMs(GlRenderer& renderer, const FramePlan& plan, int draws = 7) {
    std::vector<double> ms;
    for (int i = 0; i < draws; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        renderer.draw(plan);
        // GL may return from a draw before the work is done. Without this wait inside the timed
        // span, mostly the submission would be measured.
        renderer.finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // Takes the fourth of seven sorted times, or the second of three, so a single slow draw does
    // not move the result. `draws` must be at least 1, or there is nothing to index.
    return ms[ms.size() / 2];
}

// Shares of one frame in milliseconds that do not overlap: added together they give the whole
// frame, apart from differences cut off at zero.
struct Split {
    double fixed = 0, opaque = 0, blended = 0, ui = 0;
};

// Where a frame's time goes: the frame drawn whole, without its blended queues, without its
// cameras, and with nothing at all but the clear.
Split measureSplit(GlRenderer& renderer, const FramePlan& plan) {
    // The variants are copies, so the caller's plan stays whole and can be drawn again.
    FramePlan noBlend = plan;
    for (CameraPass& p : noBlend.passes) p.transparent.clear();
    FramePlan uiOnly = plan;
    uiOnly.passes.clear();
    // Copied after the passes were cleared, so it has neither cameras nor interface.
    FramePlan bare = uiOnly;
    bare.ui.clear();
    const double whole = drawMs(renderer, plan), opaque = drawMs(renderer, noBlend),
                 ui = drawMs(renderer, uiOnly), fixed = drawMs(renderer, bare);
    // Each share is the difference between two neighbouring variants. Times of 10, 8, 3 and 1 ms
    // for whole, unblended, interface only and bare give 1 fixed, 5 opaque, 2 blended and 2
    // interface. Noise can make the smaller frame the slower one, hence the floor at zero.
    return {fixed, std::max(0.0, opaque - ui), std::max(0.0, whole - opaque), std::max(0.0, ui - fixed)};
}

// The prefix keeps several splits apart in one benchmark, as in "basement_opaque_ms".
void reportSplit(benchmark::State& state, const Split& s, const std::string& prefix = "") {
    state.counters[prefix + "fixed_ms"] = s.fixed;
    state.counters[prefix + "opaque_ms"] = s.opaque;
    state.counters[prefix + "blended_ms"] = s.blended;
    state.counters[prefix + "ui_ms"] = s.ui;
}

void BM_RenderFrame(benchmark::State& state) {
    Offscreen gl;
    if (!gl.renderer) {
        state.SkipWithError(("no GL: " + gl.error).c_str());
        return;
    }
    House house;
    FramePlanner planner;
    // This first draw takes the one-time costs, such as uploads, out of the timed loop.
    FrameStats stats = gl.renderer->draw(planner.build(house.rt, Width, Height));
    gl.renderer->finish();
    if (const char* shot = std::getenv("NH_RENDER_BENCH_SHOT")) gl.renderer->screenshot(shot);
    reportSplit(state, measureSplit(*gl.renderer, planner.build(house.rt, Width, Height)));
    for (auto _ : state) {
        // Planning is timed here together with drawing, whereas the split times only the drawing
        // of a finished plan.
        stats = gl.renderer->draw(planner.build(house.rt, Width, Height));
        gl.renderer->finish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.drawCalls;
    // What was placed in the house, to set beside "drawn", the number the renderer reports for the
    // last frame.
    state.counters["objects"] = house.objects;
    state.counters["drawn"] = stats.objects;
    state.counters["lights"] = house.lights;
    state.counters["occluded"] = stats.occluded;
}
// Wall time is needed because llvmpipe draws on threads of its own, whose work the main thread's
// CPU time would miss.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where the main camera of the game scene is put: eye height on a floor, a heading and a pitch.
struct View {
    const char* name;
    Vec3 position;
    // In degrees.
    float yaw, pitch;
};

// The three dearest views of the real house, one a storey, picked from a sweep over every storey
// and the grounds in steps of 2.5 m and 90 degrees (run with NH_RENDER_SWEEP=1 to sweep again and
// print the ranking). Each ranked near the top in repeated sweeps: long looks along a storey
// through open doorways, where many lamps reach big lit walls and floors at once.
const View GameViews[] = {
    {"basement", Vec3(2.0f, -1.4f, 1.0f), 0, 0},
    {"ground", Vec3(-5.5f, 1.6f, 8.5f), 90, 0},
    {"upper", Vec3(2.0f, 4.8f, 8.5f), 0, 0},
};

// Loads the real game without a window of its own, for the benchmark's renderer to draw. An empty
// `error` means it is ready; otherwise `eye` may be null and look() must not be called.
struct GameScene {
    std::filesystem::path settings =
        std::filesystem::temp_directory_path() / "nh_render_game_bench_settings.txt";
    std::unique_ptr<app::GameApp> game;
    // Not owned: it points into the game's scene and is good only while `game` lives.
    Transform* eye = nullptr;
    std::string error;

    GameScene() {
        log::setMinimumLevel(LogLevel::Error);
        // The fixed seed keeps the scene the same from run to run, and the settings go to a
        // temporary file.
        auto parsed =
            app::parseOptions({"--headless", "--scene", "2", "--seed", "5", "--settings", settings.string()});
        if (!parsed.ok()) {
            error = parsed.error;
            return;
        }
        game = std::make_unique<app::GameApp>(parsed.options, content::defaultScenesDir(""));
        if (game->prepare() != 0) {
            error = "the game scene did not load";
            return;
        }
        // One simulated second. Nothing steps the runtime after this, so the scene stands still
        // while it is measured and only the camera moves.
        for (int i = 0; i < 60; ++i) game->runtime().step(1.0 / 60); // past the opening fade
        Camera* main = Camera::main();
        if (!main) {
            error = "the game scene has no main camera";
            return;
        }
        eye = &main->gameObject()->transform();
        Screen::setSize(Width, Height);
    }
    ~GameScene() {
        // The game goes first, so nothing it does with its settings while closing can come after
        // the file is removed.
        game.reset();
        std::filesystem::remove(settings);
    }
    void look(const View& v) {
        eye->setPosition(v.position);
        // Pitch turns about x and yaw about y, hence the swapped order.
        eye->setEulerAngles(Vec3(v.pitch, v.yaw, 0));
    }
};

// Prints the slowest views of a sweep over the house's storeys and its grounds.
void sweepViews(GameScene& scene, GlRenderer& renderer, FramePlanner& planner) {
    struct Timed {
        View view;
        double ms;
        int draws;
    };
    std::vector<Timed> all;
    // Floor heights, with the eye 1.6 above each: -1.4, 1.6 and 4.8, the heights used in
    // GameViews. Seven steps in x, seven in z and four headings on three floors make 588 views.
    const float floors[] = {-3.0f, 0.0f, 3.2f};
    for (float floor : floors)
        for (float x = -8; x <= 8; x += 2.5f)
            for (float z = -4; z <= 11.5f; z += 2.5f)
                for (float yaw = 0; yaw < 360; yaw += 90) {
                    const View v{"", Vec3(x, floor + 1.6f, z), yaw, 0};
                    scene.look(v);
                    const FramePlan& plan = planner.build(scene.game->runtime(), Width, Height);
                    // An untimed draw gives the count of draw calls and takes up first-use costs
                    // before the three timed ones.
                    const int draws = renderer.draw(plan).drawCalls;
                    all.push_back({v, drawMs(renderer, plan, 3), draws});
                }
    // Nine places outside with eight headings each add 72 views, all at ground eye height.
    for (float x : {-24.0f, -14.0f, 14.0f})
        for (float z : {-10.0f, 4.0f, 18.0f})
            for (float yaw = 0; yaw < 360; yaw += 45) {
                const View v{"", Vec3(x, 1.6f, z), yaw, 0};
                scene.look(v);
                const FramePlan& plan = planner.build(scene.game->runtime(), Width, Height);
                const int draws = renderer.draw(plan).drawCalls;
                all.push_back({v, drawMs(renderer, plan, 3), draws});
            }
    std::sort(all.begin(), all.end(), [](const Timed& a, const Timed& b) { return a.ms > b.ms; });
    // Ranks are printed from 0, slowest first, and the bound also covers a list shorter than
    // twelve.
    for (size_t i = 0; i < std::min<size_t>(12, all.size()); ++i)
        std::printf("sweep %2zu: %6.2f ms %4d draws at (%.1f, %.1f, %.1f) yaw %.0f\n", i, all[i].ms,
                    all[i].draws, all[i].view.position.x, all[i].view.position.y, all[i].view.position.z,
                    all[i].view.yaw);
}

// The real game scene from its three dearest views, one after another each frame round.
void BM_RenderGameScene(benchmark::State& state) {
    Offscreen gl;
    if (!gl.renderer) {
        state.SkipWithError(("no GL: " + gl.error).c_str());
        return;
    }
    GameScene scene;
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    FramePlanner planner;
    // The library may call this function several times while it settles on an iteration count. The
    // static flag keeps the long sweep to one run per process.
    static bool swept = false;
    if (std::getenv("NH_RENDER_SWEEP") && !swept) {
        swept = true;
        sweepViews(scene, *gl.renderer, planner);
    }
    int maxDraws = 0;
    for (const View& v : GameViews) {
        // The camera must be moved before the plan is built, since the plan is made for where it
        // stands then.
        scene.look(v);
        const FramePlan& plan = planner.build(scene.game->runtime(), Width, Height);
        maxDraws = std::max(maxDraws, gl.renderer->draw(plan).drawCalls);
        gl.renderer->finish();
        // Here the variable is a stem rather than a full name: "shot" gives "shot_basement.png"
        // and so on, one picture per view.
        if (const char* shot = std::getenv("NH_RENDER_BENCH_SHOT"))
            gl.renderer->screenshot(std::string(shot) + "_" + v.name + ".png");
        reportSplit(state, measureSplit(*gl.renderer, plan), std::string(v.name) + "_");
    }
    size_t i = 0;
    for (auto _ : state) {
        // The index goes round the three views, so the time and fps are an average over them and
        // not those of the dearest one.
        scene.look(GameViews[i++ % std::size(GameViews)]);
        gl.renderer->draw(planner.build(scene.game->runtime(), Width, Height));
        gl.renderer->finish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["max_draw_calls"] = maxDraws;
}
BENCHMARK(BM_RenderGameScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame worked out but not drawn: what the headless backend costs per frame.
void BM_PlanFrame(benchmark::State& state) {
    // No Offscreen exists here to set the screen size, so it is set before the house is built.
    Screen::setSize(Width, Height);
    House house;
    FramePlanner planner;
    // Building once beforehand keeps the planner's first-time work out of the loop.
    planner.build(house.rt, Width, Height);
    for (auto _ : state) benchmark::DoNotOptimize(planner.build(house.rt, Width, Height).stats.drawCalls);
}
BENCHMARK(BM_PlanFrame)->Unit(benchmark::kMicrosecond);

} // namespace
