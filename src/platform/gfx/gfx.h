#pragma once
// The GL ES 3 renderer: materials with numbered passes, layer cameras drawn in depth order, immediate
// quad and line batches written into reserved vertex buffers, meshes, depth-only clears, screenshots.
//
// A frame is drawn by Gfx::Render (the host's render hook): every enabled camera, lowest depth first,
// sets its viewport and projection, clears what its flags say and calls its draw callback, where the
// framework emits its queued requests with SetPass / Begin* / Vertex / End. Every camera shares one
// 24-bit depth buffer: the window's when it has the frame's size and depth, else our own target's
// (then copied to the window).
//
// Materials (shader names as the game knows them) and their passes:
//   "Qv/QvNormal" "Qv/QvPlus" "Qv/QvScreen" "Qv/QvSepia" "Qv/QvMonochrome"  (blend materials)
//     0 plain, no depth test            4 = 0 with alpha from "_AlphaTex"
//     1 masked: depth test <=           5 = 1 with alpha from "_AlphaTex"
//     3 3D: depth test <= and write     7 = 3 with alpha from "_AlphaTex"
//     (2 and 6 behave as 0 and 4; the game never selects them)
//   "Qv/QvColor"  0: vertex colour only, no depth.
//   "Qv/QvText"   0 plain, 1 masked, 3 depth-tested; coverage from the glyph texture; no depth write.
//   "Qv/QvMask"   0 shape: writes depth everywhere it covers (no test), no colour, cut on the main
//                   texture's alpha; 1 = 0 and also shows the shape; 2 shape cut on "_AlphaTex";
//                   3 = 2 and shows the shape; 4 closing quad: depth written, no colour, no texture.
// Colour maths: NORMAL alpha blend; PLUS adds colour x alpha; SCREEN 1 - (1 - s a)(1 - d); SEPIA and
// MONOCHROME tone the textured colour (luma 0.299, 0.587, 0.114; sepia tint 1.0, 0.85, 0.65) then
// alpha-blend. No face culling anywhere.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/texture.h"
#include "platform/host/types.h"

namespace Platform {

enum class ShaderKind : uint8_t { NORMAL, PLUS, SCREEN, SEPIA, MONOCHROME, COLOR, TEXT, MASK };

class Material {
 public:
  explicit Material(ShaderKind kind, std::string shader_name)
      : kind_(kind), shader_name_(std::move(shader_name)) {}
  ShaderKind Kind() const { return kind_; }
  const std::string& ShaderName() const { return shader_name_; }
  int PassCount() const;

  // "_MainTex" and "_AlphaTex"; other names are ignored.
  void SetTexture(std::string_view name, TexturePtr texture);
  const TexturePtr& GetTexture(std::string_view name) const;
  const TexturePtr& MainTexture() const { return main_; }
  const TexturePtr& AlphaTexture() const { return alpha_; }
  void SetMainTexture(TexturePtr t) { main_ = std::move(t); }
  void SetAlphaTexture(TexturePtr t) { alpha_ = std::move(t); }

 private:
  ShaderKind kind_;
  std::string shader_name_;
  TexturePtr main_;
  TexturePtr alpha_;
};

enum ClearFlags : uint8_t { CLEAR_NOTHING = 0, CLEAR_COLOR = 1, CLEAR_DEPTH = 2, CLEAR_SOLID_COLOR = 3 };

class Camera {
 public:
  // Called after the camera has cleared, with its projection set: the layer draws here.
  using DrawCallback = std::function<void()>;

  void SetDepth(float depth) { depth_ = depth; }
  float Depth() const { return depth_; }
  void SetClearFlags(uint8_t flags) { clear_flags_ = flags; }
  uint8_t GetClearFlags() const { return clear_flags_; }
  void SetBackgroundColor(ColorF c) { background_ = c; }
  ColorF BackgroundColor() const { return background_; }
  // Vertical field of view in degrees.
  void SetPerspective(float fov_y_degrees, float near_clip, float far_clip);
  void SetOrthographic(float half_height, float near_clip, float far_clip);
  bool Orthographic() const { return ortho_; }
  float FieldOfView() const { return fov_; }
  float NearClip() const { return near_; }
  float FarClip() const { return far_; }
  float OrthographicSize() const { return ortho_size_; }
  // The camera looks along +z with y up (x to the right on screen).
  void SetPosition(Vector3 p) { position_ = p; }
  Vector3 Position() const { return position_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }
  void SetDrawCallback(DrawCallback cb) { draw_ = std::move(cb); }

  // Projection x view for the current screen aspect (w / h).
  Matrix4x4 ViewProjection(float aspect) const;

