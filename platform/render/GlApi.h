/*
 * Names the OpenGL functions in a single list and expands it wherever something is needed for all
 * of them: here into the function pointers of a struct, and in the loader into the code that fills
 * them. The pointers start null, so load must succeed, with the context current, before the
 * drawers call through the struct. The drawers and the GL object owners keep a reference or
 * pointer to one such struct instead of copying it, so it has to outlive them and stay at its
 * address.
 */
#pragma once
// The OpenGL entry points the renderer uses, loaded at run time from the current context, so
// one build runs on desktop OpenGL 3.3 core and on OpenGL ES 3.0 (the functions used are in both).
// A browser has only OpenGL ES 3.0 (WebGL 2), whose header has the same names.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Desktop names the renderer uses only on a desktop context.
#define GL_BACK_LEFT 0x0402
// The ES 3.0 header has 16-bit and 24-bit integer depth formats and a 32-bit float one, but no
// 32-bit integer format, so code that names this constant would not compile for the browser
// without the definition. It supplies the number and nothing more: a WebGL 2 context still does
// not accept the format, so its use has to stay behind a check for a desktop context. On the
// desktop the constant comes from glcorearb.h.
#define GL_DEPTH_COMPONENT32 0x81A7
#else
#include <GL/glcorearb.h>
#endif

namespace platform {

// X is a macro taking a pointer type and a function name without its "gl" prefix. The row for
// Viewport becomes a member called Viewport, which the loader fills by looking up "glViewport", or
// from ::glViewport in a browser. To use another function, add one row; the member and its loading
// follow. It must exist in both OpenGL 3.3 core and ES 3.0, since one null lookup makes load
// return false. Rows load in this order, so the name reported is the earliest missing row. Every
// row but the last needs its trailing backslash, or the list ends there.
#define SOLOPOOL_GL_FUNCTIONS(X)                                                         \
    X(PFNGLGETERRORPROC, GetError)                                                       \
    X(PFNGLGETSTRINGPROC, GetString)                                                     \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                                                       \
    X(PFNGLSCISSORPROC, Scissor)                                                         \
    X(PFNGLENABLEPROC, Enable)                                                           \
    X(PFNGLDISABLEPROC, Disable)                                                         \
    X(PFNGLCLEARPROC, Clear)                                                             \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                   \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                     \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                     \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                     \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                     \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                     \
    X(PFNGLCULLFACEPROC, CullFace)                                                       \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                   \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                 \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                           \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                 \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                   \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                             \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                   \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                             \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                   \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                   \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                   \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                 \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                               \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                                               \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                               \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                 \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                       \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                               \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                             \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                               \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                 \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                     \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                   \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                     \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                     \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                     \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                     \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                       \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                 \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                           \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                 \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                       \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                 \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                       \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                           \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

/// The entry points of the current context. Valid while that context lives.
struct GlApi {
// Makes one row into one member, for example "PFNGLVIEWPORTPROC Viewport = nullptr;", so a call
// reads gl.Viewport(...) much like the plain C function. The null matters: the desktop loader
// tests the pointer after its lookup, and a call made before loading goes through a null pointer.
#define SOLOPOOL_GL_MEMBER(type, name) type name = nullptr;
    // Needs no semicolon, as the macro puts one after each member. GlHandle stores the address of
    // this struct and calls its Delete functions when a handle is destroyed or reset, so handles
    // that still own an object must go before the struct does, and while the context is still
    // current. After a failed load the rows past the missing one have still been tried, so a
    // filled pointer does not show that the whole set is there.
    SOLOPOOL_GL_FUNCTIONS(SOLOPOOL_GL_MEMBER)
#undef SOLOPOOL_GL_MEMBER
    /// An OpenGL ES context (shaders get the ES header).
    bool es = false;

    /// Loads every entry point through the window system; false and the first missing name when
    /// the context lacks one.
    bool load(bool es, const char*& missing);
};

}  // namespace platform
