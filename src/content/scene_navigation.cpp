/*
 * Gathers the colliders of a loaded scene into one triangle list and hands it to the navigation
 * service to bake. sceneLoaded drives it: staticColliderGeometry collects the boxes, meshes and
 * doorways, and the scene's NavMeshSettings supplies the agent and cell sizes. A scene without
 * settings gets no mesh.
 */
#include "content/scene_navigation.h"

#include <filesystem>

#include "core/log.h"
#include "core/runtime.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/navigation_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"

namespace nh::content {

NavBuildSettings NavMeshSettings::buildSettings() const {
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    return s;
}

namespace {
void addTransformedBox(NavGeometry& g, const Transform& t, const Vec3& center, const Vec3& size) {
    Vec3 h = size * 0.5f;
    Vec3 c[8];
    // The bits of i choose the signs: i = 5 is binary 101, giving +x, -y, +z. Each corner goes
    // through transformPoint, so the box follows its object's placement.
    for (int i = 0; i < 8; ++i)
        c[i] = t.transformPoint(center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    // Taken before the corners are added, as the face indices count from this box's first corner.
    const int base = int(g.vertices.size());
    for (auto& v : c) g.vertices.push_back(v);
    // Faces wound so the top faces up, as NavGeometry::addBox does.
    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z: top, bottom, -z, +z, -x, +x.
    static const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 2, 3, 1},
                                    {5, 7, 6, 4}, {4, 6, 2, 0}, {1, 3, 7, 5}};
    // Splits each face into the triangles 0, 1, 2 and 0, 2, 3, twelve per box.
    for (auto& f : faces)
        for (int k : {0, 1, 2, 0, 2, 3}) g.indices.push_back(base + f[k]);
}

bool movesOrIsTaken(const GameObject& o) {
    return o.getComponent<Rigidbody>() || o.getComponent<NavMeshObstacle>() || o.compareTag("Item");
}

// Left out of the bake: what moves or can be taken, and everything under it.
bool leftOut(const GameObject& o) {
    // Starts at the object itself and climbs to the root, so a collider on a child of an "Item" is
    // left out too.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (movesOrIsTaken(*t->gameObject())) return true;
    return false;
}
} // namespace

NavGeometry staticColliderGeometry(const Runtime& runtime) {
    NavGeometry g;
    for (GameObject* o : runtime.allObjects(false)) {
        // Doorways are read before the test below, because having a NavMeshObstacle is itself a
        // reason to be left out.
        for (auto* obstacle : o->getComponents<NavMeshObstacle>())
            if (obstacle->enabled() && obstacle->doorway) g.doorways.push_back(obstacle->doorwayBox());
        if (leftOut(*o)) continue;
        for (auto* box : o->getComponents<BoxCollider>())
            if (box->enabled() && !box->isTrigger)
                addTransformedBox(g, o->transform(), box->center, box->size);
        for (auto* mc : o->getComponents<MeshCollider>()) {
            if (!mc->enabled() || mc->isTrigger || !mc->mesh) continue;
            const int base = int(g.vertices.size());
            // Vertices are added untouched in order, so each mesh index needs only the base added.
            for (auto& v : mc->mesh->vertices) g.vertices.push_back(o->transform().transformPoint(v));
            for (auto i : mc->mesh->indices) g.indices.push_back(base + int(i));
        }
    }
    return g;
}

void SceneNavigation::sceneLoaded(Runtime& runtime, int index) {
    NavigationService* nav = runtime.service<NavigationService>();
    if (!nav) return;
    NavMeshSettings* settings = runtime.findObjectOfType<NavMeshSettings>(true);
    if (!settings) {
        // Clears the mesh, so the one from the previous scene doesn't stay in use.
        nav->setMesh(nullptr);
        return;
    }
    NavGeometry geometry = staticColliderGeometry(runtime);
    std::string cache;
    // Each scene index has its own file: index 2 gives scene_2.navmesh.
    if (!cacheFolder_.empty()) cache = cacheFolder_ + "/scene_" + std::to_string(index) + ".navmesh";
    // A failed bake is only logged, and the scene goes on.
    if (!nav->bake(geometry, settings->buildSettings(), cache))
        log::warning("scene " + std::to_string(index) + ": the navigation mesh could not be baked");
}

} // namespace nh::content
