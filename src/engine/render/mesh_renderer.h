#pragma once
// Draws a shared mesh with its materials. `material()` hands out the renderer's own copy of its
// first material, made on first use, so changing it leaves every other user of the shared one
// alone. A renderer marked static promises never to move and is merged with its neighbours
// of the same material into a few large draws.
#include <memory>
#include <vector>

#include "core/describe.h"
#include "core/material.h"
#include "core/mesh.h"

namespace nh {

class Renderer : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>> materials;

    // The renderer's own copy of its first material (a default one when it has none).
    std::shared_ptr<Material> material();
    // Takes `m` as the first material; like setSharedMaterial, the next material() copies it.
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    std::shared_ptr<Material> sharedMaterial() const {
        return materials.empty() ? nullptr : materials.front();
    }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // The first material is this renderer's own copy.
    bool hasOwnMaterial() const { return own_ && !materials.empty() && materials.front() == own_; }

private:
    std::shared_ptr<Material> own_;
};

class MeshRenderer : public Renderer {
    NH_COMPONENT(MeshRenderer);

public:
    std::shared_ptr<Mesh> mesh;
    bool isStatic = false;

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(ComponentInfo<MeshRenderer>& c) {
        c.NH_FIELD(mesh).NH_FIELD(materials).NH_FIELD(isStatic);
    }
};

// The material drawn when a renderer names none: plain white, lit.
std::shared_ptr<Material> defaultMaterial();

} // namespace nh
