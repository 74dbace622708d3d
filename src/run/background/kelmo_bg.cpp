/*
 * Runs the scenery as a cycle of three states over two atlas slots. Create fills slot 0, and
 * NextBgCreate loads a newly drawn set into the idle slot once the distance mark is reached.
 * Update waits for loading to finish, fades the old set out over the new one, then swaps the
 * slots. Update also draws, so it has to be called every frame, even while scrolling is stopped.
 */
#include "run/background/kelmo_bg.h"

#include "data/loader/loader_atlas.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "framework/draw/atlas.h"
#include "platform/host/clock.h"
#include "platform/host/random.h"
#include "run/scene/run_draw.h"

namespace {

// Pixels per 1/60 s of each layer, far to near.
constexpr float kScrollSpeed[3] = {0.20645161f, 0.41290322f, 0.61935484f};

}  // namespace

void KelmoBg::Create() {
  if (const MasterConstants* c = MasterData::Constants()) {
    const int32_t v = c->Item(Id::CONSTANTS::BG_CHANGE_TIMING).value;
    BG_CHANGE_DIST = v > 0 ? static_cast<uint64_t>(v) : 0;
  }
  next_dist_ = BG_CHANGE_DIST;
  active_bg_ = 0;
  Load(0, GetBGAtlas(Id::Atlas::UNDEFINE, RETRY_COUNT));
  bg_scroll_ = {};
  state_ = BG_STATE::MAIN;
}

std::span<const MasterAtlasListBg::Items> KelmoBg::Rows() const {
  if (has_rows_) return rows_;
  if (const MasterAtlasListBg* t = MasterData::AtlasListBg()) return t->ItemList();
  return {};
}

Id::Atlas KelmoBg::GetBGAtlas(std::span<const MasterAtlasListBg::Items> rows, Id::Atlas old_atlas,
                              int retry_count) {
  // Summed in 64 bits so that large weights can't overflow before the range check; weights of 0 or
  // less count as 0 here and in the draw.
  int64_t sum = 0;
  for (const auto& r : rows) sum += r.rate > 0 ? r.rate : 0;
  // Nothing to draw from: keep what is shown rather than draw from an empty range.
  if (rows.empty() || sum <= 0 || sum > INT32_MAX) return Id::Atlas::UNDEFINE;
  for (int t = 0; t < retry_count; ++t) {
    int64_t r = Platform::Random::Range(0, static_cast<int>(sum));
    for (const auto& row : rows) {
      // The row that takes r below zero wins: with weights 10 and 30, r = 15 becomes 5, then -25,
      // so the second row is drawn.
      r -= row.rate > 0 ? row.rate : 0;
      if (r < 0) {
        if (row.atlas != old_atlas) return row.atlas;
        break;
      }
    }
  }
  // Reached when no try gave a different set, as with a single row that is already shown; the
  // result may then equal old_atlas.
  return rows.front().atlas;
}

Id::Atlas KelmoBg::GetBGAtlas(Id::Atlas old_atlas, int retry_count) const {
  return GetBGAtlas(Rows(), old_atlas, retry_count);
}

void KelmoBg::Load(int slot, Id::Atlas id) {
  bg_id_[static_cast<size_t>(slot)] = id;
  // The slot's atlas pointer is left as it was; only the id changes.
  if (id == Id::Atlas::UNDEFINE) return;
  atlas_bg_[static_cast<size_t>(slot)] = load_ ? load_(id) : Loader::Atlas::LoadAsync(id);
}

void KelmoBg::NextBgCreate(uint64_t dist) {
  // A mark passed during a load or fade is handled by a later call, once the state is MAIN again.
  if (dist < next_dist_ || state_ != BG_STATE::MAIN) return;
  const int other = 1 - active_bg_;
  const Id::Atlas next = GetBGAtlas(bg_id_[static_cast<size_t>(active_bg_)], RETRY_COUNT);
  if (next == Id::Atlas::UNDEFINE) return;  // no table to change to: the set stays, the mark too
  // Stepping the mark itself, not dist, keeps the spacing even: a change at 10050 with a step of
  // 10000 sets the next mark to 20000.
  next_dist_ += BG_CHANGE_DIST;
  Load(other, next);
  state_ = BG_STATE::NEXTLOAD;
}

void KelmoBg::DrawSet(int slot, float alpha) const {
  const Qv::Atlas* atlas = atlas_bg_[static_cast<size_t>(slot)].get();
  if (atlas == nullptr || !atlas->Ready() || atlas->Length() < 3) return;
  const Qv::ColorEx col(1.0f, 1.0f, 1.0f, alpha);
  for (int k = 0; k < 3; ++k) {
    const float x = bg_scroll_[static_cast<size_t>(k)];
    for (float tile : {x, x + 1920.0f})
      RunDraw::Sprite(atlas->Item(k), tile, 0.0f, 1920.0f, 1080.0f, col, Qv::Attribute::NORMAL);
  }
}

void KelmoBg::Update(bool scroll) {
  const float t = Platform::GetClock().DeltaTime();
  if (state_ == BG_STATE::CROSSFADE && scroll) {
    // The fade clock runs only while scrolling, so a stopped run holds the blend where it is.
    cross_fade_count_ -= t;
    if (cross_fade_count_ <= 0.0f) {
      active_bg_ = 1 - active_bg_;
      state_ = BG_STATE::MAIN;
    }
  }
  if (state_ == BG_STATE::NEXTLOAD && !Loader::System::Loading()) {
    cross_fade_count_ = CROSSFADE_TIME;
    state_ = BG_STATE::CROSSFADE;
  }
  if (state_ == BG_STATE::CROSSFADE) {
    // The incoming set is opaque underneath and only the old one fades: with 2 s of 5 left, the
    // old set has alpha 0.4.
    DrawSet(1 - active_bg_, 1.0f);
    DrawSet(active_bg_, cross_fade_count_ / CROSSFADE_TIME);
  } else {
    DrawSet(active_bg_, 1.0f);
  }
  if (!scroll) return;
  for (int k = 0; k < 3; ++k) {
    float& s = bg_scroll_[static_cast<size_t>(k)];
    s -= kScrollSpeed[k] * 60.0f * t;
    // Adding the width instead of setting 0 keeps the overshoot, so the wrap doesn't show as a
    // jump.
    if (s <= -1920.0f) s += 1920.0f;
  }
}

void KelmoBg::Delete() {
  atlas_bg_ = {};
  bg_id_ = {Id::Atlas::UNDEFINE, Id::Atlas::UNDEFINE};
}
