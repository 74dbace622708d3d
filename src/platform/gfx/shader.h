#pragma once
// Shader programs and the per-pass render state of the game's eight materials (see gfx.h for the pass
// table). Platform-internal.

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

#include "platform/gfx/gfx.h"

namespace Platform {

// Render state of one pass of one material.
struct PassState {
  bool depth_test = false;   // depth compared (<=); false = always passes
  bool depth_write = false;  // depth written
  bool color_write = true;
  bool alpha_tex = false;  // alpha from "_AlphaTex" (red channel)
  bool textured = true;    // main texture sampled
  float cut = -1.0f;       // discard below this alpha (< 0: never)
  // Blend factors for colour and alpha.
  GLenum src_rgb = GL_SRC_ALPHA, dst_rgb = GL_ONE_MINUS_SRC_ALPHA;
  GLenum src_a = GL_ONE, dst_a = GL_ONE_MINUS_SRC_ALPHA;
};

// Number of passes a material kind has, and the state of one (pass clamped into range).
int ShaderPassCount(ShaderKind kind);
PassState ShaderPass(ShaderKind kind, int pass);

struct ShaderProgram {
  GLuint program = 0;
  GLint u_mvp = -1;
  GLint u_main = -1;
  GLint u_alpha = -1;
  GLint u_cut = -1;
};

// Program variants of a kind: which texture reads the pass needs.
enum ShaderVariantBits { SHADER_ALPHA_TEX = 1, SHADER_UNTEXTURED = 2, SHADER_VARIANTS = 4 };
int ShaderVariant(const PassState& st);

// Compiles one variant of a kind; false with the GL log in `error`.
bool BuildShader(ShaderKind kind, int variant, ShaderProgram& out, std::string& error);

}  // namespace Platform
