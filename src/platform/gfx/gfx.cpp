#include "platform/gfx/gfx.h"

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/gfx/font.h"
#include "platform/gfx/gfx_internal.h"
#include "platform/host/host.h"
#include "platform/gfx/png.h"
#include "platform/gfx/shader.h"

namespace Platform {
namespace {

using GfxVertex = BatchVertex;
static_assert(sizeof(GfxVertex) == 24 && offsetof(GfxVertex, color) == 20, "the attribute layout below");

// One flush writes at most this many vertices; longer batches go out in chunks of whole quads.
constexpr int kMaxVertices = 4 * 16384;
constexpr int kMaxQuadIndices = kMaxVertices / 4 * 6;

constexpr std::array<std::pair<ShaderKind, const char*>, 8> kMaterials = {{
    {ShaderKind::NORMAL, "Qv/QvNormal"},
    {ShaderKind::PLUS, "Qv/QvPlus"},
    {ShaderKind::SCREEN, "Qv/QvScreen"},
    {ShaderKind::SEPIA, "Qv/QvSepia"},
    {ShaderKind::MONOCHROME, "Qv/QvMonochrome"},
    {ShaderKind::COLOR, "Qv/QvColor"},
    {ShaderKind::TEXT, "Qv/QvText"},
    {ShaderKind::MASK, "Qv/QvMask"},
}};

enum class Mode { NONE, QUADS, LINES };

struct State {
  std::atomic<bool> ready{false};  // read by texture releases on any thread
  std::thread::id render_thread;
  std::array<std::array<ShaderProgram, SHADER_VARIANTS>, 8> programs{};  // built on first use
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Camera>> cameras;
  std::vector<Camera*> order;  // render order scratch (reserved)
  uint64_t camera_serial = 0;

  GLuint vao = 0, vbo = 0, quad_ibo = 0;
  GLuint mesh_vao = 0, mesh_vbo = 0, mesh_ibo = 0;
  GLuint white = 0;
  GLuint fbo = 0, color_rb = 0, depth_rb = 0;
  int fbo_w = 0, fbo_h = 0;
  bool direct = false;        // the last frame went straight into the window
  int direct_mode = -1;       // -1 when the window is real, 0 never, 1 whenever the sizes match
  int window_depth_bits = 0;  // depth bits of the window's frame buffer
  int render_w = 0, render_h = 0;

  std::vector<GfxVertex> verts = std::vector<GfxVertex>(kMaxVertices);  // nverts of them: the open batch
  int stream_at = 0;  // the vertex buffer's first unwritten vertex since its last renewal
  int nverts = 0;
  // Or the open batch lies in the caller's memory (Quads into an empty batch): uploaded from there, with
  // no copy, unless something else joins the batch first.
  const GfxVertex* outside = nullptr;
  int outside_n = 0;
  std::vector<GfxVertex> mesh_verts;  // mesh upload scratch
  GfxVertex cur{};                    // uv and colour of the next Vertex
  Mode mode = Mode::NONE;
  int batch_vertices = 0;

  const Material* pass_mat = nullptr;
  int pass_no = 0;
  const Texture* pass_tex = nullptr;
  const ShaderProgram* prog = nullptr;
  Matrix4x4 matrix{};
  std::vector<Matrix4x4> stack;

  bool recording = false;
  bool discard_draws = false;  // benchmarks: batches are built and counted, never handed to GL
  bool raster = true;          // this render reaches the pixels (the host's pictures-only frames do not)
  bool last_rastered = true;
  std::vector<BatchRecord> records;
  int draw_calls = 0;
  int last_draw_calls = 0;
  // Pixel fill statistic: the screen area every colour-writing draw covers, clipped to the viewport
  // and the scissor; off unless a test or benchmark asks, since it transforms every vertex once more.
  bool count_fill = false;
  bool pass_color_write = true;
  double filled = 0.0;
  int64_t last_filled = 0;
  bool scissor_on = false;
  int scissor[4] = {0, 0, 0, 0};
  bool in_camera = false;

  bool s3tc = false, pvrtc = false, etc2 = true;

