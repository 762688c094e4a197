#pragma once
// How loud a 3D source is at a distance from the listener: full volume up to the minimum
// distance, then inversely with distance (logarithmic on a decibel scale), held from the
// maximum distance on.

namespace nh {

float logarithmicRolloff(float distance, float minDistance, float maxDistance);
// Between the flat 2D volume (blend 0) and the full 3D rolloff (blend 1).
float spatialGain(float distance, float minDistance, float maxDistance, float spatialBlend);

} // namespace nh
