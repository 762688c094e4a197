/*
 * Turns the state of the watching girls into screen rectangles and text for a debug view.
 * drawGirls works out each active girl's outline in world space and hands it to Painter, which
 * projects it through the main camera and appends to the caller's list. The overlay hook and
 * enemyOverlayItems share that routine, so both produce their items the same way. Without a main
 * camera the list is left as it was.
 */
#include "game/enemies/enemy_overlay.h"

#include <cmath>
#include <cstdio>

#include "core/runtime.h"
#include "core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "game/enemies/enemy_follow.h"
#include "game/enemies/enemy_los.h"

using namespace nh;

namespace Sightline {

namespace {

Color stateColor(EnemyLOSState s) {
    switch (s) {
    case EnemyLOSState::Patrol:
        return {0.5f, 0.9f, 0.5f, 0.9f};
    case EnemyLOSState::Alert:
        return {1, 0.85f, 0.2f, 0.95f};
    case EnemyLOSState::Chase:
        return {1, 0.2f, 0.15f, 1};
    case EnemyLOSState::Confused:
        return {0.6f, 0.6f, 1, 0.9f};
    }
    return {1, 1, 1, 1};
}

// Holds references to the camera and the output list, so it must not outlive the drawGirls call
// that builds it.
struct Painter {
    const Camera& camera;
    std::vector<UiDrawItem>& out;
    float dot;

    bool project(const Vec3& world, Vec2& at) const {
        const Vec3 p = camera.worldToScreenPoint(world);
        // At or behind the near plane a projected point has no usable screen position, so the
        // caller must drop it; `at` is then left unset.
        if (p.z <= camera.nearClipPlane) return false;
        at = Vec2(p.x, p.y);
        return true;
    }
    void point(const Vec3& world, const Color& c, float size) const {
        Vec2 at;
        if (!project(world, at)) return;
        UiQuad q;
        q.min = at - Vec2(size * 0.5f);
        q.max = at + Vec2(size * 0.5f);
        q.color = c;
        out.push_back(UiDrawItem{q});
    }
    // A dotted line: the overlay draws only screen rectangles.
    void line(const Vec3& a, const Vec3& b, const Color& c) const {
        // One dot per 0.25 units, with at least two steps: a 3 unit line gives 12 steps and 13
        // dots. Each dot is projected on its own, so a line running behind the camera loses only
        // those dots.
        const int n = std::max(2, int(glm::length(b - a) / 0.25f));
        for (int i = 0; i <= n; ++i) point(math::lerp(a, b, float(i) / float(n)), c, dot);
    }
    void label(const Vec3& world, const std::string& s, const Color& c) const {
        Vec2 at;
        if (!project(world, at)) return;
        UiText t;
        t.min = at + Vec2(-150, 0);
        t.max = at + Vec2(150, dot * 9);
        t.text = s;
        t.fontSize = dot * 4;
        t.color = c;
        t.alignment = 7; // lower centre
        out.push_back(UiDrawItem{t});
    }
};

void drawGirls(const Runtime& rt, std::vector<UiDrawItem>& out) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    // Dots and text grow with the screen but never shrink below the 720-line size: 1080 lines give
    // 1.5, hence 6 pixel dots.
    const float scale = std::max(1.0f, float(Screen::height()) / 720.0f);
    Painter paint{*camera, out, 4 * scale};
    for (EnemyLOS* los : rt.findObjectsOfType<EnemyLOS>()) {
        if (!los->gameObject()->activeInHierarchy()) continue;
        const Color c = stateColor(los->GetState());
        const Vec3 eye = los->GetEye();
        const Vec3 f = los->transform().forward();
        // Yaw is measured from +Z toward +X, matching the sin/cos order in rim. An angle of 30
        // gives 15 degrees to either side.
        const float yaw = std::atan2(f.x, f.z), half = los->vision_angle * 0.5f * math::Deg2Rad;
        const float r = los->vision_range;
        auto rim = [&](float a) { return eye + Vec3(std::sin(a), 0, std::cos(a)) * r; };
        paint.line(eye, rim(yaw - half), c);
        paint.line(eye, rim(yaw + half), c);
        constexpr int Arc = 12;
        // Twelve chords close the far edge. This is the nominal range, not cut short by walls.
        for (int i = 0; i < Arc; ++i)
            paint.line(rim(yaw - half + 2 * half * float(i) / Arc),
                       rim(yaw - half + 2 * half * float(i + 1) / Arc), c);

        std::string what = los->gameObject()->name + "  " + stateName(los->GetState());
        char timer[32];
        std::snprintf(timer, sizeof timer, " %.1fs", double(los->stateTimer()));
        what += timer;
        GameObject* target = nullptr;
        if (VisionTarget* seen = los->seenCharacter()) target = seen->gameObject();
        // The follower's target, when set, takes precedence over the character last seen.
        if (auto* follow = los->getComponent<EnemyFollow>(); follow && follow->target)
            target = follow->target.get();
        if (target) {
            what += " -> " + target->name;
            paint.line(eye, target->transform().position() + Vec3(0, 1, 0), Color{1, 0.3f, 0.9f, 1});
        } else if (Enemy* mover = los->GetEnemy()) {
            // With nobody to pursue, a grey line shows where she is walking, lifted slightly off
            // the ground.
            paint.line(los->transform().position() + Vec3(0, 0.05f, 0),
                       mover->GetMoveTarget() + Vec3(0, 0.05f, 0), Color{0.7f, 0.7f, 0.7f, 0.6f});
        }
        paint.label(eye + Vec3(0, 0.5f, 0), what, c);
    }
}

} // namespace

std::vector<UiDrawItem> enemyOverlayItems(const Runtime& runtime) {
    std::vector<UiDrawItem> out;
    drawGirls(runtime, out);
    return out;
}

void installEnemyOverlay() {
    // Survives between calls, so the provider is registered a single time.
    static bool installed = false;
    if (installed) return;
    installed = true;
    RenderService::addOverlayProvider(drawGirls);
}

} // namespace Sightline