 private:
  friend class Gfx;
  float depth_ = 0.0f;
  uint8_t clear_flags_ = CLEAR_NOTHING;
  ColorF background_{0, 0, 0, 1};
  bool ortho_ = false;
  float fov_ = 60.0f;
  float ortho_size_ = 540.0f;
  float near_ = 1.0f;
  float far_ = 1000.0f;
  Vector3 position_{};
  bool enabled_ = true;
  DrawCallback draw_;
  uint64_t order_ = 0;  // creation order, breaks depth ties
};

// A mesh drawn whole with DrawMeshNow: positions, optional texture coordinates and colours (one per
// vertex), triangles as index triples.
struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color32> colors;
  std::vector<uint16_t> triangles;
  void Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
  }
};

// One corner in the quad batches' own layout: callers that build many quads store them like this and
// hand them over whole (Gfx::Quads).
struct BatchVertex {
  float x, y, z;
  float u, v;
  Color32 color;
};

enum class BatchKind : uint8_t { QUADS, LINES, MESH, CLEAR_DEPTH };

// One draw call as recorded for tests (only while recording is on).
struct BatchRecord {
  BatchKind kind = BatchKind::QUADS;
  const Material* material = nullptr;
  const Texture* texture = nullptr;
  int pass = 0;
  int vertices = 0;
};

class Gfx {
 public:
  // Needs a current GL ES 3 context (Host::Init). Compiles the shaders, makes the materials and the
  // vertex buffers, and registers Render as the host's render hook. False with a log line on failure.
  static bool Init();
  static void Shutdown();
  static bool Ready();

  // Materials by shader name ("Qv/QvNormal", ...); null for an unknown name. Owned by the renderer.
  static Material* FindMaterial(std::string_view shader_name);

  static Camera* CreateCamera();
  static void DestroyCamera(Camera* camera);

  // Draws the frame at the host's screen size (the render hook). Also usable directly by tests.
  static void Render();
  // Same at an explicit physical size.
  static void RenderAt(int w, int h);
  static int RenderWidth();
  static int RenderHeight();

  // --- drawing, only inside a camera's draw callback ---
  // Binds the material's shader, its textures as they are now, and the pass's blend and depth state.
  static void SetPass(const Material* material, int pass);
  static void BeginQuads();
  static void BeginLines();
  // Ends the open batch: its vertices are drawn.
  static void End();
  static void Color(ColorF c);
  static void TexCoord(float u, float v);
  static void Vertex(float x, float y, float z);
  // Whole quads of a QUADS batch in one call: four corners each, in drawing order (the same vertices as
  // Color, TexCoord and Vertex for each corner would make). Into an empty batch, and for further quads
  // that follow them in memory, they are uploaded from where they lie with no copy: the corners must stay
  // as they are until the batch ends (End, SetPass, or the camera's end).
  static void Quads(const BatchVertex* corners, int quads);
  static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& model);
  // Clears the depth buffer to the farthest value; colour untouched.
  static void ClearDepth();
  // Only pixels inside the rectangle (physical pixels, origin bottom left) are drawn, until
  // ClearScissor or the end of the camera.
  static void SetScissor(int x, int y, int w, int h);
  static void ClearScissor();
  // The camera's view-projection is the current matrix; these save and restore it.
  static void PushMatrix();
  static void PopMatrix();

  // --- read-back ---
  // The last rendered frame as RGBA rows, top row first.
  static bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h);
  static bool SaveScreenshot(const std::string& png_path);

  // --- capabilities and test hooks ---
  static bool HasS3tc();
  static bool HasPvrtc();
  static bool HasEtc2();
  // Drawing straight into the window: -1 (default) when it is a real window of the frame's size,
  // 1 whenever its size matches (a headless window made at the frame size), 0 never.
  static void SetDirectToWindow(int mode);
  static void SetBatchRecording(bool on);
  static const std::vector<BatchRecord>& RecordedBatches();
  static void ClearRecordedBatches();
  // Benchmarks: batches are built as usual but never reach GL, so the batcher's own cost shows.
  static void SetDiscardDraws(bool on);
  // Draw calls of the last Render.
  static int DrawCallCount();
  // Pixels the last Render filled while counting was on: the screen area of every colour-writing quad
  // and mesh triangle, clipped to the viewport and scissor (depth-only mask shapes, clears and the copy
  // of our own target to the window are not draws and are left out). Off by default: it costs a second
  // transform of every vertex.
  static void SetFillCounting(bool on);
  static int64_t FilledPixels();
  // Whether the last Render drew straight into the window (no target of our own, no copy).
  static bool DrewDirect();
  // GL context generation (the host's context serial): GL names of an earlier context are never
  // deleted in a later one. A renderer shut down and brought up again in the same context keeps it, so
  // the textures that outlive the restart stay valid and are freed when their last holder lets go.
  static uint64_t ContextGeneration();
};

}  // namespace Platform
