/*
 * Gathers debug text in development builds and draws it on screen through a single component,
 * created on first use or again once its object is gone. Disp appends to str_, Update swaps that
 * into text_, and DrawGui draws text_, so lines added between two updates appear together and are
 * replaced at the next.
 */
#include "framework/debug_disp.h"

#include "platform/host.h"

namespace Qv {

void DebugDisp::Disp(std::string_view text) {
#if defined(QV_DEVELOP)
  if (instance_ == nullptr || !Platform::GameObject::Alive(instance_->Owner())) {
    instance_ = nullptr;
    Platform::GameObject* obj = Platform::GameObject::Create("DebugSystem");
    obj->DontDestroyOnLoad();
    instance_ = obj->AddComponent<DebugDisp>();  // Awake lays it out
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
  // The outline offset grows with the screen: h = 1080 gives font size 33 and offset 4. Below 256
  // it stays 1, or the black copies would all fall on one spot.
  const int a = h < 256 ? 1 : h / 256;
  rect_ = Rect(static_cast<float>(a), static_cast<float>(a), static_cast<float>(w), static_cast<float>(h));
  // The pair {1, 1} is left out because rect_ itself sits there.
  static constexpr int kOffsets[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  for (int i = 0; i < 8; ++i) {
    rect_outline_[i] = Rect(static_cast<float>(kOffsets[i][0] * a), static_cast<float>(kOffsets[i][1] * a),
                            static_cast<float>(w), static_cast<float>(h));
  }
}

void DebugDisp::Awake() {
  str_.reserve(1024);
  text_.reserve(1024);
  Layout(Platform::Host::ScreenWidth(), Platform::Host::ScreenHeight());
}

void DebugDisp::Update() {
  text_.swap(str_);
  str_.clear();
}

void DebugDisp::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace Qv
