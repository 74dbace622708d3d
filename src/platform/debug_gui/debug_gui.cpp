/*
 * Runs Dear ImGui on the program's own renderer. Init creates the context, font texture and a
 * camera whose callback is Draw; BeginFrame feeds in screen size, time and pointer, and EndFrame
 * turns the widgets into draw lists. Draw later converts those lists to meshes when the camera
 * renders, so building and drawing happen at different times and meet in the single State. Most
 * calls do nothing until Init has succeeded.
 */
#include "platform/debug_gui/debug_gui.h"

#if QV_DEVELOP

#include <SDL2/SDL_log.h>
#include <imgui.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/texture.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/input/input.h"

namespace Platform {
namespace {

// The one instance behind every function here. ImGui keeps only a raw pointer to the font texture,
// so font is what holds it alive.
struct State {
  ImGuiContext* context = nullptr;
  Camera* camera = nullptr;
  TexturePtr font;
  bool in_frame = false;
  bool have_frame = false;  // a finished frame waits to be drawn
  float pointer_x = 0.0f, pointer_y = 0.0f;
  Mesh mesh;  // reused by every draw, so a warm frame allocates nothing here
  int vertices = 0;
  int commands = 0;
};
State& S() {
  static State s;
  return s;
}

void Draw() {
  State& s = S();
  if (!s.have_frame || s.context == nullptr) return;
  ImGui::SetCurrentContext(s.context);
  ImDrawData* data = ImGui::GetDrawData();
  // ImGui's draw data becomes invalid at NewFrame, so a camera that renders between BeginFrame and
  // EndFrame draws no GUI.
  if (data == nullptr || !data->Valid) return;
  Material* material = Gfx::FindMaterial("Qv/QvNormal");
  if (material == nullptr) return;
  const float w = static_cast<float>(Gfx::RenderWidth());
  const float h = static_cast<float>(Gfx::RenderHeight());
  if (w <= 0 || h <= 0 || data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0) return;
  // GUI pixels (top left, y down) to physical pixels, then to the camera's units: half the frame's
  // height is one unit, centre at 0, y up (the projection does the aspect).
  const float sx = w / data->DisplaySize.x, sy = h / data->DisplaySize.y;
  // With an 800x600 display rendered at 1600x1200, sx and sy are 2 and unit is 1/600. The top left
  // corner then maps to (-1.33, 1) and pixel (400, 300) to (0, 0).
  const float unit = 2.0f / h;
  // The material is looked up by name rather than owned, so its texture is put back at the end. No
  // return follows this line, so the restore is always reached.
  const TexturePtr kept = material->MainTexture();
  Matrix4x4 model;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    // The three arrays must have equal length, as one index addresses position, uv and colour.
    s.mesh.vertices.resize(static_cast<size_t>(list->VtxBuffer.Size));
    s.mesh.uv.resize(s.mesh.vertices.size());
    s.mesh.colors.resize(s.mesh.vertices.size());
    for (int i = 0; i < list->VtxBuffer.Size; ++i) {
      const ImDrawVert& v = list->VtxBuffer[i];
      s.mesh.vertices[static_cast<size_t>(i)] = {((v.pos.x - data->DisplayPos.x) * sx - w / 2.0f) * unit,
                                                 (h / 2.0f - (v.pos.y - data->DisplayPos.y) * sy) * unit, 0.0f};
      s.mesh.uv[static_cast<size_t>(i)] = {v.uv.x, v.uv.y};
      // ImGui's shift macros keep the channels right whichever packing order it was built with.
      const ImU32 c = v.col;
      s.mesh.colors[static_cast<size_t>(i)] = {static_cast<uint8_t>(c >> IM_COL32_R_SHIFT),
                                               static_cast<uint8_t>(c >> IM_COL32_G_SHIFT),
                                               static_cast<uint8_t>(c >> IM_COL32_B_SHIFT),
                                               static_cast<uint8_t>(c >> IM_COL32_A_SHIFT)};
    }
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      // Callback commands carry no triangles to draw and are skipped, not called.
      if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) continue;
      // ClipRect holds two corners, (x, y) and (z, w), in GUI pixels. They get the same offset and
      // scale as the vertices, but stay in physical pixels because the scissor takes those.
      const float x0 = (cmd.ClipRect.x - data->DisplayPos.x) * sx;
      const float y0 = (cmd.ClipRect.y - data->DisplayPos.y) * sy;
      const float x1 = (cmd.ClipRect.z - data->DisplayPos.x) * sx;
      const float y1 = (cmd.ClipRect.w - data->DisplayPos.y) * sy;
      if (x1 <= x0 || y1 <= y0) continue;
      // Scissor rectangles count from the bottom left.
      Gfx::SetScissor(static_cast<int>(x0), static_cast<int>(h - y1), static_cast<int>(x1 - x0 + 0.5f),
                      static_cast<int>(y1 - y0 + 0.5f));
      const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
      s.mesh.triangles.assign(idx, idx + cmd.ElemCount);
      // Indexes count from the command's own first vertex while the mesh holds the whole list, so
      // the offset is added. The sum has to fit in 16 bits.
      if (cmd.VtxOffset != 0) {
        for (uint16_t& t : s.mesh.triangles) t = static_cast<uint16_t>(t + cmd.VtxOffset);
      }
      material->SetMainTexture(s.font);
      Gfx::SetPass(material, 0);
      Gfx::DrawMeshNow(s.mesh, model);
    }
  }
  // Otherwise the last command's rectangle would go on clipping whatever is drawn next.
  Gfx::ClearScissor();
  material->SetMainTexture(kept);
}

}  // namespace

