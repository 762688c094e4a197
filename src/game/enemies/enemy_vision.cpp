#include "game/enemies/enemy_vision.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/primitives.h"
#include "game/enemies/enemy_los.h"

using namespace nh;

namespace Sightline {

void EnemyVision::Start() {
    meshRenderer = Ref<MeshRenderer>(getComponentInChildren<MeshRenderer>(true));
    // Girls that start together refresh in different frames, so their rays do not pile up.
    timer = Random::range(0.0f, std::max(refresh_rate, 0.0f));
    Refresh();
}

void EnemyVision::Update() {
    timer += Time::deltaTime();
    if (timer < refresh_rate) return;
    timer = 0;
    Refresh();
}

void EnemyVision::Refresh() {
    const int rays = std::clamp(precision, 2, 512);
    const Transform& self = transform();
    const Vec3 origin = self.position();
    // The girl's facing, not the display's own: the copy keeps whatever rotation it was made with.
    const Vec3 forward = target ? target->transform().forward() : self.forward();
    const float yaw = std::atan2(forward.x, forward.z);
    const float half = vision_angle * 0.5f * math::Deg2Rad;

    // One mesh, edited in place: its version tells the renderer to upload it again.
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
        mesh->name = "VisionCone";
    }
    Mesh* m = mesh.get();
    m->vertices.clear();
    m->normals.clear();
    m->uvs.clear();
    m->colors.clear();
    m->indices.clear();
    ends_.clear();
    const Vec3 lift(0, draw_height, 0);
    m->vertices.push_back(self.inverseTransformPoint(origin) + lift);
    m->normals.push_back(Vec3(0, 1, 0));
    m->uvs.push_back(Vec2(0.5f, 0));
    m->colors.push_back(Color{1, 1, 1, 1});
    for (int i = 0; i < rays; ++i) {
        const float a = yaw - half + 2 * half * float(i) / float(rays - 1);
        const Vec3 dir(std::sin(a), 0, std::cos(a));
        float length = vision_range;
        RaycastHit hit;
        if (Physics::raycast(origin, dir, vision_range, uint32_t(obstacle_mask), hit)) {
            // The player stands in the light; walls and furniture cut it.
            GameObject* o = hit.gameObject();
            if (!(o && o->compareTag("Player"))) length = hit.distance;
        }
        const Vec3 end = origin + dir * length;
        ends_.push_back(end);
        m->vertices.push_back(self.inverseTransformPoint(end) + lift);
        m->normals.push_back(Vec3(0, 1, 0));
        m->uvs.push_back(Vec2(float(i) / float(rays - 1), 1));
        // Fading toward the rim, so the edge of the gaze is soft.
        m->colors.push_back(Color{1, 1, 1, 0.25f});
    }
    for (int i = 1; i < rays; ++i) {
        m->indices.push_back(0);
        m->indices.push_back(uint32_t(i));
        m->indices.push_back(uint32_t(i + 1));
    }
    primitives::orientTriangles(*m);
    m->markChanged();
    if (meshRenderer) meshRenderer->mesh = mesh;
}

} // namespace Sightline
