#pragma once
// The renderer's shader programs, compiled from one source for GL 3.3 core and GLES 3.0 (only
// the version line differs). Mesh programs come in variants, built when first needed: lit or
// not, with fog or not, and lit ones for an exact number of lamps (and whether any is a spot),
// since a fixed loop costs software GL far less than a loop over a count it learns per draw.
#include <array>
#include <string>

#include "engine/render/gl_api.h"

namespace nh::gl {

constexpr int MaxLights = 8;

// Attribute slots shared by every program.
enum Attribute : GLuint { Position = 0, Normal = 1, Uv = 2, VertexColor = 3 };

struct MeshProgram {
    GLuint id = 0;
    bool failed = false;
    unsigned pass = 0; // the pass whose camera uniforms it holds
    GLint model = -1, viewProjection = -1, normalMatrix = -1, mainTexST = -1, mainTex = -1, color = -1;
    GLint ambient = -1, fogPlane = -1, fogRange = -1, fogColor = -1;
    GLint lightPos = -1, lightColor = -1, lightSpot = -1;
};

struct SpriteProgram {
    GLuint id = 0;
    GLint matrix = -1, texture = -1;
};

class Programs {
public:
    // Builds the sprite program and two mesh variants, so a broken shader shows at start-up.
    bool build(const Api& gl, std::string* error);
    void release(const Api& gl);
    // The variant for a material and lamp count; null if it does not compile (logged once).
    MeshProgram* mesh(const Api& gl, bool lit, int lights, bool fog, bool spot);
    SpriteProgram sprite;

private:
    static size_t slot(bool lit, int lights, bool fog, bool spot);
    // Unlit, then lit by 0..MaxLights lamps, each with and without spot cones; each with and
    // without fog.
    std::array<MeshProgram, 2 * (2 + 2 * (MaxLights + 1))> meshes_;
};

} // namespace nh::gl
