#pragma once
// Where text sits in its box (interface text) or around its origin (world text): rows upper,
// middle, lower; columns left, center, right; 0 is upper-left, 8 lower-right.
#include "core/type_info.h"

namespace nh {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

inline const EnumInfo& describeEnum(TextAnchor) {
    static EnumInfo e{"TextAnchor",
                      {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                       "LowerLeft", "LowerCenter", "LowerRight"}};
    return e;
}

} // namespace nh
