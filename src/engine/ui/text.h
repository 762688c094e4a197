#pragma once
// A block of interface text inside its rect transform: lines split at "\n", a font size in
// interface units, a colour and an alignment in the box.
#include <string>

#include "core/describe.h"
#include "engine/ui/text_anchor.h"

namespace nh {

class Text : public Behaviour {
    NH_COMPONENT(Text);

public:
    std::string text;
    float fontSize = 14;
    Color color{0.2f, 0.2f, 0.2f, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void Describe(ComponentInfo<Text>& c);
};

} // namespace nh