  std::mutex defer_mutex;
  std::vector<std::pair<GLuint, uint64_t>> deferred;
};

// Never destroyed: textures and layers held by other statics may be released after this file's
// statics would have gone at exit.
State& S() {
  static State* s = new State();
  return *s;
}

Matrix4x4 Mul(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

// Area in pixels that a convex polygon (clip-space corners, as the vertex shader makes them) covers
// in a w x h viewport, clipped like the rasteriser does, and to the scissor when one is set.
double CoveredArea(const float (*clip)[4], int n, int w, int h, const int* scissor) {
  constexpr int kMax = 16;
  float a[kMax][4], b[kMax][4];
  int na = n;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 4; ++k) a[i][k] = clip[i][k];
  }
  // Sutherland-Hodgman against w > 0 and the four side planes: dist(v) >= 0 keeps v.
  auto cut = [&](auto dist) {
    int nb = 0;
    for (int i = 0; i < na && nb + 2 <= kMax; ++i) {
      const float* p = a[i];
      const float* q = a[(i + 1) % na];
      const float dp = dist(p), dq = dist(q);
      if (dp >= 0) {
        for (int k = 0; k < 4; ++k) b[nb][k] = p[k];
        ++nb;
      }
      if ((dp >= 0) != (dq >= 0)) {
        const float t = dp / (dp - dq);
        for (int k = 0; k < 4; ++k) b[nb][k] = p[k] + (q[k] - p[k]) * t;
        ++nb;
      }
    }
    na = nb;
    for (int i = 0; i < nb; ++i) {
      for (int k = 0; k < 4; ++k) a[i][k] = b[i][k];
    }
  };
  cut([](const float* v) { return v[3] - 1e-5f; });
  cut([](const float* v) { return v[3] - v[0]; });
  cut([](const float* v) { return v[3] + v[0]; });
  cut([](const float* v) { return v[3] - v[1]; });
  cut([](const float* v) { return v[3] + v[1]; });
  if (na < 3) return 0.0;
  // To window pixels (origin bottom left, as the scissor is given).
  for (int i = 0; i < na; ++i) {
    a[i][0] = (a[i][0] / a[i][3] * 0.5f + 0.5f) * static_cast<float>(w);
    a[i][1] = (a[i][1] / a[i][3] * 0.5f + 0.5f) * static_cast<float>(h);
  }
  if (scissor != nullptr) {
    const float x0 = static_cast<float>(scissor[0]), y0 = static_cast<float>(scissor[1]);
    const float x1 = x0 + static_cast<float>(scissor[2]), y1 = y0 + static_cast<float>(scissor[3]);
    cut([x0](const float* v) { return v[0] - x0; });
    cut([x1](const float* v) { return x1 - v[0]; });
    cut([y0](const float* v) { return v[1] - y0; });
    cut([y1](const float* v) { return y1 - v[1]; });
    if (na < 3) return 0.0;
  }
  double twice = 0.0;
  for (int i = 0; i < na; ++i) {
    const float* p = a[i];
    const float* q = a[(i + 1) % na];
    twice += static_cast<double>(p[0]) * q[1] - static_cast<double>(q[0]) * p[1];
  }
  return std::abs(twice) * 0.5;
}

void ToClip(const Matrix4x4& m, float x, float y, float z, float* out) {
  for (int r = 0; r < 4; ++r) out[r] = m.m[r][0] * x + m.m[r][1] * y + m.m[r][2] * z + m.m[r][3];
}

// GL wants column-major.
void UploadMatrix(GLint loc, const Matrix4x4& m) {
  if (loc < 0) return;
  float cm[16];
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) cm[c * 4 + r] = m.m[r][c];
  }
  glUniformMatrix4fv(loc, 1, GL_FALSE, cm);
}

bool HasExtension(const char* name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e != nullptr && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

void SetupAttribs() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GfxVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GfxVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GfxVertex), reinterpret_cast<void*>(20));
}

void EnsureTarget(int w, int h) {
  State& s = S();
  if (s.fbo != 0 && s.fbo_w == w && s.fbo_h == h) return;
  if (s.fbo == 0) {
    glGenFramebuffers(1, &s.fbo);
    glGenRenderbuffers(1, &s.color_rb);
    glGenRenderbuffers(1, &s.depth_rb);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, s.color_rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, s.depth_rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.color_rb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth_rb);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "gfx: frame buffer %dx%d incomplete", w, h);
  }
  s.fbo_w = w;
  s.fbo_h = h;
}

