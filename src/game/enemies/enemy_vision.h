#pragma once
// The visible cone of a girl's gaze: a fan of rays from her eye, cut short by walls, rebuilt
// every refresh_rate seconds into one mesh drawn as a faint pale light on the floor.
#include <memory>

#include "core/describe.h"
#include "core/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace Sightline {

class EnemyLOS;

class EnemyVision : public nh::Behaviour {
    NH_COMPONENT(EnemyVision);

public:
    nh::Ref<EnemyLOS> target;
    float vision_angle = 30;
    float vision_range = 3;
    int obstacle_mask = -1;
    int precision = 60;
    float refresh_rate = 0.1f;
    // Where the fan is drawn below the eye: the floor, so the gaze reads as a pool of light.
    float draw_height = 0;

    void Start() override;
    void Update() override;

    // Casts the rays and builds the fan now.
    void Refresh();
    const std::shared_ptr<nh::Mesh>& currentMesh() const { return mesh; }
    // Where each ray ended, in world space, from the last refresh.
    const std::vector<nh::Vec3>& rayEnds() const { return ends_; }

private:
    std::shared_ptr<nh::Mesh> mesh;
    nh::Ref<nh::MeshRenderer> meshRenderer;
    float timer = 0;
    std::vector<nh::Vec3> ends_;

public:
    static void Describe(nh::ComponentInfo<EnemyVision>& c) {
        c.NH_FIELD(target)
            .NH_FIELD(vision_angle)
            .NH_FIELD(vision_range)
            .NH_FIELD(obstacle_mask)
            .NH_FIELD(precision)
            .NH_FIELD(refresh_rate)
            .NH_FIELD(draw_height)
            .NH_STATE(timer);
    }
};

} // namespace Sightline
