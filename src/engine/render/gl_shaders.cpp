/*
 * Builds the GLSL programs that draw meshes and sprites. One pair of mesh sources yields many
 * variants: #define lines placed between the version header and the body set lighting, light
 * count, spot cones and fog. Programs::build() makes the sprite program and two mesh variants up
 * front and reports failure to its caller; mesh() compiles the others when first asked and keeps
 * them in a table indexed by slot(). The programs stay until release() is called with the context
 * current.
 */
#include "engine/render/gl_shaders.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/log.h"

namespace nh::gl {

namespace {

// The attribute locations are fixed here, so vertex arrays must be set up with the same numbers.
// The normal is left unnormalised because interpolation would change its length anyway; the
// fragment shader normalises it. With uMainTexST (2, 2, 0.5, 0), the coordinate (0.25, 1) becomes
// (1, 2).
const char* const MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST; // scale in xy, offset in zw
uniform vec4 uFogPlane;  // the camera's forward and offset: a point's depth in front of it
out vec2 vUv;
out vec4 vColor;
#ifdef LIT
out vec3 vWorld;
out vec3 vNormal;
#endif
#ifdef FOG
out float vDepth;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
#ifdef LIT
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
#endif
#ifdef FOG
    vDepth = dot(uFogPlane.xyz, world.xyz) + uFogPlane.w;
#endif
    gl_Position = uViewProjection * world;
}
)";

// With w 0 a light's vector is used as it stands and distance does not dim it. A light of range 10
// at distance 5 has d2 25, x 0.25 and edge 0.9375, so facing it head on k is 0.879 / 26, about
// 0.034; at distance 10 edge is 0. The floor on d2 avoids dividing by zero at the light itself. A
// spot of (0, 0, 0, 1) multiplies by 1, so plain lights can share a SPOT variant. Fog from 10 to
// 30 leaves half the colour at depth 20; alpha is untouched.
const char* const MeshFragment = R"(
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uAmbient;
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];   // position, w 1; or the way to a directional light, w 0
uniform vec4 uLightColor[LIGHTS]; // colour times intensity; w: 1 / range squared
uniform vec4 uLightSpot[LIGHTS];  // spot cone: axis times sharpness, offset; (0, 0, 0, 1) for none
#endif
#ifdef FOG
uniform vec2 uFogRange; // 1 / (end - start), end
uniform vec3 uFogColor;
in float vDepth;
#endif
in vec2 vUv;
in vec4 vColor;
#ifdef LIT
in vec3 vWorld;
in vec3 vNormal;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    // Images are stored top row first; texture coordinates count from the bottom.
    vec4 albedo = texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y)) * uColor * vColor;
    vec3 rgb = albedo.rgb;
#ifdef LIT
    vec3 light = uAmbient;
#if LIGHTS > 0
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld * uLightPos[i].w;
        float d2 = max(dot(d, d), 1e-8);
        // Inverse square past a metre, windowed to nothing at the range; none for the sky.
        float x = d2 * uLightColor[i].w;
        float edge = clamp(1.0 - x * x, 0.0, 1.0);
        float k = max(dot(n, d), 0.0) * inversesqrt(d2) * edge * edge / (1.0 + d2 * uLightPos[i].w);
#ifdef SPOT
        k *= clamp(dot(d, uLightSpot[i].xyz) * -inversesqrt(d2) + uLightSpot[i].w, 0.0, 1.0);
#endif
        light += uLightColor[i].rgb * k;
    }
#endif
    rgb *= light;
#endif
#ifdef FOG
    rgb = mix(uFogColor, rgb, clamp((uFogRange.y - vDepth) * uFogRange.x, 0.0, 1.0));
#endif
    fragColor = vec4(rgb, albedo.a);
}
)";

// Uses the mesh shader's locations for position, coordinate and colour and skips the normal's, so
// the mesh vertex layout can feed it too.
const char* const SpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The flip makes v 1 sample the first stored row, as in the mesh shader. Tint and opacity come
// from the vertex colour alone.
const char* const SpriteFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
}
)";

