/*
 * Size-checks RGBA pixels, then encodes them through a file-local copy of stb_image_write.
 */
#include "engine/render/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_STATIC
#include <stb_image_write.h>

namespace nh {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // stb reads height rows of width * 4 bytes unchecked, so shorter buffers stop here: 2x2 needs
    // 16.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace nh
