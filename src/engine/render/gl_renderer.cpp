/*
 * Carries out a FramePlan with GL calls. GlRenderer::create loads the entry points, builds the
 * programs and sets up the sprite buffer; draw then waits for the previous frame, clears, runs
 * each camera pass, and lays the interface on top at full size. Passes may go to a smaller target
 * that is stretched onto the window first. Meshes have their own buffers, while texts, canvases,
 * particles and the interface share one sprite buffer that is refilled for each of them. The
 * context must be current for all of it, including the destructor.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/font_atlas.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_resources.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_file.h"
#include "engine/render/sprite_geometry.h"

namespace nh {

// Tracks what is bound or already uploaded, so a method that changes GL state has to keep these
// fields in step.
struct GlRenderer::Impl {
    gl::Api gl;
    gl::Programs programs;
    std::unique_ptr<gl::Resources> resources;
    GLuint spriteVao = 0, spriteBuffer = 0;
    // Scratch lists shared by all sprite drawing. Each user clears them, fills them and uploads
    // before drawing, so nothing in them outlasts one draw item.
    std::vector<SpriteVertex> sprites;
    std::vector<SpriteRun> runs;
    FrameStats stats;
    unsigned frames = 0;
    // Set when the last frame's commands were handed over: the next frame waits for it, so the
    // driver never holds more than one frame of work. Without that, a software rasteriser whose
    // threads are starved (a busy machine, an offscreen window with nothing to pace the swap)
    // queues frame after frame and its memory climbs by hundreds of megabytes a second.
    GLsync lastFrame = nullptr;

    // The smaller target the cameras draw into at a render scale below 1.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    // The size the target was made with, zero when there is none.
    int sceneW = 0, sceneH = 0;

    // The mesh program now in use, or null after a sprite draw or at the start of a pass, which
    // forces the next mesh to bind its own.
    const gl::MeshProgram* current = nullptr;
    unsigned passStamp = 0; // counts passes, so each program takes a camera's uniforms once

    ~Impl() {
        // A null pointer here means the entry points never loaded, so no GL object exists and no
        // call is possible.
        if (!gl.DeleteBuffers) return;
        if (lastFrame) gl.DeleteSync(lastFrame);
        // Released by hand while the GL table is still there for it to use.
        resources.reset();
        if (spriteBuffer) gl.DeleteBuffers(1, &spriteBuffer);
        if (spriteVao) gl.DeleteVertexArrays(1, &spriteVao);
        releaseSceneTarget();
        programs.release(gl);
    }

    void releaseSceneTarget() {
        if (sceneFbo) gl.DeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) gl.DeleteRenderbuffers(1, &sceneColor);
        if (sceneDepth) gl.DeleteRenderbuffers(1, &sceneDepth);
        // Zeroed names make a second call harmless and tell bindSceneTarget to build a new target.
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneW = sceneH = 0;
    }

    // Binds a colour and depth target of w x h, made or remade as needed; false if the driver
    // refuses it, and the frame is then drawn at full size.
    bool bindSceneTarget(int w, int h) {
        // The buffers' storage has a fixed size, so another size means a new target.
        if (sceneFbo && (sceneW != w || sceneH != h)) releaseSceneTarget();
        if (!sceneFbo) {
            gl.GenFramebuffers(1, &sceneFbo);
            gl.GenRenderbuffers(1, &sceneColor);
            gl.GenRenderbuffers(1, &sceneDepth);
            gl.BindRenderbuffer(GL_RENDERBUFFER, sceneColor);
            gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            gl.BindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
            gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
            gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
            sceneW = w;
            sceneH = h;
            // On failure the window's framebuffer is bound again before returning, so that the
            // caller's drawing lands there. The names are zeroed, so the next scaled frame tries
            // again.
            if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
                releaseSceneTarget();
                return false;
            }
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        return true;
    }

    // The vertex array remembers these attribute layouts together with the buffer bound now. Later
    // uploads refill that same buffer, so the layout is set only once.
    void setUpSprites() {
        gl.GenVertexArrays(1, &spriteVao);
        gl.GenBuffers(1, &spriteBuffer);
        gl.BindVertexArray(spriteVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
        const GLsizei stride = sizeof(SpriteVertex);
        gl.EnableVertexAttribArray(gl::Position);
        gl.VertexAttribPointer(gl::Position, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
        gl.EnableVertexAttribArray(gl::Uv);
        gl.VertexAttribPointer(gl::Uv, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
        gl.EnableVertexAttribArray(gl::VertexColor);
        // Normalised: a byte of 255 reaches the shader as 1.0.
        gl.VertexAttribPointer(gl::VertexColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                               reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
        gl.BindVertexArray(0);
    }

    // Replaces the buffer's whole contents. Draws issued earlier still use the data they were
    // given, so one buffer can serve many draws in a frame.
    void uploadSprites() {
        gl.BindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprites.size() * sizeof(SpriteVertex)), sprites.data(),
                      GL_STREAM_DRAW);
    }

    // The last two factors govern alpha: additive drawing leaves the stored alpha alone, and alpha
    // blending of 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
    void setBlend(Material::Blend b) {
        if (b == Material::Blend::Opaque) {
            gl.Disable(GL_BLEND);
            return;
        }
        gl.Enable(GL_BLEND);
        // Keep the framebuffer's alpha meaningful too, for screenshots.
        if (b == Material::Blend::Additive)
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Sets what stays the same for a whole pass. The program must be in use already, as uniform
    // calls act on the current one.
    void usePassUniforms(const gl::MeshProgram& p, const FramePlan& plan, const CameraPass& pass) {
        const Mat4 viewProjection = pass.projection * pass.view;
        gl.UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const Color& a = plan.lighting.ambientLight;
        gl.Uniform3f(p.ambient, a.r, a.g, a.b);
        const Vec3& f = pass.forward;
        // The dot product of this plane with a world point (x, y, z, 1) is its depth along the
        // view. For a camera at z = 5 looking along +z the plane is (0, 0, 1, -5), and a point at
        // z = 15 has depth 10.
        gl.Uniform4f(p.fogPlane, f.x, f.y, f.z, -glm::dot(f, pass.position));
        const float start = plan.lighting.fogStartDistance, end = plan.lighting.fogEndDistance;
        // Sent as a reciprocal and the end: fog from 10 to 30 gives 0.05 and 30. The floor avoids
        // a division by zero when both distances are equal.
        gl.Uniform2f(p.fogRange, 1.0f / std::max(end - start, 1e-4f), end);
        gl.Uniform1i(p.mainTex, 0);
    }

    // Packs each lamp into three vectors, in the order pickLights chose them.
    void setLights(const gl::MeshProgram& p, const FramePlan& plan, const DrawItem& d) {
        if (d.lightCount == 0) return;
        Vec4 pos[MaxLightsPerDraw], color[MaxLightsPerDraw], spot[MaxLightsPerDraw];
        for (int i = 0; i < d.lightCount; ++i) {
            const PlannedLight& l = plan.lights[size_t(d.lights[i])];
            const bool directional = l.type == Light::Type::Directional;
            // The last component tells the kinds apart: 0 marks a direction, turned round to point
            // towards the light, and 1 marks a position.
            pos[i] = directional ? Vec4(-l.direction, 0) : Vec4(l.position, 1);
            // The fourth component is the inverse squared range, 0.01 for a range of 10, and zero
            // for directional light, which has no range.
            color[i] = Vec4(l.color, directional ? 0.0f : 1.0f / (l.range * l.range));
            // No slope and an offset of 1 mean full strength in every direction, for lamps that
            // are not spots.
            spot[i] = Vec4(0, 0, 0, 1);
            if (l.type == Light::Type::Spot) {
                // Full strength inside the inner quarter of the cone's edge, none outside it.
                const float inner = l.cosHalfAngle + (1 - l.cosHalfAngle) * 0.25f;
                // Slope and offset of a ramp over the cosine. With cosHalfAngle 0.8, inner is
                // 0.85, sharp is 20 and the offset is -16, so the ramp runs from 0 at cosine 0.8
                // to 1 at 0.85.
                const float sharp = 1.0f / std::max(inner - l.cosHalfAngle, 1e-4f);
                spot[i] = Vec4(l.direction * sharp, -l.cosHalfAngle * sharp);
            }
        }
        // The vectors lie one after another in the array, so the address of the first serves for
        // all; only the lamps in use are sent.
        gl.Uniform4fv(p.lightPos, d.lightCount, glm::value_ptr(pos[0]));
        gl.Uniform4fv(p.lightColor, d.lightCount, glm::value_ptr(color[0]));
        gl.Uniform4fv(p.lightSpot, d.lightCount, glm::value_ptr(spot[0]));
    }

    // Draws one mesh of either queue. Blending, depth writes and culling are set by drawPass
    // beforehand.
    void drawMesh(const FramePlan& plan, const CameraPass& pass, const DrawItem& d) {
        const Material& m = *d.material;
        bool spot = false;
        for (int i = 0; i < d.lightCount; ++i)
            spot = spot || plan.lights[size_t(d.lights[i])].type == Light::Type::Spot;
        // The program variant depends on lighting, number of lamps, fog and whether any lamp is a
        // spot.
        gl::MeshProgram* p = programs.mesh(gl, m.lit, d.lightCount, plan.lighting.fog, spot);
        // Without a program the draw is skipped and not counted.
        if (!p) return;
        if (current != p) {
            gl.UseProgram(p->id);
            current = p;
        }
        // Uniforms stay with their program, so the camera's values are sent once per pass to each
        // program that is used in it.
        if (p->pass != passStamp) {
            usePassUniforms(*p, plan, pass);
            p->pass = passStamp;
        }
        // Glows and beams carry their colour as "_TintColor", drawn at twice its value.
        const bool tinted = m.colors.count("_TintColor") != 0;
        // A tint of (0.5, 0.5, 0.5, 0.5) comes out as plain white at full alpha. Red, green and
        // blue may pass 1; alpha is capped.
        Color c = tinted ? m.getColor("_TintColor") : m.color();
        if (tinted) c = Color{c.r * 2, c.g * 2, c.b * 2, std::min(1.0f, c.a * 2)};
        gl.Uniform4f(p->color, c.r, c.g, c.b, c.a);
        const Vec2 scale = m.getTextureScale("_MainTex"), offset = m.getTextureOffset("_MainTex");
        gl.Uniform4f(p->mainTexST, scale.x, scale.y, offset.x, offset.y);
        // Added light fades to nothing in fog rather than to the fog's colour.
        const Color fog = m.blend == Material::Blend::Additive ? Color{0, 0, 0, 1} : plan.lighting.fogColor;
        gl.Uniform3f(p->fogColor, fog.r, fog.g, fog.b);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, resources->texture(m.mainTexture()));
        gl.UniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(d.model));
        if (m.lit) {
            // The inverse transpose keeps normals at right angles to the surface when the model is
            // scaled unevenly.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
            gl.UniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            setLights(*p, plan, d);
        }
        // Clockwise is the front here, and a mirrored model turns that round. It is set for every
        // mesh, so no draw inherits it from the one before.
        gl.FrontFace(d.mirrored ? GL_CCW : GL_CW);
        const gl::GpuMesh& mesh = resources->mesh(d.mesh);
        gl.BindVertexArray(mesh.vao);
        // The null pointer is an offset of zero into the index buffer held by the vertex array.
        gl.DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.objects += d.members;
    }

    // Builds the glyph quads in the text's own space. Nothing is drawn or counted when there is no
    // font or no glyph.
    void drawText(const CameraPass& pass, const DrawItem& d) {
        const FontAtlas* font = FontAtlas::shared();
        if (!font) return;
        sprites.clear();
        buildWorldText(*d.text, *font, sprites);
        if (sprites.empty()) return;
        uploadSprites();
        gl.UseProgram(programs.sprite.id);
        // The sprite program has replaced the mesh program, so the next mesh must bind its own
        // again.
        current = nullptr;
        const Mat4 matrix = pass.projection * pass.view * d.model;
        gl.UniformMatrix4fv(programs.sprite.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
        gl.Uniform1i(programs.sprite.texture, 0);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, resources->texture(font->texture));
        // Set here because the blended item before this one may have been additive.
        setBlend(Material::Blend::Alpha);
        gl.BindVertexArray(spriteVao);
        gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(sprites.size()));
        ++stats.drawCalls;
        ++stats.objects;
    }

    // A world-space canvas in the blended queue: its interface geometry in the canvas's plane,
    // depth-tested against the scene.
    void drawCanvas(const FramePlan& plan, const CameraPass& pass, const DrawItem& d) {
        // The index refers to this same plan, so a draw must not be mixed with the canvases of
        // another.
        const WorldCanvasDraw& c = plan.canvases[size_t(d.canvas)];
        sprites.clear();
        runs.clear();
        buildUiGeometry(c.items, FontAtlas::shared(), sprites, runs);
        if (runs.empty()) return;
        uploadSprites();
        gl.UseProgram(programs.sprite.id);
        current = nullptr;
        const Mat4 matrix = pass.projection * pass.view * d.model;
        gl.UniformMatrix4fv(programs.sprite.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
        gl.Uniform1i(programs.sprite.texture, 0);
        gl.ActiveTexture(GL_TEXTURE0);
        setBlend(Material::Blend::Alpha);
        gl.BindVertexArray(spriteVao);
        // All runs share one upload, and each draws its own range of it. A run without a texture
        // uses the white one, which leaves the vertex colours as they are.
        for (const SpriteRun& r : runs) {
            if (r.count == 0) continue;
            gl.BindTexture(GL_TEXTURE_2D, r.texture ? resources->texture(r.texture) : resources->white());
            gl.DrawArrays(GL_TRIANGLES, GLint(r.first), GLsizei(r.count));
            ++stats.drawCalls;
        }
        ++stats.objects;
    }

    // One emitter's particles in one draw, turned to face the camera.
    void drawParticles(const CameraPass& pass, const DrawItem& d) {
        const ParticleSystem& ps = *d.particles;
        const std::shared_ptr<Sprite> sprite = ps.sprite ? ps.sprite : defaultParticleSprite();
        // The matrix is indexed by column first, so these three values form the first row of the
        // view, which is the camera's right in world space; the second row is its up.
        const Vec3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
        const Vec3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
        const bool additive = ps.blend == ParticleSystem::BlendMode::Additive;
        sprites.clear();
        buildParticleQuads(ps, right, up, pass.position, !additive, sprite->rect, sprites);
        if (sprites.empty()) return;
        uploadSprites();
        gl.UseProgram(programs.sprite.id);
        current = nullptr;
        // The quads are already in world space, so there is no model matrix.
        const Mat4 matrix = pass.projection * pass.view;
        gl.UniformMatrix4fv(programs.sprite.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
        gl.Uniform1i(programs.sprite.texture, 0);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, resources->texture(sprite->texture));
        setBlend(additive ? Material::Blend::Additive : Material::Blend::Alpha);
        gl.BindVertexArray(spriteVao);
        gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(sprites.size()));
        ++stats.drawCalls;
        ++stats.objects;
    }

    void drawPass(const FramePlan& plan, const CameraPass& pass, float scale) {
        PixelRect v = pass.viewport;
        // Both edges are scaled and rounded, not the width, so that neighbouring viewports still
        // meet. At 0.5, spans 0 to 33 and 33 to 66 become 0 to 17 and 17 to 33; rounding each
        // width alone would end the second at 34.
        if (scale != 1) {
            const int x1 = int(std::lround(float(v.x + v.width) * scale));
            const int y1 = int(std::lround(float(v.y + v.height) * scale));
            v.x = int(std::lround(float(v.x) * scale));
            v.y = int(std::lround(float(v.y) * scale));
            v.width = std::max(1, x1 - v.x);
            v.height = std::max(1, y1 - v.y);
        }
        gl.Viewport(v.x, v.y, v.width, v.height);
        // A clear ignores the viewport but obeys the scissor, which keeps one camera from wiping
        // another's part of the screen.
        gl.Scissor(v.x, v.y, v.width, v.height);
        gl.Enable(GL_SCISSOR_TEST);
        // A depth clear does nothing while depth writes are off.
        gl.DepthMask(GL_TRUE);
        if (pass.clear == Camera::ClearFlags::SolidColor) {
            gl.ClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (pass.clear == Camera::ClearFlags::Depth) {
            gl.Clear(GL_DEPTH_BUFFER_BIT);
        }
        // Together these make every program take this camera's uniforms afresh when first used in
        // the pass.
        current = nullptr;
        ++passStamp;
        gl.Enable(GL_DEPTH_TEST);
        // Equal depth has to pass, because a mesh with several unbatched materials is drawn once
        // for each at the same depth.
        gl.DepthFunc(GL_LEQUAL);
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        setBlend(Material::Blend::Opaque);
        for (const DrawItem& d : pass.opaque) drawMesh(plan, pass, d);

        // Blended surfaces are seen from both sides and do not hide what comes after them.
        gl.DepthMask(GL_FALSE);
        // The transparent loop walks the queue in its sorted order, and each kind of item sets its
        // own blending.
        gl.Disable(GL_CULL_FACE);
        for (const DrawItem& d : pass.transparent) {
            if (d.text) {
                drawText(pass, d);
                continue;
            }
            if (d.canvas >= 0) {
                drawCanvas(plan, pass, d);
                continue;
            }
            if (d.particles) {
                drawParticles(pass, d);
                continue;
            }
            setBlend(d.material->blend);
            drawMesh(plan, pass, d);
        }
        // Put back for the clear of the next pass or frame.
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_SCISSOR_TEST);
    }

    // Draws straight to the window after the cameras, without depth test or culling, so the order
    // of the list decides what lies on top.
    void drawUi(const FramePlan& plan) {
        sprites.clear();
        runs.clear();
        buildUiGeometry(plan.ui, FontAtlas::shared(), sprites, runs);
        if (runs.empty()) return;
        uploadSprites();
        gl.Viewport(0, 0, plan.width, plan.height);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        setBlend(Material::Blend::Alpha);
        gl.UseProgram(programs.sprite.id);
        current = nullptr;
        // One unit is one pixel, with the origin at the bottom left.
        const Mat4 ortho = glm::ortho(0.0f, float(plan.width), 0.0f, float(plan.height), -1.0f, 1.0f);
        gl.UniformMatrix4fv(programs.sprite.matrix, 1, GL_FALSE, glm::value_ptr(ortho));
        gl.Uniform1i(programs.sprite.texture, 0);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindVertexArray(spriteVao);
        for (const SpriteRun& r : runs) {
            if (r.count == 0) continue;
            gl.BindTexture(GL_TEXTURE_2D, r.texture ? resources->texture(r.texture) : resources->white());
            gl.DrawArrays(GL_TRIANGLES, GLint(r.first), GLsizei(r.count));
            ++stats.drawCalls;
            ++stats.uiDraws;
        }
    }
};

// Returns null with a message in error, if given, when there is no context, an entry point is
// missing or the programs do not build.
std::unique_ptr<GlRenderer> GlRenderer::create(GlLoader loader, std::string* error) {
    auto impl = std::make_unique<Impl>();
    // Looked up on its own ahead of the full load, because the version string decides the es flag
    // that load needs.
    auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(loader("glGetString"));
    const GLubyte* version = getString ? getString(GL_VERSION) : nullptr;
    if (!version) {
        if (error) *error = "no current OpenGL context";
        return nullptr;
    }
    // On OpenGL ES the version string begins with these words, while desktop GL begins with the
    // number.
    const bool es = std::string(reinterpret_cast<const char*>(version)).rfind("OpenGL ES", 0) == 0;
    if (!impl->gl.load(loader, es, error)) {
        // Emptied so that the destructor does not call through a partly filled table.
        impl->gl = gl::Api{};
        return nullptr;
    }
    if (!impl->programs.build(impl->gl, error)) return nullptr;
    impl->resources = std::make_unique<gl::Resources>(impl->gl);
    impl->setUpSprites();
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as its deletion requires.
GlRenderer::~GlRenderer() = default;

// Draws one plan to the window's framebuffer and returns the counts of what was issued, with
// cameras, lights, batches and occluded draws copied from the plan.
FrameStats GlRenderer::draw(const FramePlan& plan) {
    Impl& r = *impl_;
    const gl::Api& gl = r.gl;
    if (r.lastFrame) {
        // A second at most: a lost context must not hang the game.
        gl.ClientWaitSync(r.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1000000000));
        gl.DeleteSync(r.lastFrame);
        r.lastFrame = nullptr;
    }
    width_ = plan.width;
    height_ = plan.height;
    r.stats = {};
    r.stats.cameras = plan.stats.cameras;
    r.stats.lights = plan.stats.lights;
    r.stats.staticBatches = plan.stats.staticBatches;
    r.stats.occluded = plan.stats.occluded;

    // Black wherever no camera draws: the bars beside a narrowed viewport.
    gl.Disable(GL_SCISSOR_TEST);
    // This clear covers the whole window, which is why the scissor is switched off and all writes
    // are switched on around it.
    gl.Viewport(0, 0, plan.width, plan.height);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Rounded to whole pixels and at least 1, so a tiny window still has a target.
    const int sw = std::max(1, int(std::lround(float(plan.width) * renderScale_)));
    const int sh = std::max(1, int(std::lround(float(plan.height) * renderScale_)));
    // The target is asked for last, so it is only made when it is smaller than the window and some
    // camera will draw into it.
    const bool scaled =
        (sw < plan.width || sh < plan.height) && !plan.passes.empty() && r.bindSceneTarget(sw, sh);
    if (scaled) {
        gl.Viewport(0, 0, sw, sh);
        // The clear colour is still the black set above.
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Taken from the rounded width: 1001 pixels at 0.5 give 501, so the scale is about 0.5005.
    const float scale = scaled ? float(sw) / float(plan.width) : 1.0f;
    for (const CameraPass& pass : plan.passes) r.drawPass(plan, pass, scale);
    if (scaled) {
        // The blit is clipped by the scissor, which drawPass leaves switched off. Only colour is
        // copied, as the interface needs no depth.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneFbo);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.BlitFramebuffer(0, 0, sw, sh, 0, 0, plan.width, plan.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (r.sceneFbo && renderScale_ >= 1) {
        // Back at full scale the smaller target is freed; below it, it is kept for the next frame.
        r.releaseSceneTarget();
    }
    // Comes after the blit, so text stays sharp at a low render scale.
    r.drawUi(plan);
    gl.BindVertexArray(0);
    gl.FrontFace(GL_CW);
    if (++r.frames % 120 == 0) r.resources->collect();
    // Placed after all of the frame's commands, so the wait in the next draw covers the whole
    // frame.
    r.lastFrame = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return r.stats;
}

// The finite test is needed because a NaN would pass through the clamp; such values and infinities
// give full scale.
void GlRenderer::setRenderScale(float scale) {
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, MinRenderScale, 1.0f) : 1.0f;
}

void GlRenderer::finish() const {
    impl_->gl.Finish();
}

int GlRenderer::meshUploads() const {
    return impl_->resources->meshUploads();
}

// Reads the size of the last plan drawn, as four bytes per pixel with the top row first.
std::vector<uint8_t> GlRenderer::readPixels() const {
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4);
    if (pixels.empty()) return pixels;
    impl_->gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    impl_->gl.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads rows from the bottom.
    const size_t row = size_t(width_) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    // With a height of 3, row 0 of the result comes from row 2 of what GL gave.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pixels[size_t(height_ - 1 - y) * row], row, &flipped[size_t(y) * row]);
    // Alpha left over from blending would make the picture see-through, so it is set to opaque.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

bool GlRenderer::screenshot(const std::string& path) const {
    // With an empty frame there is no picture to write.
    if (width_ <= 0 || height_ <= 0) return false;
    return writePng(path, width_, height_, readPixels());
}

std::string GlRenderer::description() const {
    auto str = [&](GLenum e) {
        // A null answer becomes "?", since building a string from null is undefined.
        const GLubyte* s = impl_->gl.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

} // namespace nh
