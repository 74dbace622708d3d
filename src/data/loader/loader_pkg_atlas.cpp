/*
 * Loads atlases shipped in the package, at once with Load or through a queued request with
 * LoadAsync. The request starts a pool read, passes the bytes to the atlas the caller already
 * holds, and stays queued until that atlas is ready or failed.
 */
#include "data/loader/loader_pkg_atlas.h"

#include "data/ids/asset_resource.h"
#include "data/loader/loader_package_read.h"
#include "data/loader/loader_system.h"
#include "framework/draw/atlas.h"

namespace Loader {

class PkgAtlas::Request : public System::Request {
 public:
  Request(std::shared_ptr<Qv::Atlas> atlas, Id::PkgAtlas id) : atlas_(std::move(atlas)), id_(id) {}

  void Update() override {
    switch (state_) {
      case START:
        // The queue hands each request a reader before its first update; returning it now lets the
        // next waiting request start.
        ReturnReader();  // a package read needs none
        rr_ = PackageRead::Start(Asset::Resource::PkgAtlas(id_));
        state_ = READING;
        [[fallthrough]];
      case READING:
        if (!rr_->Done()) return;
        // A missing resource gives no bytes: the atlas then fails instead of waiting forever.
        atlas_->SetDataAsync(rr_->TakeBytes());
        // Safe to drop, as TakeBytes has moved the buffer out.
        rr_.reset();
        state_ = WAIT;
        [[fallthrough]];
      case WAIT:
        // Both outcomes are tested so that a failed parse also leaves the queue.
        if (!atlas_->Ready() && !atlas_->Failed()) return;
        state_ = END;
        [[fallthrough]];
      case END:
        End();
        return;
    }
  }

 private:
  enum State { START = 0, READING = 1, WAIT = 2, END = 3 };
  std::shared_ptr<PackageRead> rr_;
  std::shared_ptr<Qv::Atlas> atlas_;
  Id::PkgAtlas id_;
  State state_ = START;
};

std::shared_ptr<Qv::Atlas> PkgAtlas::Load(Id::PkgAtlas id) {
  return Qv::Atlas::Create(Asset::Resource::PkgAtlas(id));
}

std::shared_ptr<Qv::Atlas> PkgAtlas::LoadAsync(Id::PkgAtlas id) {
  auto atlas = Qv::Atlas::Create();
  new Request(atlas, id);  // the queue owns it
  return atlas;
}

}  // namespace Loader
