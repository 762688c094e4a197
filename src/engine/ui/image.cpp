/*
 * Registers the image's scene fields and reports its current screen rectangle as state, leaving
 * that entry out when the object has no screen frame.
 */
#include "engine/ui/image.h"

#include "engine/ui/ui_layout.h"

namespace nh {

void Image::Describe(ComponentInfo<Image>& c) {
    c.NH_FIELD(sprite)
        .NH_FIELD(color)
        .NH_FIELD(fillAmount)
        .NH_FIELD(fillMethod)
        .NH_FIELD(fillOrigin)
        .NH_FIELD(raycastTarget)
        .state([](const Image& i) {
            ValueRecord s;
            if (auto f = screenFrame(*i.gameObject())) s.emplace_back("screenRect", rectValue(f->rect));
            return s;
        });
}

} // namespace nh
