/*
 * Builds the GL programs and decides the fixed-function state that goes with each pass. A caller
 * asks ShaderPass for the state of a kind and pass, turns that state into a variant number with
 * ShaderVariant, and has BuildShader compile that variant. Fragment source is put together from a
 * shared head, two defines for the variant and a body per kind. Colour maths is split between the
 * body and the blend factors, so the two must be changed together.
 */
#include "platform/gfx/shader.h"

#include <string>

namespace Platform {
namespace {

// Attribute locations 0, 1 and 2 are fixed here, so vertex buffers must feed position, texture
// coordinate and colour in those slots for every program.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_col;
void main() {
  v_uv = a_uv;
  v_col = a_col;
  gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

// Shared head of every fragment shader: the textured colour with the alpha source of the pass.
constexpr const char* kFragmentHead = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_main;
uniform sampler2D u_alpha;
uniform float u_cut;
out vec4 o_col;
vec4 Texel() {
#if QV_TEXTURED
  vec4 c = texture(u_main, v_uv);
#else
  vec4 c = vec4(1.0);
#endif
#if QV_ALPHA_TEX
  c.a = texture(u_alpha, v_uv).r;
#endif
  return c;
}
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
)";

// TEXT and COLOR bypass Texel(), so the variant defines do not alter their result. In MASK the
// discard also stops the depth write, which is what cuts the shape out of the depth buffer.
const char* FragmentBody(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::NORMAL:
      return "void main() { o_col = Texel() * v_col; }\n";
    case ShaderKind::PLUS:
    case ShaderKind::SCREEN:
      // Premultiplied: PLUS adds s*a, SCREEN blends s*a + d*(1 - s*a) = 1 - (1 - s a)(1 - d).
      return "void main() { vec4 c = Texel() * v_col; o_col = vec4(c.rgb * c.a, c.a); }\n";
    case ShaderKind::SEPIA:
      return "void main() { vec4 c = Texel() * v_col; float l = dot(c.rgb, kLuma);\n"
             "  o_col = vec4(clamp(l * vec3(1.0, 0.85, 0.65), 0.0, 1.0), c.a); }\n";
    case ShaderKind::MONOCHROME:
      return "void main() { vec4 c = Texel() * v_col; o_col = vec4(vec3(dot(c.rgb, kLuma)), c.a); }\n";
    case ShaderKind::COLOR:
      return "void main() { o_col = v_col; }\n";
    case ShaderKind::TEXT:
      return "void main() { o_col = vec4(v_col.rgb, v_col.a * texture(u_main, v_uv).r); }\n";
    case ShaderKind::MASK:
      return "void main() { vec4 c = Texel(); if (c.a < u_cut) discard; o_col = c * v_col; }\n";
  }
  return "void main() { o_col = v_col; }\n";
}

GLuint Compile(GLenum type, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Kinds not listed in the switch keep PassState's default alpha blend. PLUS and SCREEN use
// ZERO/ONE for alpha, which leaves the target's alpha as it was.
PassState Blend(ShaderKind kind, int pass) {
  PassState st;
  // The low two bits give the depth mode and 4 adds the alpha texture: pass 7 has base 3, so it
  // tests and writes depth and reads "_AlphaTex".
  const int base = pass & 3;
  st.alpha_tex = pass >= 4;
  st.depth_test = base == 1 || base == 3;
  st.depth_write = base == 3;
  switch (kind) {
    case ShaderKind::PLUS:
      st.src_rgb = GL_ONE;
      st.dst_rgb = GL_ONE;
      st.src_a = GL_ZERO;
      st.dst_a = GL_ONE;
      break;
    case ShaderKind::SCREEN:
      st.src_rgb = GL_ONE;
      st.dst_rgb = GL_ONE_MINUS_SRC_COLOR;
      st.src_a = GL_ZERO;
      st.dst_a = GL_ONE;
      break;
    default:
      break;
  }
  return st;
}

}  // namespace

// Gives 0 to 3, below SHADER_VARIANTS, so the result can index a table of programs.
int ShaderVariant(const PassState& st) {
  return (st.alpha_tex ? SHADER_ALPHA_TEX : 0) | (st.textured ? 0 : SHADER_UNTEXTURED);
}

int ShaderPassCount(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::COLOR:
      return 1;
    case ShaderKind::TEXT:
      return 4;
    case ShaderKind::MASK:
      return 5;
    default:
      return 8;
  }
}

PassState ShaderPass(ShaderKind kind, int pass) {
  const int count = ShaderPassCount(kind);
  // An out-of-range pass becomes 0, not the nearest valid one: pass 9 of a blend material draws as
  // pass 0.
  if (pass < 0 || pass >= count) pass = 0;
  PassState st;
  switch (kind) {
    case ShaderKind::COLOR:
      st.textured = false;
      return st;
    case ShaderKind::TEXT:
      // Glyphs never write depth; 1 clips to an open mask, 3 sits among 3D drawing.
      st.depth_test = pass == 1 || pass == 3;
      return st;
    case ShaderKind::MASK:
      // Shapes and the closing quad write depth wherever they cover, whatever is there already.
      st.depth_test = false;
      // GL writes no depth while GL_DEPTH_TEST is disabled, so write without test takes effect
      // only with the test enabled and GL_ALWAYS as its function.
      st.depth_write = true;
      st.color_write = pass == 1 || pass == 3;
      st.alpha_tex = pass == 2 || pass == 3;
      st.textured = pass != 4;
      // At 0.5 a texel with alpha 0.25 is discarded and leaves no depth. The closing quad has a
      // constant alpha of 1 and a negative cut, so none of it is discarded.
      st.cut = pass == 4 ? -1.0f : 0.5f;
      return st;
    default:
      return Blend(kind, pass);
  }
}

bool BuildShader(ShaderKind kind, int variant, ShaderProgram& out, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, error);
  if (vs == 0) return false;
  // Variants instead of run-time switches: a software GL would otherwise pay for both sides.
  std::string head(kFragmentHead);
  // GLSL requires #version to come before anything else, so the defines go in right after the
  // first line break.
  const size_t eol = head.find('\n') + 1;
  head.insert(eol, std::string("#define QV_TEXTURED ") + ((variant & SHADER_UNTEXTURED) ? "0" : "1") +
                       "\n#define QV_ALPHA_TEX " + ((variant & SHADER_ALPHA_TEX) ? "1" : "0") + "\n");
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + FragmentBody(kind), error);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  // Shaders still attached are only marked for deletion; GL frees them together with the program,
  // so neither exit below has to clean them up.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(prog, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(prog);
    return false;
  }
  out.program = prog;
  out.u_mvp = glGetUniformLocation(prog, "u_mvp");
  out.u_main = glGetUniformLocation(prog, "u_main");
  out.u_alpha = glGetUniformLocation(prog, "u_alpha");
  out.u_cut = glGetUniformLocation(prog, "u_cut");
  glUseProgram(prog);
  // Sampler bindings are stored in the program, so setting them once is enough: main texture on
  // unit 0, alpha texture on unit 1. A sampler the variant does not use has location -1 and is
  // skipped.
  if (out.u_main >= 0) glUniform1i(out.u_main, 0);
  if (out.u_alpha >= 0) glUniform1i(out.u_alpha, 1);
  glUseProgram(0);
  return true;
}

}  // namespace Platform
