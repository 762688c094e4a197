#pragma once
// Generated meshes for building scenes without model files, each with normals, texture
// coordinates and white vertex colours, and triangles wound clockwise seen from outside.
#include <memory>

#include "core/mesh.h"

namespace nh::primitives {

// Centred on the origin.
std::shared_ptr<Mesh> box(const Vec3& size = Vec3(1));
// Flat on the ground (x-z), facing up, `size` on a side, split into `divisions` squares a side.
std::shared_ptr<Mesh> plane(float size = 10, int divisions = 10);
// Upright (x-y), one unit a side, facing -z: toward a camera that looks along +z at it.
std::shared_ptr<Mesh> quad(float size = 1);
// Upright along y, centred, with caps.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 24);
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int slices = 24, int stacks = 16);
// Upright along y, centred; `height` includes both rounded ends.
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int slices = 24, int capStacks = 6);
// Base on y = 0, point at y = height.
std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1, int segments = 24);
// An open funnel from a narrow ring at the origin to a wide one at y = length: a light beam
// that stretches with its y scale.
std::shared_ptr<Mesh> beam(float startRadius = 0.1f, float endRadius = 0.5f, float length = 1,
                           int segments = 16);

// Turns every triangle whose winding disagrees with its vertex normals.
void orientTriangles(Mesh& mesh);

} // namespace nh::primitives
