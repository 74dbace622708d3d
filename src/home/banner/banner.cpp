/*
 * Shows a scrolling strip of banner pictures and reports which one was tapped. Load keeps the
 * records and starts one texture load for each, Start builds the list entries, and Update moves
 * through the states: it waits for the loader, hands every ready entry its picture, then tests for
 * taps frame by frame. The tap is held as a pointer into elements_, so whatever rebuilds or
 * empties that vector clears the pointer first.
 */
#include "home/banner/banner.h"

#include "data/banner/banner_tex.h"
#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_banner.h"
#include "data/loader/loader_system.h"
#include "data/ui/ae_scroll_layer.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_player.h"
#include "framework/input/touch.h"
#include "platform/device/scroll_view.h"
#include "platform/host/object.h"

namespace Home {

void Banner::Load(std::shared_ptr<Qv::AePlayer> parent, std::shared_ptr<Qv::Atlas> atlas,
                  std::vector<BannerData> banner_data, AeScrollView* ae_scroll_view) {
  ae_ = std::move(parent);
  atlas_ = std::move(atlas);
  banner_data_ = std::move(banner_data);
  ae_scroll_view_ = ae_scroll_view;
  // banner_tex_ runs parallel to banner_data_: Start pairs picture and record by index, so both
  // must be refilled together.
  banner_tex_.clear();
  for (const BannerData& b : banner_data_)
    banner_tex_.push_back(Loader::Banner::LoadAsync(b.image_path.value_or(""), b.commit_oid.value_or("")));
}

void Banner::Start() {
  tap_banner_ = nullptr;
  // Leaves state_ as it was when the player is not ready, so Start must come after the parent has
  // loaded.
  if (ae_scroll_view_ == nullptr || !ae_ || !ae_->Ready()) return;
  Platform::SceneObject* obj = ae_scroll_view_->Owner();
  if (banner_data_.empty()) {
    if (obj != nullptr) obj->SetActive(false);
    state_ = State::None;
    return;
  }
  if (obj != nullptr) obj->SetActive(true);
  const int n = static_cast<int>(banner_data_.size());
  ae_scroll_view_->LineNum = n;
  // The callback captures the view itself and not this, so it does not depend on the member that
  // Destroy sets to null; the view must outlive the layer.
  AeScrollView* view = ae_scroll_view_;
  ae_->SetItem(AeId::Home::BannerScroll, std::make_shared<AeLayerScrollRect>(
                                             [view](float x, float y, float w, float h) { view->DispRect(x, y, w, h); }));
  ae_->UpdatePos();
  view->Init(*ae_->Item(AeId::Home::BannerScroll), Id::Ae::Banner, atlas_);
  if (view->Parent != nullptr && view->Parent->Rect() != nullptr)
    view->Parent->Rect()->Size.x = ae_->Item(AeId::Home::BannerScroll)->W();
  for (int i = 0; i < n; ++i) view->Add(nullptr);
  elements_.assign(static_cast<size_t>(n), Element{});
  const auto& elms = view->ElmList();
  for (int i = 0; i < n; ++i) {
    Element& e = elements_[static_cast<size_t>(i)];
    // An entry the list did not provide keeps a null player, which Update skips.
    if (i < static_cast<int>(elms.size())) e.Ae = elms[static_cast<size_t>(i)]->Ae;
    e.Result = banner_data_[static_cast<size_t>(i)];
    e.tex_ = banner_tex_[static_cast<size_t>(i)];
  }
  view->UpdateList();
  state_ = State::Load;
}

void Banner::Update() {
  if (state_ == State::None) return;
  if (ae_ && ae_->Ready() && ae_scroll_view_ != nullptr) ae_scroll_view_->UpDate(*ae_->Item(AeId::Home::BannerScroll));
  if (state_ == State::Load) {
    // Until the loader is idle the strip stays in Load, where taps are not tested.
    if (Loader::System::Loading()) return;
    for (Element& e : elements_) {
      if (!e.Ae || !e.Ae->Ready()) continue;
      // The picture is not part of any atlas: the entry's layer draws the banner's own texture.
      auto picture = std::make_shared<Qv::AeLayerTexture>(e.tex_ && e.tex_->Ready() ? e.tex_->Tex().Tex : nullptr);
      e.Ae->SetItem(AeId::Banner::BannerButton, picture);
      e.Ae->Loop = true;
      e.Ae->Play();
    }
    state_ = State::Idle;
    return;
  }
  // Cleared before the tests, so a tap lasts until the next Update at most.
  tap_banner_ = nullptr;
  if (!touch_enabled_) return;
  // The pictures are clipped to the strip: a tap counts only inside it (an entry scrolled out of view,
  // or the part of a picture that stands over the strip's edge, takes none).
  if (!ae_ || !ae_->Ready() || !Qv::Touch::CheckTap(ae_->Item(AeId::Home::BannerScroll)->Pos(), 0)) return;
  for (const Element& e : elements_) {
    if (e.Ae && e.Ae->Ready() && e.Ae->Item(AeId::Banner::BannerButton)->Tap()) {
      tap_banner_ = &e.Result;
      return;
    }
  }
}

std::optional<Banner::BannerData> Banner::TapBanner() const {
  if (tap_banner_ == nullptr) return std::nullopt;
  // Returns a copy, which stays valid after Destroy or the next Start empties elements_.
  return *tap_banner_;
}

void Banner::SetTouchEnabled(bool on) {
  // A second call with false must stop here: it would store the already disabled axes in axes_,
  // and switching on again would restore no scrolling.
  if (on == touch_enabled_) return;
  touch_enabled_ = on;
  if (!on) tap_banner_ = nullptr;
  // The list's engine scroll view stops catching drags too: it scrolls on no axis meanwhile.
  Platform::SceneObject* obj = ae_scroll_view_ != nullptr ? ae_scroll_view_->Owner() : nullptr;
  auto* scroll = obj != nullptr ? obj->Attached<Platform::ScrollView>() : nullptr;
  if (scroll == nullptr) return;
  if (!on) {
    axes_ = {scroll->Horizontal, scroll->Vertical};
    scroll->Horizontal = scroll->Vertical = false;
  } else {
    scroll->Horizontal = axes_.first;
    scroll->Vertical = axes_.second;
  }
}

void Banner::Destroy() {
  tap_banner_ = nullptr;
  banner_data_.clear();
  ae_.reset();
  atlas_.reset();
  banner_tex_.clear();
  ae_scroll_view_ = nullptr;
  elements_.clear();
  state_ = State::None;
}

}  // namespace Home
