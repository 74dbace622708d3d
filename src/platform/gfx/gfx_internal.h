#pragma once
// Platform-internal pieces shared by the renderer and the texture code.
#include <GLES3/gl3.h>

#include <cstdint>

namespace Platform::GfxInternal {

// True on the thread that ran Gfx::Init (GL calls are only made there).
bool OnRenderThread();
// Texture names released off the render thread (or during a frame) wait here for the next Render.
void DeferDelete(GLuint name, uint64_t context_generation);
// A 1x1 white texture bound where a material has none.
GLuint WhiteTexture();

}  // namespace Platform::GfxInternal
