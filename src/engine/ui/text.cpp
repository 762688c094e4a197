#include "engine/ui/text.h"

#include "engine/ui/ui_layout.h"

namespace nh {

void Text::Describe(ComponentInfo<Text>& c) {
    c.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .state([](const Text& t) {
            ValueRecord s;
            if (auto f = screenFrame(*t.gameObject())) s.emplace_back("screenRect", rectValue(f->rect));
            return s;
        });
}

} // namespace nh
