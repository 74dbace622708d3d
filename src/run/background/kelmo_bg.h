#pragma once
// The run's scenery on the BACK layer: three full-screen layers of one background set (far, middle,
// near) scrolling left at three speeds and wrapping. Every BG_CHANGE_TIMING units of run distance
// another set, drawn at random by weight from the background table, is loaded and cross-faded in.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "data/ids/resource_id.h"
#include "data/master/master_atlas_list_bg.h"

namespace Qv {
class Atlas;
}

class KelmoBg {
 public:
  enum class BG_STATE : int32_t { MAIN = 0, NEXTLOAD = 1, CROSSFADE = 2 };
  static constexpr float CROSSFADE_TIME = 5.0f;
  static constexpr int RETRY_COUNT = 10;

  void Create();
  // Weighted draw over `rows` that differs from old_atlas; UNDEFINE when there is nothing to draw
  // from (no rows, or every weight 0 or less).
  static Id::Atlas GetBGAtlas(std::span<const MasterAtlasListBg::Items> rows, Id::Atlas old_atlas,
                              int retry_count);
  Id::Atlas GetBGAtlas(Id::Atlas old_atlas, int retry_count) const;
  void NextBgCreate(uint64_t dist);
  void Update(bool scroll);
  void Clear() { next_dist_ = BG_CHANGE_DIST; }
  void Delete();

  uint64_t BG_CHANGE_DIST = 10000;

  BG_STATE State() const { return state_; }
  int ActiveBg() const { return active_bg_; }
  Id::Atlas BgId(int slot) const { return bg_id_[static_cast<size_t>(slot)]; }
  float CrossFadeCount() const { return cross_fade_count_; }
  uint64_t NextDist() const { return next_dist_; }
  float Scroll(int layer) const { return bg_scroll_[static_cast<size_t>(layer)]; }
  // Tests: an atlas for a slot instead of the loaded one.
  void SetAtlas(int slot, std::shared_ptr<Qv::Atlas> atlas) { atlas_bg_[static_cast<size_t>(slot)] = std::move(atlas); }
  // Tests: how a set's atlas is fetched (the asset loader otherwise).
  void SetLoader(std::function<std::shared_ptr<Qv::Atlas>(Id::Atlas)> load) { load_ = std::move(load); }
  // Tests: the table to draw from instead of the master table.
  void SetRows(std::span<const MasterAtlasListBg::Items> rows) { rows_ = rows; has_rows_ = true; }

 private:
  std::span<const MasterAtlasListBg::Items> Rows() const;
  void Load(int slot, Id::Atlas id);
  void DrawSet(int slot, float alpha) const;

  BG_STATE state_ = BG_STATE::MAIN;
  std::array<std::shared_ptr<Qv::Atlas>, 2> atlas_bg_;
  std::array<Id::Atlas, 2> bg_id_{Id::Atlas::UNDEFINE, Id::Atlas::UNDEFINE};
  int32_t active_bg_ = 0;
  float cross_fade_count_ = CROSSFADE_TIME;
  uint64_t next_dist_ = 10000;
  std::array<float, 3> bg_scroll_{};
  std::span<const MasterAtlasListBg::Items> rows_;
  bool has_rows_ = false;
  std::function<std::shared_ptr<Qv::Atlas>(Id::Atlas)> load_;
};
