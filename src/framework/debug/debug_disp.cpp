#include "framework/debug/debug_disp.h"

#include "framework/draw/graphic.h"
#include "framework/text/text.h"
#include "platform/host/host.h"

namespace Qv {

void DebugDisp::Disp(std::string_view text) {
#if defined(QV_DEVELOP)
  if (instance_ == nullptr || !Platform::SceneObject::Alive(instance_->Owner())) {
    instance_ = nullptr;
    Platform::SceneObject* obj = Platform::SceneObject::Create("DebugSystem");
    obj->KeepAcrossScenes();
    instance_ = obj->Attach<DebugDisp>();  // OnAttach lays it out
  }
  instance_->str_.append(text);
  instance_->str_.push_back('\n');
#else
  (void)text;
#endif
}

void DebugDisp::DrawGui(const DrawFn& draw) {
#if defined(QV_DEVELOP)
  if (instance_ == nullptr || !draw || instance_->text_.empty()) return;
  for (const Rect& r : instance_->rect_outline_)
    draw(instance_->text_, r, ColorEx::Black, instance_->font_size_);
  draw(instance_->text_, instance_->rect_, ColorEx::White, instance_->font_size_);
#else
  (void)draw;
#endif
}

void DebugDisp::Layout(int w, int h) {
  font_size_ = h / 32;
  const int a = h < 256 ? 1 : h / 256;
  rect_ = Rect(static_cast<float>(a), static_cast<float>(a), static_cast<float>(w), static_cast<float>(h));
  static constexpr int kOffsets[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  for (int i = 0; i < 8; ++i) {
    rect_outline_[i] = Rect(static_cast<float>(kOffsets[i][0] * a), static_cast<float>(kOffsets[i][1] * a),
                            static_cast<float>(w), static_cast<float>(h));
  }
}

void DebugDisp::OnAttach() {
  str_.reserve(1024);
  text_.reserve(1024);
  Layout(Platform::Host::ScreenWidth(), Platform::Host::ScreenHeight());
}

#if defined(QV_DEVELOP)
namespace {

// The overlay's GUI pass: GUI rectangles (top left, y down, physical pixels) become virtual points on
// the FRONT layer. The style outlives the frame's draw requests and is never destroyed.
void DrawOverlayText(std::string_view text, const Rect& rect, ColorEx color, int font_size) {
  static Text::Environment* const style = new Text::Environment(32, TextAlignment::LEFT, -1.0f, 1.0f, false);
  const float unit = Graphic::ScreenH / static_cast<float>(Graphic::PhysicalHeight());
  const int size = static_cast<int>(static_cast<float>(font_size) * unit);
  if (style->FontSize != size) {
    style->Init(size, TextAlignment::LEFT, -1.0f, 1.0f);
    style->EscapeSequence = false;  // debug text may hold '#'
  }
  float x = rect.X;
  float y = static_cast<float>(Graphic::PhysicalHeight()) - rect.Y;
  Graphic::ChangePositionOrginalToVirtual(x, y);
  Text::Disp(text, x, y, color, *style);
}

}  // namespace
#endif

void DebugDisp::Update() {
#if defined(QV_DEVELOP)
  // Runs after the system update (persistent objects made later update later): the next frame
  // shows what this frame submitted.
  text_.swap(str_);
  str_.clear();
#endif
}

void DebugDisp::Submit() {
#if defined(QV_DEVELOP)
  if (instance_ == nullptr || instance_->text_.empty() || !Graphic::Initialized()) return;
  Graphic::SetLayer(Layer::FRONT);
  DrawGui(&DrawOverlayText);
  Graphic::SetLayer(Layer::MAIN);
#endif
}

void DebugDisp::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace Qv