void DrainDeferred() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.defer_mutex);
  for (const auto& [name, gen] : s.deferred) {
    if (gen == Host::ContextSerial()) glDeleteTextures(1, &name);
  }
  s.deferred.clear();
}

volatile uint8_t benchmark_sink = 0;

void FlushChunk(const GfxVertex* src, int n) {
  State& s = S();
  if (s.count_fill && s.pass_color_write && s.mode == Mode::QUADS) {
    const int* clip_rect = s.scissor_on ? s.scissor : nullptr;
    float corners[4][4];
    for (int q = 0; q + 4 <= n; q += 4) {
      for (int i = 0; i < 4; ++i) {
        const GfxVertex& v = src[q + i];
        ToClip(s.matrix, v.x, v.y, v.z, corners[i]);
      }
      s.filled += CoveredArea(corners, 4, s.render_w, s.render_h, clip_rect);
    }
  }
  ++s.draw_calls;
  s.batch_vertices += n;
  if (s.discard_draws) {
    // Read, as an upload would.
    benchmark_sink = static_cast<uint8_t>(benchmark_sink ^ src[n - 1].color.r);
    return;
  }
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  // Streamed: each batch goes after the last one in the buffer, written unsynchronized (no draw since
  // the buffer's last renewal reads that range), and only a full buffer is renewed (orphaned, so the
  // draws still queued keep the old store). A quad batch starts on a quad, so the shared quad indices
  // from that quad on address it.
  int at = (s.stream_at + 3) & ~3;
  if (at + n > kMaxVertices) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxVertices * sizeof(GfxVertex)), nullptr,
                 GL_STREAM_DRAW);
    at = 0;
  }
  const auto offset = static_cast<GLintptr>(at * sizeof(GfxVertex));
  const auto bytes = static_cast<GLsizeiptr>(n * sizeof(GfxVertex));
  void* dst = glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes,
                               GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  if (dst != nullptr) {
    std::memcpy(dst, src, static_cast<size_t>(bytes));
    if (glUnmapBuffer(GL_ARRAY_BUFFER) == GL_FALSE) glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, src);
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, src);
  }
  s.stream_at = at + n;
  if (!s.raster) return;
  if (s.mode == Mode::QUADS) {
    const int quads = n / 4;
    if (quads > 0)
      glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(at / 4 * 6) * sizeof(uint16_t)));
  } else {
    const int lines = n / 2;
    if (lines > 0) glDrawArrays(GL_LINES, at, lines * 2);
  }
}

// Draws the open batch, from our buffer or from where the caller's quads lie (in draws of at most a
// buffer's worth: the quad index buffer covers no more).
void Flush() {
  State& s = S();
  const GfxVertex* src = s.outside != nullptr ? s.outside : s.verts.data();
  int n = s.outside != nullptr ? s.outside_n : s.nverts;
  s.outside = nullptr;
  s.outside_n = 0;
  s.nverts = 0;
  if (s.mode == Mode::NONE) return;
  while (n > 0) {
    const int chunk = std::min(n, kMaxVertices);
    FlushChunk(src, chunk);
    src += chunk;
    n -= chunk;
  }
}

// Something other than the caller's quads joins the batch: they move into our buffer first (or go out
// now when they are more than it holds).
void TakeInOutside() {
  State& s = S();
  if (s.outside == nullptr) return;
  if (s.outside_n < kMaxVertices) {  // room left for the vertex that follows
    std::memcpy(s.verts.data(), s.outside, static_cast<size_t>(s.outside_n) * sizeof(GfxVertex));
    s.nverts = s.outside_n;
    s.outside = nullptr;
    s.outside_n = 0;
  } else if (s.prog != nullptr) {
    Flush();
  } else {
    s.outside = nullptr;
    s.outside_n = 0;
  }
}

void Record(BatchKind kind, int vertices) {
  State& s = S();
  if (!s.recording) return;
  s.records.push_back(BatchRecord{kind, s.pass_mat, s.pass_tex, s.pass_no, vertices});
}

// The program of a kind and variant, compiled the first time it is asked for.
const ShaderProgram* Program(ShaderKind kind, int variant) {
  State& s = S();
  ShaderProgram& p = s.programs[static_cast<size_t>(kind)][static_cast<size_t>(variant)];
  if (p.program != 0) return &p;
  std::string error;
  if (!BuildShader(kind, variant, p, error)) {
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "gfx: shader %d/%d: %s", static_cast<int>(kind), variant,
                 error.c_str());
    p = ShaderProgram{};
    return nullptr;
  }
  return &p;
}

