#pragma once
// GPU copies of meshes and textures, made when first drawn and dropped once the CPU asset is
// gone. A mesh or texture is uploaded again when its version changes, into the buffers it has.
#include <memory>
#include <unordered_map>

#include "core/mesh.h"
#include "core/texture.h"
#include "engine/render/gl_api.h"

namespace nh::gl {

struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
};

// The vertex layout of every mesh: position, normal, texture coordinate, colour.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

class Resources {
public:
    explicit Resources(const Api& gl);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const GpuMesh& mesh(const std::shared_ptr<const Mesh>& mesh);
    GLuint texture(const std::shared_ptr<const Texture>& texture);
    GLuint white() const { return white_; }
    // Mesh uploads so far, first ones and changes alike.
    int meshUploads() const { return meshUploads_; }
    // Frees the GPU copies of assets that no longer exist.
    void collect();

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        GpuMesh gpu;
        unsigned version = 0;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> source;
        GLuint id = 0;
        unsigned version = 0;
    };
    void upload(const Mesh& m, GpuMesh& gpu);
    void upload(const Texture& t, GLuint id);
    void release(GpuMesh& gpu);

    const Api& gl_;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    GLuint white_ = 0;
    int meshUploads_ = 0;
};

} // namespace nh::gl
