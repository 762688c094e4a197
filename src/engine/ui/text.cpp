/*
 * Registers the text's scene fields and reports its screen rectangle as state whenever a screen
 * frame exists for it.
 */
#include "engine/ui/text.h"

#include "engine/ui/ui_layout.h"

namespace nh {

void Text::Describe(ComponentInfo<Text>& c) {
    c.NH_FIELD(text).NH_FIELD(fontSize).NH_FIELD(color).NH_FIELD(alignment).state([](const Text& t) {
        ValueRecord s;
        if (auto f = screenFrame(*t.gameObject())) s.emplace_back("screenRect", rectValue(f->rect));
        return s;
    });
}

} // namespace nh