void ApplyPassState(const PassState& st) {
  if (st.depth_test || st.depth_write) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(st.depth_test ? GL_LEQUAL : GL_ALWAYS);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(st.depth_write ? GL_TRUE : GL_FALSE);
  const GLboolean cw = st.color_write ? GL_TRUE : GL_FALSE;
  glColorMask(cw, cw, cw, cw);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(st.src_rgb, st.dst_rgb, st.src_a, st.dst_a);
}

void BindTexture(int unit, const Texture* t) {
  glActiveTexture(GL_TEXTURE0 + unit);
  const GLuint name = (t != nullptr && t->GlName() != 0) ? t->GlName() : S().white;
  glBindTexture(GL_TEXTURE_2D, name);
}

}  // namespace

namespace GfxInternal {
bool OnRenderThread() {
  return S().ready && std::this_thread::get_id() == S().render_thread;
}
void DeferDelete(GLuint name, uint64_t generation) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.defer_mutex);
  s.deferred.emplace_back(name, generation);
}
GLuint WhiteTexture() {
  return S().white;
}
}  // namespace GfxInternal

// ---------------------------------------------------------------------------------------------------
// Material and camera

int Material::PassCount() const {
  return ShaderPassCount(kind_);
}

void Material::SetTexture(std::string_view name, TexturePtr texture) {
  if (name == "_MainTex") {
    main_ = std::move(texture);
  } else if (name == "_AlphaTex") {
    alpha_ = std::move(texture);
  }
}

const TexturePtr& Material::GetTexture(std::string_view name) const {
  static const TexturePtr none;
  if (name == "_MainTex") return main_;
  if (name == "_AlphaTex") return alpha_;
  return none;
}

void Camera::SetPerspective(float fov_y_degrees, float near_clip, float far_clip) {
  ortho_ = false;
  fov_ = fov_y_degrees;
  near_ = near_clip;
  far_ = far_clip;
}

void Camera::SetOrthographic(float half_height, float near_clip, float far_clip) {
  ortho_ = true;
  ortho_size_ = half_height;
  near_ = near_clip;
  far_ = far_clip;
}

Matrix4x4 Camera::ViewProjection(float aspect) const {
  Matrix4x4 p;
  const float n = near_, f = far_;
  if (!ortho_) {
    const float t = 1.0f / std::tan(fov_ * 3.14159265358979f / 360.0f);
    p.m[0][0] = t / aspect;
    p.m[1][1] = t;
    p.m[2][2] = (f + n) / (f - n);
    p.m[2][3] = -2.0f * f * n / (f - n);
    p.m[3][2] = 1.0f;
    p.m[3][3] = 0.0f;
  } else {
    p.m[0][0] = 1.0f / (ortho_size_ * aspect);
    p.m[1][1] = 1.0f / ortho_size_;
    p.m[2][2] = 2.0f / (f - n);
    p.m[2][3] = -(f + n) / (f - n);
  }
  Matrix4x4 v;
  v.m[0][3] = -position_.x;
  v.m[1][3] = -position_.y;
  v.m[2][3] = -position_.z;
  return Mul(p, v);
}

// ---------------------------------------------------------------------------------------------------
// Gfx

