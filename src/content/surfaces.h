#pragma once
// A named flat or textured surface that scene files name as a material, and the one way every
// content table turns it into a registered material.
#include <memory>

#include "core/material.h"
#include "core/math.h"

namespace nh::content {

struct Surface {
    const char* name;
    Color color;
    const char* texture = nullptr; // a registered texture, or none
    Vec2 tiling{1};
    Material::Blend blend = Material::Blend::Opaque;
    bool lit = true;
};

// The surface's material (not yet registered); its texture must be registered already.
std::shared_ptr<Material> makeSurface(const Surface& s);

} // namespace nh::content
