/*
 * Gives meshes and textures their GL copies on first request and hands back the same ones
 * afterwards. Both caches are keyed by the asset's address: a weak pointer in the entry tells a
 * live asset from a new one at a reused address, and a version number tells when the contents must
 * be sent again. Lookups may upload and so change GL bindings, while collect() frees entries whose
 * asset has died. The destructor deletes GL objects as well, so the context and the Api must
 * outlive this object.
 */
#include "engine/render/gl_resources.h"
#include "engine/render/gl_shaders.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nh::gl {

namespace {
// Clamping comes first so the result fits a byte: 1.5 gives 255 instead of wrapping, and 0.5 gives
// 127.5, which rounds to 128.
uint8_t byte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
} // namespace

// One opaque white texel stands in for a missing texture, so a shader can multiply by its sample
// without a separate case.
Resources::Resources(const Api& gl) : gl_(gl) {
    gl_.GenTextures(1, &white_);
    Texture w;
    w.width = w.height = 1;
    w.rgba = {255, 255, 255, 255};
    upload(w, white_);
}

Resources::~Resources() {
    for (auto& [key, e] : meshes_) release(e.gpu);
    for (auto& [key, e] : textures_) gl_.DeleteTextures(1, &e.id);
    gl_.DeleteTextures(1, &white_);
}

// The mesh must not be null, as its version is read on either path. Adding other entries leaves
// the returned reference valid, but collect() ends it once the mesh has died.
const GpuMesh& Resources::mesh(const std::shared_ptr<const Mesh>& m) {
    MeshEntry& e = meshes_[m.get()];
    // An entry whose mesh died belongs to an older mesh at the same address.
    if (e.source.lock() != m) {
        // Does nothing for a new entry, whose names are all 0. At a reused address it drops the
        // old buffers, so upload() makes new ones.
        release(e.gpu);
        e.source = m;
        e.version = m->version;
        upload(*m, e.gpu);
    } else if (e.version != m->version) {
        e.version = m->version;
        upload(*m, e.gpu);
    }
    return e.gpu;
}

GLuint Resources::texture(const std::shared_ptr<const Texture>& t) {
    // Fewer than width * height * 4 bytes would let TexImage2D read past the array, so such a
    // texture is drawn white; 2 by 2 needs 16. The product is taken in size_t so that large sizes
    // do not overflow int.
    if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < size_t(t->width) * size_t(t->height) * 4)
        return white_;
    TextureEntry& e = textures_[t.get()];
    if (e.source.lock() != t) {
        // A reused address keeps the old GL name, since upload() replaces the image, wrapping and
        // filters.
        if (!e.id) gl_.GenTextures(1, &e.id);
        e.source = t;
        e.version = t->version + 1; // forces the upload below
    }
    if (e.version != t->version) {
        upload(*t, e.id);
        e.version = t->version;
    }
    return e.id;
}

void Resources::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gpu);
            // erase() returns the next entry, so the loop advances by itself only past entries it
            // keeps.
            it = meshes_.erase(it);
        } else
            ++it;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            gl_.DeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else
            ++it;
    }
}

// The position array sets the vertex count; where the other arrays are shorter, the normal points
// up, the coordinate is zero and the colour white.
void Resources::upload(const Mesh& m, GpuMesh& gpu) {
    std::vector<MeshVertex> vertices(m.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
        const Color c = i < m.colors.size() ? m.colors[i] : Color{1, 1, 1, 1};
        v = MeshVertex{{m.vertices[i].x, m.vertices[i].y, m.vertices[i].z},
                       {n.x, n.y, n.z},
                       {uv.x, uv.y},
                       {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}};
    }
    ++meshUploads_;
    // A mesh that changed keeps its buffers; one that changes once is likely to change again.
    const bool again = gpu.vao != 0;
    const GLenum usage = again || m.version != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    if (!again) {
        gl_.GenVertexArrays(1, &gpu.vao);
        gl_.GenBuffers(1, &gpu.vertexBuffer);
        gl_.GenBuffers(1, &gpu.indexBuffer);
    }
    // The vertex array records the index buffer and attribute pointers set while it is bound, so
    // it must be bound first.
    gl_.BindVertexArray(gpu.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), usage);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                   usage);
    const GLsizei stride = sizeof(MeshVertex);
    gl_.EnableVertexAttribArray(Position);
    gl_.VertexAttribPointer(Position, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl_.EnableVertexAttribArray(Normal);
    gl_.VertexAttribPointer(Normal, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl_.EnableVertexAttribArray(Uv);
    gl_.VertexAttribPointer(Uv, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    gl_.EnableVertexAttribArray(VertexColor);
    // GL_TRUE scales the bytes back to 0 to 1: 128 reaches the shader as about 0.502.
    gl_.VertexAttribPointer(VertexColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // Unbound so that a later index buffer binding cannot replace this mesh's own.
    gl_.BindVertexArray(0);
    gpu.indexCount = GLsizei(m.indices.size());
}

void Resources::upload(const Texture& t, GLuint id) {
    gl_.BindTexture(GL_TEXTURE_2D, id);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   t.rgba.data());
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Mipmaps are rebuilt on every upload so the smaller levels match the new image. Without them
    // the minifying filter must be a plain one, as GL's default expects a full chain of levels.
    if (t.smooth && (t.width > 1 || t.height > 1)) {
        gl_.GenerateMipmap(GL_TEXTURE_2D);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
    }
}

void Resources::release(GpuMesh& gpu) {
    if (gpu.vao) gl_.DeleteVertexArrays(1, &gpu.vao);
    if (gpu.vertexBuffer) gl_.DeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) gl_.DeleteBuffers(1, &gpu.indexBuffer);
    // Zeroed names make a second release do nothing and tell upload() to generate new objects.
    gpu = GpuMesh{};
}

} // namespace nh::gl