bool Gfx::Init() {
  State& s = S();
  if (s.ready) return true;
  if (SDL_GL_GetCurrentContext() == nullptr) {
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "gfx: no GL context");
    return false;
  }
  s.render_thread = std::this_thread::get_id();
  // Every plain variant now, so a broken shader shows at start-up; the rest on first use.
  for (size_t i = 0; i < kMaterials.size(); ++i) {
    if (Program(kMaterials[i].first, ShaderVariant(ShaderPass(kMaterials[i].first, 0))) == nullptr)
      return false;
  }
  if (s.materials.empty()) {
    for (const auto& [kind, name] : kMaterials) s.materials.push_back(std::make_unique<Material>(kind, name));
  }
  s.nverts = 0;
  s.outside = nullptr;
  s.outside_n = 0;
  s.records.reserve(1024);
  s.stack.reserve(8);
  s.order.reserve(16);

  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  glGenBuffers(1, &s.quad_ibo);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxVertices * sizeof(GfxVertex)), nullptr,
               GL_STREAM_DRAW);
  s.stream_at = 0;
  SetupAttribs();
  std::vector<uint16_t> idx(kMaxQuadIndices);
  for (int q = 0; q < kMaxVertices / 4; ++q) {
    const auto b = static_cast<uint16_t>(q * 4);
    const uint16_t tri[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                             b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
    std::copy(tri, tri + 6, idx.begin() + q * 6);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quad_ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);

  glGenVertexArrays(1, &s.mesh_vao);
  glGenBuffers(1, &s.mesh_vbo);
  glGenBuffers(1, &s.mesh_ibo);
  glBindVertexArray(s.mesh_vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.mesh_vbo);
  SetupAttribs();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.mesh_ibo);
  glBindVertexArray(0);

  glGenTextures(1, &s.white);
  glBindTexture(GL_TEXTURE_2D, s.white);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_DEPTH_BITS, &s.window_depth_bits);
  if (glGetError() != GL_NO_ERROR) s.window_depth_bits = 0;
  s.s3tc = HasExtension("GL_EXT_texture_compression_s3tc");
  s.pvrtc = HasExtension("GL_IMG_texture_compression_pvrtc");
  glDisable(GL_CULL_FACE);
  s.ready = true;
  Host::SetRenderHook([] { Gfx::Render(); });
  Host::SetPixelReader(
      [](std::vector<uint8_t>& rgba, int& w, int& h) { return Gfx::ReadPixels(rgba, w, h); });
  return true;
}

void Gfx::Shutdown() {
  State& s = S();
  if (!s.ready) return;
  Host::SetRenderHook(nullptr);
  Host::SetPixelReader(nullptr);
  DrainDeferred();
  for (auto& kind : s.programs) {
    for (auto& p : kind) {
      if (p.program != 0) glDeleteProgram(p.program);
      p = ShaderProgram{};
    }
  }
  glDeleteVertexArrays(1, &s.vao);
  glDeleteVertexArrays(1, &s.mesh_vao);
  const GLuint bufs[4] = {s.vbo, s.quad_ibo, s.mesh_vbo, s.mesh_ibo};
  glDeleteBuffers(4, bufs);
  glDeleteTextures(1, &s.white);
  if (s.fbo != 0) {
    glDeleteFramebuffers(1, &s.fbo);
    glDeleteRenderbuffers(1, &s.color_rb);
    glDeleteRenderbuffers(1, &s.depth_rb);
  }
  s.vao = s.vbo = s.quad_ibo = s.mesh_vao = s.mesh_vbo = s.mesh_ibo = s.white = 0;
  s.fbo = s.color_rb = s.depth_rb = 0;
  s.fbo_w = s.fbo_h = 0;
  s.cameras.clear();
  // Materials stay (the framework holds pointers to them); their textures go.
  for (auto& m : s.materials) {
    m->SetMainTexture(nullptr);
    m->SetAlphaTexture(nullptr);
  }
  // Textures made before stay valid (the context lives on) and are freed by their last holder; the
  // host tells a context's end apart.
  s.ready = false;
}

bool Gfx::Ready() {
  return S().ready;
}

Material* Gfx::FindMaterial(std::string_view shader_name) {
  State& s = S();
  if (s.materials.empty()) {
    for (const auto& [kind, name] : kMaterials) s.materials.push_back(std::make_unique<Material>(kind, name));
  }
  for (auto& m : s.materials) {
    if (m->ShaderName() == shader_name) return m.get();
  }
  return nullptr;
}

Camera* Gfx::CreateCamera() {
  State& s = S();
  auto cam = std::make_unique<Camera>();
  cam->order_ = s.camera_serial++;
  Camera* raw = cam.get();
  s.cameras.push_back(std::move(cam));
  return raw;
}

void Gfx::DestroyCamera(Camera* camera) {
  State& s = S();
  std::erase_if(s.cameras, [camera](const std::unique_ptr<Camera>& c) { return c.get() == camera; });
}

void Gfx::Render() {
  RenderAt(Host::ScreenWidth(), Host::ScreenHeight());
}

