/*
 * Builds a table of GL function pointers from one macro list that is expanded in two places: in
 * Api, where each row becomes a member that starts as null, and in Api::load, where each row
 * becomes a lookup by name. The renderer then calls GL through the table, as in gl.Clear(...), so
 * the members carry the GL names without their prefix. Nothing may be called through it before
 * load has returned true, and the lookup as well as later calls need a current context.
 */
#pragma once
// The GL entry points the renderer uses, looked up from the current context at start-up. The
// list is the part of OpenGL ES 3.0 that desktop OpenGL 3.3 core shares, so one code path runs
// on both. Included by the renderer's .cpp files only.
#include <string>

// Must stand before the include. With prototypes off, the header still gives the GL types,
// constants and function pointer types, but declares no functions. A direct call such as
// glClear(...) then fails to compile instead of slipping past the table, and the renderer needs no
// GL library at link time.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace nh::gl {

// Each row holds the pointer type, the member name and the symbol to look up, and X decides what
// is made of them. To use another GL function, add one row here and both expansions follow. The
// type has to match the symbol, because load casts the pointer without any check. Each row is
// required: a single missing symbol makes load fail, so an entry point that only some contexts
// have does not belong here. All rows but the last end in a backslash, and a line comment among
// them would swallow the rows after it.
#define NH_GL_FUNCTIONS(X)                                                                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, "glActiveTexture")                                              \
    X(PFNGLATTACHSHADERPROC, AttachShader, "glAttachShader")                                                 \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, "glBindAttribLocation")                               \
    X(PFNGLBINDBUFFERPROC, BindBuffer, "glBindBuffer")                                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, "glBindFramebuffer")                                        \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, "glBindRenderbuffer")                                     \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, "glBlitFramebuffer")                                        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, "glCheckFramebufferStatus")                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, "glDeleteFramebuffers")                               \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, "glDeleteRenderbuffers")                            \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, "glFramebufferRenderbuffer")                \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, "glGenFramebuffers")                                        \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, "glGenRenderbuffers")                                     \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, "glRenderbufferStorage")                            \
    X(PFNGLBINDTEXTUREPROC, BindTexture, "glBindTexture")                                                    \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, "glBindVertexArray")                                        \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, "glBlendFuncSeparate")                                  \
    X(PFNGLBUFFERDATAPROC, BufferData, "glBufferData")                                                       \
    X(PFNGLCLEARPROC, Clear, "glClear")                                                                      \
    X(PFNGLCLEARCOLORPROC, ClearColor, "glClearColor")                                                       \
    X(PFNGLCOLORMASKPROC, ColorMask, "glColorMask")                                                          \
    X(PFNGLCOMPILESHADERPROC, CompileShader, "glCompileShader")                                              \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, "glCreateProgram")                                              \
    X(PFNGLCREATESHADERPROC, CreateShader, "glCreateShader")                                                 \
    X(PFNGLCULLFACEPROC, CullFace, "glCullFace")                                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, "glDeleteBuffers")                                              \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, "glDeleteProgram")                                              \
    X(PFNGLDELETESHADERPROC, DeleteShader, "glDeleteShader")                                                 \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, "glDeleteTextures")                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, "glDeleteVertexArrays")                               \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, "glDepthFunc")                                                          \
    X(PFNGLDEPTHMASKPROC, DepthMask, "glDepthMask")                                                          \
    X(PFNGLDISABLEPROC, Disable, "glDisable")                                                                \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, "glDrawArrays")                                                       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, "glDrawElements")                                                 \
    X(PFNGLENABLEPROC, Enable, "glEnable")                                                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, "glEnableVertexAttribArray")                \
    X(PFNGLFINISHPROC, Finish, "glFinish")                                                                   \
    X(PFNGLFENCESYNCPROC, FenceSync, "glFenceSync")                                                          \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync, "glClientWaitSync")                                           \
    X(PFNGLDELETESYNCPROC, DeleteSync, "glDeleteSync")                                                       \
    X(PFNGLFRONTFACEPROC, FrontFace, "glFrontFace")                                                          \
    X(PFNGLGENBUFFERSPROC, GenBuffers, "glGenBuffers")                                                       \
    X(PFNGLGENTEXTURESPROC, GenTextures, "glGenTextures")                                                    \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, "glGenVertexArrays")                                        \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, "glGenerateMipmap")                                           \
    X(PFNGLGETERRORPROC, GetError, "glGetError")                                                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, "glGetProgramInfoLog")                                  \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, "glGetProgramiv")                                                 \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, "glGetShaderInfoLog")                                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, "glGetShaderiv")                                                    \
    X(PFNGLGETSTRINGPROC, GetString, "glGetString")                                                          \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, "glGetUniformLocation")                               \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, "glLinkProgram")                                                    \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, "glPixelStorei")                                                    \
    X(PFNGLREADPIXELSPROC, ReadPixels, "glReadPixels")                                                       \
    X(PFNGLSCISSORPROC, Scissor, "glScissor")                                                                \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, "glShaderSource")                                                 \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, "glTexImage2D")                                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, "glTexParameteri")                                              \
    X(PFNGLUNIFORM1IPROC, Uniform1i, "glUniform1i")                                                          \
    X(PFNGLUNIFORM1FPROC, Uniform1f, "glUniform1f")                                                          \
    X(PFNGLUNIFORM2FPROC, Uniform2f, "glUniform2f")                                                          \
    X(PFNGLUNIFORM3FPROC, Uniform3f, "glUniform3f")                                                          \
    X(PFNGLUNIFORM4FPROC, Uniform4f, "glUniform4f")                                                          \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, "glUniform4fv")                                                       \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, "glUniformMatrix3fv")                                     \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, "glUniformMatrix4fv")                                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram, "glUseProgram")                                                       \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, "glVertexAttrib4f")                                           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, "glVertexAttribPointer")                            \
    X(PFNGLVIEWPORTPROC, Viewport, "glViewport")

// Holds plain pointers and owns nothing, so copying it is cheap and destroying it frees nothing.
// Assigning a fresh Api puts every pointer back to null, which GlRenderer::create does after a
// failed load, so that the destructor of Impl can tell from DeleteBuffers that there is nothing to
// release. The es flag is set before the lookups start and so holds its value even when load
// fails. The error pointer passed to load may be null, in which case only the false result reports
// the failure.
struct Api {
// Ignores the symbol and declares the pointer alone.
#define NH_GL_MEMBER(type, name, symbol) type name = nullptr;
    // The row for glClear, for example, becomes PFNGLCLEARPROC Clear = nullptr; and load later
    // fills it from loader("glClear"). The helper macro is undefined right after, as load uses one
    // of its own on the same list.
    NH_GL_FUNCTIONS(NH_GL_MEMBER)
#undef NH_GL_MEMBER
    bool es = false;

    using Loader = void* (*)(const char*);
    // False, naming the first entry point missing, when the context lacks one.
    bool load(Loader loader, bool es, std::string* error);
};

} // namespace nh::gl
