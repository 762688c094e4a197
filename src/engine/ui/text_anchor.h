#pragma once
// Where text sits in its box (interface text) or around its origin (world text): rows upper,
// middle, lower; columns left, center, right; 0 is upper-left, 8 lower-right.
#include "core/describe.h"

namespace nh {

NH_NAMESPACE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                  LowerLeft, LowerCenter, LowerRight);

} // namespace nh
