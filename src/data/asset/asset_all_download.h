#pragma once
// Asset::AllDownload: downloads every item not yet in the store, one after another, for the
// full-download scene. Construct it, show MaxSize, then call Update once per frame until Done.

#include <cstdint>
#include <memory>

#include "data/asset/asset_installer.h"

namespace Asset {

class AllDownload {
 public:
  AllDownload();

  void Update();

  // Items to download, counted at construction, and the sum of their sizes in bytes.
  int Max() const { return max_; }
  int64_t MaxSize() const { return max_size_; }
  // Downloads finished by this pass (may end below Max when items were installed meanwhile).
  int Pos() const { return pos_; }
  // 0 when the current item's request starts, 1 when its download has finished.
  float Progress() const { return progress_; }
  bool Done() const { return done_; }

 private:
  int max_ = 0;
  int64_t max_size_ = 0;
  int pos_ = 0;
  float progress_ = 0.0f;
  bool done_ = false;
  int grp_ = 0;
  int id_ = 0;
  Installer::RequestPtr req_;
};

}  // namespace Asset
