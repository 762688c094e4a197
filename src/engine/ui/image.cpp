#include "engine/ui/image.h"

#include "engine/ui/ui_layout.h"

namespace nh {

void Image::Describe(ComponentInfo<Image>& c) {
    c.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("raycastTarget", &Image::raycastTarget)
        .state([](const Image& i) {
            ValueRecord s;
            if (auto f = screenFrame(*i.gameObject())) s.emplace_back("screenRect", rectValue(f->rect));
            return s;
        });
}

} // namespace nh