void Gfx::RenderAt(int w, int h) {
  State& s = S();
  if (!s.ready || w <= 0 || h <= 0) return;
  DrainDeferred();
  Font::FlushAll();
  // Straight into the window when it has the size and a 24-bit depth buffer; otherwise into our own
  // target, copied to the window at the end (a copy costs a whole-screen pass on software GL).
  int dw = w, dh = h;
  if (SDL_Window* win = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(win, &dw, &dh);
  // Headless windows may not follow a size set after they were made: there only when asked.
  const bool allowed = s.direct_mode == 1 || (s.direct_mode < 0 && !Host::Headless());
  s.direct = allowed && dw == w && dh == h && s.window_depth_bits >= 24;
  if (!s.direct) EnsureTarget(w, h);
  s.render_w = w;
  s.render_h = h;
  s.raster = Host::FrameDrawn();
  s.draw_calls = 0;
  s.filled = 0.0;
  glBindFramebuffer(GL_FRAMEBUFFER, s.direct ? 0 : s.fbo);
  glViewport(0, 0, w, h);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  s.order.clear();
  for (auto& c : s.cameras) {
    if (c->enabled_) s.order.push_back(c.get());
  }
  // Insertion sort: a handful of cameras, and stable_sort would allocate every frame.
  for (size_t i = 1; i < s.order.size(); ++i) {
    Camera* c = s.order[i];
    size_t j = i;
    for (; j > 0; --j) {
      const Camera* p = s.order[j - 1];
      if (p->depth_ < c->depth_ || (p->depth_ == c->depth_ && p->order_ < c->order_)) break;
      s.order[j] = s.order[j - 1];
    }
    s.order[j] = c;
  }
  // Nothing may show from an earlier frame where no camera clears (the first one usually does).
  if (s.order.empty() || (s.order.front()->clear_flags_ & CLEAR_SOLID_COLOR) != CLEAR_SOLID_COLOR) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    if (s.raster) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  for (size_t i = 0; i < s.order.size(); ++i) {
    Camera* cam = s.order[i];
    GLbitfield mask = 0;
    if (cam->clear_flags_ & CLEAR_COLOR) {
      const ColorF bg = cam->background_;
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if (cam->clear_flags_ & CLEAR_DEPTH) {
      glDepthMask(GL_TRUE);
      glClearDepthf(1.0f);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0 && s.raster) glClear(mask);
    s.matrix = cam->ViewProjection(aspect);
    s.stack.clear();
    s.pass_mat = nullptr;
    s.prog = nullptr;
    s.in_camera = true;
    if (cam->draw_) cam->draw_();
    if (s.mode != Mode::NONE) End();
    glDisable(GL_SCISSOR_TEST);  // a camera's clip never reaches the next one
    s.scissor_on = false;
    s.in_camera = false;
  }
  glBindVertexArray(0);
  if (!s.direct && s.raster) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s.last_draw_calls = s.draw_calls;
  s.last_rastered = s.raster;
  s.raster = true;
  s.last_filled = static_cast<int64_t>(s.filled + 0.5);
}

int Gfx::RenderWidth() {
  return S().render_w;
}
int Gfx::RenderHeight() {
  return S().render_h;
}

void Gfx::SetPass(const Material* material, int pass) {
  State& s = S();
  if (!s.ready || material == nullptr) return;
  if (s.mode != Mode::NONE) End();
  const PassState st = ShaderPass(material->Kind(), pass);
  const ShaderProgram* found = Program(material->Kind(), ShaderVariant(st));
  if (found == nullptr) return;
  const ShaderProgram& prog = *found;
  glUseProgram(prog.program);
  UploadMatrix(prog.u_mvp, s.matrix);
  glUniform1f(prog.u_cut, st.cut);
  BindTexture(1, material->AlphaTexture().get());
  BindTexture(0, material->MainTexture().get());
  ApplyPassState(st);
  s.pass_mat = material;
  s.pass_no = pass;
  s.pass_color_write = st.color_write;
  s.pass_tex = material->MainTexture().get();
  s.prog = &prog;
}

void Gfx::BeginQuads() {
  State& s = S();
  if (s.mode != Mode::NONE) End();
  s.mode = Mode::QUADS;
  s.batch_vertices = 0;
  s.nverts = 0;
  s.outside = nullptr;
  s.outside_n = 0;
}

void Gfx::BeginLines() {
  State& s = S();
  if (s.mode != Mode::NONE) End();
  s.mode = Mode::LINES;
  s.batch_vertices = 0;
  s.nverts = 0;
  s.outside = nullptr;
  s.outside_n = 0;
}

void Gfx::End() {
  State& s = S();
  if (s.mode == Mode::NONE) return;
  const Mode mode = s.mode;
  if (s.prog != nullptr) Flush();
  s.nverts = 0;
  s.outside = nullptr;
  s.outside_n = 0;
  Record(mode == Mode::QUADS ? BatchKind::QUADS : BatchKind::LINES, s.batch_vertices);
  s.mode = Mode::NONE;
  s.batch_vertices = 0;
}

void Gfx::Color(ColorF c) {
  auto b = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  S().cur.color = Color32{b(c.r), b(c.g), b(c.b), b(c.a)};
}

void Gfx::TexCoord(float u, float v) {
  S().cur.u = u;
  S().cur.v = v;
}

void Gfx::Vertex(float x, float y, float z) {
  State& s = S();
  if (s.mode == Mode::NONE) return;
  TakeInOutside();
  GfxVertex& v = s.verts[static_cast<size_t>(s.nverts++)];
  v = s.cur;
  v.x = x;
  v.y = y;
  v.z = z;
  // A full buffer goes out at a primitive boundary; the batch stays open. Without a program nothing
  // could draw it: it is dropped.
  if (s.nverts == kMaxVertices) {
    if (s.prog != nullptr) {
      Flush();
    } else {
      s.nverts = 0;
    }
  }
}

void Gfx::Quads(const BatchVertex* corners, int quads) {
  State& s = S();
  if (s.mode != Mode::QUADS || quads <= 0) return;
  const GfxVertex* last = corners + static_cast<size_t>(quads) * 4 - 1;
  // The next Vertex keeps the last corner's colour and uv, as Color/TexCoord/Vertex calls would.
  s.cur.u = last->u;
  s.cur.v = last->v;
  s.cur.color = last->color;
  // Into an empty batch, or right after the quads it already draws from the caller's memory: drawn
  // from there at the flush.
  if (s.outside == nullptr && s.nverts == 0) {
    s.outside = corners;
    s.outside_n = quads * 4;
    return;
  }
  if (s.outside != nullptr && corners == s.outside + s.outside_n) {
    s.outside_n += quads * 4;
    return;
  }
  TakeInOutside();
  while (quads > 0) {
    // A quad never straddles a flush.
    if (kMaxVertices - s.nverts < 4) {
      if (s.prog != nullptr) {
        Flush();
      } else {
        s.nverts = 0;
      }
    }
    const int n = std::min(quads, (kMaxVertices - s.nverts) / 4);
    std::memcpy(s.verts.data() + s.nverts, corners, static_cast<size_t>(n) * 4 * sizeof(GfxVertex));
    s.nverts += n * 4;
    corners += n * 4;
    quads -= n;
  }
}

void Gfx::DrawMeshNow(const Mesh& mesh, const Matrix4x4& model) {
  State& s = S();
  if (!s.ready || s.prog == nullptr || mesh.vertices.empty() || mesh.triangles.empty()) return;
  if (s.mode != Mode::NONE) End();
  const size_t n = mesh.vertices.size();
  s.mesh_verts.resize(n);
  for (size_t i = 0; i < n; ++i) {
    GfxVertex& v = s.mesh_verts[i];
    v.x = mesh.vertices[i].x;
    v.y = mesh.vertices[i].y;
    v.z = mesh.vertices[i].z;
    v.u = i < mesh.uv.size() ? mesh.uv[i].x : 0.0f;
    v.v = i < mesh.uv.size() ? mesh.uv[i].y : 0.0f;
    v.color = i < mesh.colors.size() ? mesh.colors[i] : Color32{255, 255, 255, 255};
  }
  // Indices past the vertex list would read outside the buffer on some drivers: drop such triangles.
  size_t tri_count = mesh.triangles.size() / 3 * 3;
  for (size_t i = 0; i < tri_count; ++i) {
    if (mesh.triangles[i] >= n) return;
  }
  const Matrix4x4 mvp = Mul(s.matrix, model);
  if (s.count_fill && s.pass_color_write) {
    const int* clip_rect = s.scissor_on ? s.scissor : nullptr;
    float corners[3][4];
    for (size_t t = 0; t < tri_count; t += 3) {
      for (size_t i = 0; i < 3; ++i) {
        const GfxVertex& v = s.mesh_verts[mesh.triangles[t + i]];
        ToClip(mvp, v.x, v.y, v.z, corners[i]);
      }
      s.filled += CoveredArea(corners, 3, s.render_w, s.render_h, clip_rect);
    }
  }
  UploadMatrix(s.prog->u_mvp, mvp);
  glBindVertexArray(s.mesh_vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.mesh_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(GfxVertex)), s.mesh_verts.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.mesh_ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tri_count * 2), mesh.triangles.data(),
               GL_STREAM_DRAW);
  if (s.raster) glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(tri_count), GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(s.vao);
  UploadMatrix(s.prog->u_mvp, s.matrix);
  ++s.draw_calls;
  Record(BatchKind::MESH, static_cast<int>(n));
}

