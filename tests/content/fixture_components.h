/*
 * Two behaviours and a setup function give the scene loader tests something to load. Each
 * behaviour lists its fields in Describe, and a scene's JSON can set only fields listed there.
 * registerFixtureComponents has to run before a scene names either type or the mesh called cube.
 */
#pragma once
// Components used only by the content tests: one with a field of every kind.
#include <string>
#include <vector>

#include "core/describe.h"
#include "core/mesh.h"

namespace nh::test {

class Probe : public Behaviour {
    NH_COMPONENT(Probe);

public:
    NH_ENUM(Mode, Off, Slow, Fast);
    struct Sound {
        NH_RECORD(Sound);

        std::string name;
        float volume = 1;
        static void Describe(RecordInfo<Sound>& r) { r.NH_FIELD(name).NH_FIELD(volume); }
    };

    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    std::string label;
    Mode mode = Mode::Off;
    Vec2 size{0};
    Vec3 offset{0};
    Color tint;
    Quat turn{1, 0, 0, 0};
    Ref<GameObject> target;
    Ref<Transform> pivot;
    Ref<Probe> partner;
    std::shared_ptr<Mesh> mesh;
    std::vector<Ref<GameObject>> list;
    std::vector<Sound> sounds;
    // Set in a scene by naming a template instead of a path, so it points at a stored template and
    // not at an object of the scene.
    Ref<GameObject> prefab;

    static void Describe(ComponentInfo<Probe>& c) {
        c.NH_FIELD(flag)
            .NH_FIELD(count)
            .NH_FIELD(speed)
            .NH_FIELD(label)
            .NH_FIELD(mode)
            .NH_FIELD(size)
            .NH_FIELD(offset)
            .NH_FIELD(tint)
            .NH_FIELD(turn)
            .NH_FIELD(target)
            .NH_FIELD(pivot)
            .NH_FIELD(partner)
            .NH_FIELD(mesh)
            .NH_FIELD(list)
            .NH_FIELD(sounds)
            .NH_FIELD(prefab);
    }
};

// Integers narrower than a scene file's numbers, and ones whose meaning narrows them further.
class Gauge : public Behaviour {
    NH_COMPONENT(Gauge);

public:
    uint8_t level = 0;
    int stage = 0;
    int scene = -1;
    std::vector<int16_t> steps;
    float gain = 1;

    static void Describe(ComponentInfo<Gauge>& c) {
        // Both ends of the range are allowed: 5 loads and 6 is refused, though an int could hold
        // it.
        c.NH_FIELD(level).NH_FIELD(stage).range(0, 5);
        c.NH_FIELD(scene).sceneIndex().NH_FIELD(steps).NH_FIELD(gain);
    }
};

// SceneLoaderTest calls this before each test, so it can run repeatedly in one process.
inline void registerFixtureComponents() {
    registerComponent<Probe>("Probe");
    registerComponent<Gauge>("Gauge");
    auto m = std::make_shared<Mesh>();
    m->name = "cube";
    AssetRegistry::instance().add(m);
}

} // namespace nh::test