bool DebugGui::Init() {
  State& s = S();
  if (s.context != nullptr) return true;
  // The font texture and the camera both come from the renderer, so nothing is created before this
  // check and a later call can try again.
  if (!Gfx::Ready()) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "debug GUI: no renderer");
    return false;
  }
  IMGUI_CHECKVERSION();
  s.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(s.context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no settings file beside the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().ScaleAllSizes(2.0f);
  ImFontConfig font;
  // Twice the default font's 13 pixels, in step with the doubled style sizes above.
  font.SizePixels = 26.0f;
  io.Fonts->AddFontDefault(&font);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Builds the font atlas, so fonts must be added before it. The pixels belong to the atlas; w and
  // h are filled in by this call.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  s.font = Texture::FromRgba(w, h, std::span<const uint8_t>(pixels, static_cast<size_t>(w) * h * 4));
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(s.font.get()));
  s.camera = Gfx::CreateCamera();
  s.camera->SetDepth(kDepth);
  s.camera->SetClearFlags(CLEAR_NOTHING);
  // The 1.0 is the half height that Draw's unit is based on. Draw puts vertices at z = 0, ten
  // units from the camera and within 0.1 to 100.
  s.camera->SetOrthographic(1.0f, 0.1f, 100.0f);
  s.camera->SetPosition({0.0f, 0.0f, -10.0f});
  s.camera->SetDrawCallback([] { Draw(); });
  return true;
}

void DebugGui::Shutdown() {
  State& s = S();
  // The camera goes first so its callback cannot outlive the context, and the font goes after the
  // context that points to it. Null checks make a repeated call harmless, and Init can start
  // afresh afterwards.
  if (s.camera != nullptr) Gfx::DestroyCamera(s.camera);
  s.camera = nullptr;
  if (s.context != nullptr) ImGui::DestroyContext(s.context);
  s.context = nullptr;
  s.font.reset();
  s.in_frame = false;
  s.have_frame = false;
  s.vertices = s.commands = 0;
}

bool DebugGui::Ready() {
  return S().context != nullptr;
}

void DebugGui::BeginFrame() {
  State& s = S();
  if (s.context == nullptr) return;
  ImGui::SetCurrentContext(s.context);
  // Closes a frame whose EndFrame was never reached, since ImGui expects this before NewFrame.
  // That frame's widgets are dropped.
  if (s.in_frame) ImGui::EndFrame();
  ImGuiIO& io = ImGui::GetIO();
  const int w = std::max(1, Host::ScreenWidth()), h = std::max(1, Host::ScreenHeight());
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  // ImGui needs a positive time step, so a clock reporting 0 counts as one millisecond.
  io.DeltaTime = std::max(1.0f / 1000.0f, GetClock().UnscaledDeltaTime());
  // Finger 0 (the mouse) is the pointer; it stays where it was lifted so the release lands there.
  bool down = false;
  for (const TouchPoint& t : Input::Touches()) {
    if (t.finger_id != 0) continue;
    s.pointer_x = t.x;
    // Touches count y from the bottom and ImGui from the top: on a 1080-pixel screen, 1000 becomes
    // 80.
    s.pointer_y = static_cast<float>(h) - t.y;
    down = t.phase != TouchPhase::ENDED && t.phase != TouchPhase::CANCELED;
  }
  io.MousePos = ImVec2(s.pointer_x, s.pointer_y);
  io.MouseDown[0] = down;
  ImGui::NewFrame();
  s.in_frame = true;
}

void DebugGui::EndFrame() {
  State& s = S();
  if (s.context == nullptr || !s.in_frame) return;
  ImGui::SetCurrentContext(s.context);
  // Render also ends the ImGui frame, so no separate ImGui::EndFrame is needed.
  ImGui::Render();
  s.in_frame = false;
  s.have_frame = true;
  const ImDrawData* data = ImGui::GetDrawData();
  s.vertices = data ? data->TotalVtxCount : 0;
  s.commands = 0;
  if (data) {
    // Counts every command in the lists, including those Draw skips.
    for (int l = 0; l < data->CmdListsCount; ++l) s.commands += data->CmdLists[l]->CmdBuffer.Size;
  }
}

int DebugGui::LastVertexCount() {
  return S().vertices;
}
int DebugGui::LastCommandCount() {
  return S().commands;
}

}  // namespace Platform

#endif  // QV_DEVELOP