void Gfx::ClearDepth() {
  State& s = S();
  if (!s.ready) return;
  if (s.mode != Mode::NONE) End();
  glDepthMask(GL_TRUE);
  glClearDepthf(1.0f);
  if (s.raster) glClear(GL_DEPTH_BUFFER_BIT);
  if (s.recording) s.records.push_back(BatchRecord{BatchKind::CLEAR_DEPTH, nullptr, nullptr, 0, 0});
  // The next SetPass sets the depth mask again.
  s.pass_mat = nullptr;
}

void Gfx::SetScissor(int x, int y, int w, int h) {
  State& s = S();
  if (!s.ready) return;
  if (s.mode != Mode::NONE) End();
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, std::max(0, w), std::max(0, h));
  s.scissor_on = true;
  s.scissor[0] = x;
  s.scissor[1] = y;
  s.scissor[2] = std::max(0, w);
  s.scissor[3] = std::max(0, h);
}

void Gfx::ClearScissor() {
  State& s = S();
  if (!s.ready) return;
  if (s.mode != Mode::NONE) End();
  glDisable(GL_SCISSOR_TEST);
  s.scissor_on = false;
}

void Gfx::PushMatrix() {
  S().stack.push_back(S().matrix);
}

void Gfx::PopMatrix() {
  State& s = S();
  if (s.stack.empty()) return;
  s.matrix = s.stack.back();
  s.stack.pop_back();
  if (s.prog != nullptr) UploadMatrix(s.prog->u_mvp, s.matrix);
}

