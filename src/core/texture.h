#pragma once
// Images on the CPU, shared as assets: generated at start-up or read from files. The renderer
// uploads them when first drawn; sprites name a rectangle of a texture.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/asset.h"
#include "core/math.h"

namespace nh {

class Texture : public Asset {
public:
    static constexpr const char* AssetKind = "Texture";
    const char* kind() const override { return AssetKind; }

    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows from the top, 4 bytes a pixel
    bool repeat = true;
    bool smooth = true;
    unsigned version = 0; // bumped when the pixels change, so the renderer uploads again
};

class Sprite : public Asset {
public:
    static constexpr const char* AssetKind = "Sprite";
    const char* kind() const override { return AssetKind; }

    std::shared_ptr<Texture> texture;
    Vec4 rect{0, 0, 1, 1}; // x, y, width, height in UV units of the texture
};

} // namespace nh
