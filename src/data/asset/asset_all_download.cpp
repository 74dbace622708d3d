/*
 * Counts the missing items up front, then walks the groups slot by slot with at most one install
 * request held at a time.
 */
#include "data/asset/asset_all_download.h"

#include "data/asset/asset_system.h"

namespace Asset {

AllDownload::AllDownload() {
  for (int g = 0; g < GROUP_SIZE; ++g) {
    for (const Item& item : System::GetItemGroup(static_cast<Group>(g))) {
      if (item.Size > 0 && !Installer::Check(item.Index)) {
        ++max_;
        max_size_ += item.Size;
      }
    }
  }
  if (max_ == 0) {
    progress_ = 1.0f;
    done_ = true;
  }
}

void AllDownload::Update() {
  if (done_) return;
  if (req_) {
    progress_ = req_->Progress();
    if (progress_ >= 1.0f) {
      req_.reset();
      ++pos_;
    }
    // Leaving here even after a finish keeps progress at 1 until the next Update starts another
    // request.
    return;
  }
  // A null request keeps the loop going, so slots without one are passed over within the same
  // frame.
  while (grp_ < GROUP_SIZE && !req_) {
    const auto& items = System::GetItemGroup(static_cast<Group>(grp_));
    if (id_ < static_cast<int>(items.size())) {
      if (items[static_cast<size_t>(id_)].Size > 0) {
        req_ = Installer::InstallAsync(static_cast<Group>(grp_), id_);
        if (req_) progress_ = 0.0f;
      }
      ++id_;
    } else {
      ++grp_;
      id_ = 0;
    }
  }
  if (!req_ && grp_ >= GROUP_SIZE && !Installer::Installing()) done_ = true;
}

}  // namespace Asset