// GLSL wants #version ahead of everything else, so this must come before the defines. GLSL ES
// gives fragment shaders no default float precision, hence the extra lines.
std::string header(const Api& gl) {
    return gl.es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Returns 0 on failure with the shader already deleted, so the caller has nothing to free.
GLuint compile(const Api& gl, GLenum kind, const std::string& source, std::string* error) {
    GLuint s = gl.CreateShader(kind);
    const char* text = source.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so the text is terminated even when the driver reports an
        // empty log.
        std::vector<char> log(size_t(length > 0 ? length : 1));
        gl.GetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        if (error) *error = std::string("shader: ") + log.data();
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

// Both stages get the same defines, because the vertex outputs must pair with the fragment inputs:
// FOG in the fragment stage alone would leave vDepth without a source.
GLuint link(const Api& gl, const std::string& defines, const char* vertex, const char* fragment,
            std::string* error) {
    GLuint vs = compile(gl, GL_VERTEX_SHADER, header(gl) + defines + vertex, error);
    if (!vs) return 0;
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, header(gl) + defines + fragment, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    gl.LinkProgram(p);
    // GL keeps an attached shader until its program is deleted, so from here on the program is the
    // only thing to free, whether or not linking worked.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader link: ") + log;
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

// LIGHTS is defined even when unlit because the shader tests it with #if. Spot and the light count
// are dropped without lighting, so two lit lights with fog give LIT, LIGHTS 2 and FOG, while unlit
// gives LIGHTS 0.
std::string defines(bool lit, int lights, bool fog, bool spot) {
    std::string d;
    if (lit) d += "#define LIT 1\n";
    if (lit && spot) d += "#define SPOT 1\n";
    d += "#define LIGHTS " + std::to_string(lit ? lights : 0) + "\n";
    if (fog) d += "#define FOG 1\n";

    return d;
}

// A uniform the variant does not use, such as uLightPos when unlit, gets location -1. GL ignores
// values set there, so drawing code need not know which uniforms a variant has.
bool buildMesh(const Api& gl, MeshProgram& p, bool lit, int lights, bool fog, bool spot, std::string* error) {
    p.id = link(gl, defines(lit, lights, fog, spot), MeshVertex, MeshFragment, error);
    if (!p.id) return false;
    auto at = [&](const char* name) { return gl.GetUniformLocation(p.id, name); };
    p.model = at("uModel");
    p.viewProjection = at("uViewProjection");
    p.normalMatrix = at("uNormalMatrix");
    p.mainTexST = at("uMainTexST");
    p.mainTex = at("uMainTex");
    p.color = at("uColor");
    p.ambient = at("uAmbient");
    p.fogPlane = at("uFogPlane");
    p.fogRange = at("uFogRange");
    p.fogColor = at("uFogColor");
    p.lightPos = at("uLightPos");
    p.lightColor = at("uLightColor");
    p.lightSpot = at("uLightSpot");
    return true;
}

} // namespace

// Compiles the plainest mesh variant and the fullest one. On failure the programs already built
// remain for release() to delete.
bool Programs::build(const Api& gl, std::string* error) {
    sprite.id = link(gl, "", SpriteVertex, SpriteFragment, error);
    if (!sprite.id) return false;
    sprite.matrix = gl.GetUniformLocation(sprite.id, "uMatrix");
    sprite.texture = gl.GetUniformLocation(sprite.id, "uTexture");
    for (auto [lit, lights, fog, spot] :
         {std::tuple{false, 0, false, false}, std::tuple{true, MaxLights, true, true}})
        if (!buildMesh(gl, meshes_[slot(lit, lights, fog, spot)], lit, lights, fog, spot, error))
            return false;
    return true;
}

// Unlit takes slots 0 and 1, without and with fog. Two lights with spot make variant 1 + 4 + 1 =
// 6, so slot 12, or 13 with fog. The highest is 4 * MaxLights + 5, and the table must have room
// for it.
size_t Programs::slot(bool lit, int lights, bool fog, bool spot) {
    const int variant = lit ? 1 + 2 * std::clamp(lights, 0, MaxLights) + (spot ? 1 : 0) : 0;
    return size_t(variant * 2 + (fog ? 1 : 0));
}

MeshProgram* Programs::mesh(const Api& gl, bool lit, int lights, bool fog, bool spot) {
    // Clamped before building too, so the compiled light count is the one the slot stands for.
    lights = lit ? std::clamp(lights, 0, MaxLights) : 0;
    MeshProgram& p = meshes_[slot(lit, lights, fog, spot)];
    if (!p.id && !p.failed) {
        std::string error;
        if (!buildMesh(gl, p, lit, lights, fog, spot, &error)) {
            // Remembered so that a broken variant is compiled and logged once, not on every call;
            // later calls just return null.
            p.failed = true;
            log::error("render: " + error);
        }
    }
    return p.id ? &p : nullptr;
}

void Programs::release(const Api& gl) {
    for (MeshProgram& p : meshes_)
        if (p.id) gl.DeleteProgram(p.id);
    if (sprite.id) gl.DeleteProgram(sprite.id);
    // Clears the failed marks along with the ids, so variants may be tried again and a second
    // release deletes nothing.
    meshes_ = {};
    sprite = {};
}

} // namespace nh::gl
