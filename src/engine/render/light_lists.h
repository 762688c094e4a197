#pragma once
// Which lamps light a draw. Software GL pays for every lamp on every pixel a draw covers, so
// each draw takes only the few lamps that visibly reach its box: lamps fall off with the square
// of distance past a metre and fade to nothing at their range, and a lamp that adds less than
// two shades of 255 where it is nearest the box is left out.
#include <vector>

#include "engine/render/bounds.h"
#include "engine/render/light.h"

namespace nh {

constexpr int MaxLightsPerDraw = 8;

struct PlannedLight {
    Light::Type type = Light::Type::Point;
    Vec3 position{0};
    Vec3 direction{0, 0, 1}; // where it shines (spot and directional)
    Vec3 color{1};           // colour times intensity
    float range = 10;
    float cosHalfAngle = 0; // spot cone
};

// How much of its colour a point or spot lamp gives at a distance (before the surface's angle
// and the spot cone): 1 / (1 + d^2), windowed smoothly to zero at the range. The shader lights
// with the same curve.
float lampFalloff(float distance, float range);

// How far a lamp visibly reaches: its range, or less where it grows fainter than two shades.
float lampReach(const PlannedLight& light);

// The lamps that light a box: directional ones first (they reach everything), then the point
// and spot lamps brightest where they are nearest the box. `normals`, unless empty, bounds the
// ways the surfaces in the box face: a lamp behind every one of them is left out (a ceiling
// takes no lamp from the floor above). Writes at most MaxLightsPerDraw indices into `lights`
// to `out` and returns how many.
int pickLights(const std::vector<PlannedLight>& lights, const Bounds& box, const Bounds& normals,
               int out[MaxLightsPerDraw]);

// Whether some surface in `box` facing a way within `normals` may face `towards` (a direction,
// when `directional`, else a point).
bool mayFace(const Bounds& box, const Bounds& normals, const Vec3& towards, bool directional);

} // namespace nh