bool Gfx::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  State& s = S();
  if (!s.ready || s.render_w <= 0) return false;
  if (!s.last_rastered) {
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "gfx: the last frame drew no pixels (pictures only)");
    return false;
  }
  if (!s.direct && s.fbo == 0) return false;
  w = s.render_w;
  h = s.render_h;
  const size_t row = static_cast<size_t>(w) * 4;
  rgba.resize(row * static_cast<size_t>(h));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.direct ? 0 : s.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR) return false;
  FlipRows(rgba, w, h);
  return true;
}

bool Gfx::SaveScreenshot(const std::string& png_path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  return WritePng(png_path, w, h, rgba.data());
}

void Gfx::SetDirectToWindow(int mode) {
  S().direct_mode = mode < 0 ? -1 : (mode > 0 ? 1 : 0);
}

bool Gfx::HasS3tc() {
  return S().s3tc;
}
bool Gfx::HasPvrtc() {
  return S().pvrtc;
}
bool Gfx::HasEtc2() {
  return S().etc2;
}
void Gfx::SetBatchRecording(bool on) {
  S().recording = on;
}
const std::vector<BatchRecord>& Gfx::RecordedBatches() {
  return S().records;
}
void Gfx::ClearRecordedBatches() {
  S().records.clear();
}
void Gfx::SetDiscardDraws(bool on) {
  S().discard_draws = on;
}

void Gfx::SetFillCounting(bool on) {
  S().count_fill = on;
}

int64_t Gfx::FilledPixels() {
  return S().last_filled;
}

bool Gfx::DrewDirect() {
  return S().direct;
}

int Gfx::DrawCallCount() {
  return S().last_draw_calls;
}
uint64_t Gfx::ContextGeneration() {
  return Host::ContextSerial();
}

}  // namespace Platform
