#pragma once
// Text standing in the 3D scene (the door-code sign, a title), drawn by the renderer in the
// object's x-y plane, readable by a viewer looking along its +Z, placed around its origin by `anchor`.
#include <string>

#include "core/describe.h"
#include "engine/ui/text_anchor.h"

namespace nh {

class WorldText : public Behaviour {
    NH_COMPONENT(WorldText);

public:
    std::string text;
    int fontSize = 10;
    float characterSize = 1;
    Color color;
    TextAnchor anchor = TextAnchor::MiddleCenter;

    // Height of one line in the object's local units, before its scale.
    float lineHeight() const { return characterSize * float(fontSize) / 10; }

    static void Describe(ComponentInfo<WorldText>& c) {
        c.NH_FIELD(text).NH_FIELD(fontSize).NH_FIELD(characterSize).NH_FIELD(color).NH_FIELD(anchor);
    }
};

} // namespace nh
