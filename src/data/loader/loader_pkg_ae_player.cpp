/*
 * Builds animation players from files shipped in the package, either at once or through a queued
 * request. The request reads the file on the pool, holds the bytes until the atlas is ready, gives
 * both to the player and stays queued until the player is ready or has failed. The caller holds
 * the same player object from the start.
 */
#include "data/loader/loader_pkg_ae_player.h"

#include "data/ids/asset_resource.h"
#include "data/loader/loader_package_read.h"
#include "data/loader/loader_system.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"

namespace Loader {

class PkgAePlayer::Request : public System::Request {
 public:
  Request(std::shared_ptr<Qv::AePlayer> ae, std::shared_ptr<Qv::Atlas> atlas, Id::PkgAe id)
      : ae_(std::move(ae)), atlas_(std::move(atlas)), id_(id) {}

  void Update() override {
    switch (state_) {
      case START:
        rr_ = PackageRead::Start(Asset::Resource::PkgAe(id_));
        ReturnReader();  // a package read needs none
        state_ = READING;
        [[fallthrough]];
      case READING:
        if (!rr_->Done()) return;
        // A failed read gives an empty vector, so there is no separate error path here; the player
        // receives the empty data.
        bytes_ = rr_->TakeBytes();
        rr_.reset();
        state_ = CREATE;
        [[fallthrough]];
      case CREATE:
        // A null atlas skips the wait. Otherwise the bytes stay in bytes_ across frames until the
        // atlas is ready or failed.
        if (atlas_ && !atlas_->Ready()) {
          if (!atlas_->Failed()) return;
          bytes_.clear();  // the atlas will never be ready: refuse the player rather than wait
        }
        ae_->SetDataAsync(std::move(bytes_), atlas_);
        // The request drops its own hold on the atlas as soon as the player has been given it.
        atlas_.reset();
        state_ = WAIT;
        [[fallthrough]];
      case WAIT:
        // Either outcome ends the request; testing Ready alone would leave a failed player queued
        // forever.
        if (!ae_->Ready() && !ae_->LoadFailed()) return;
        state_ = END;
        [[fallthrough]];
      case END:
        End();
        return;
    }
  }

 private:
  enum State { START = 0, READING = 1, CREATE = 2, WAIT = 3, END = 4 };
  std::shared_ptr<PackageRead> rr_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::Atlas> atlas_;
  Id::PkgAe id_;
  std::vector<uint8_t> bytes_;
  State state_ = START;
};

std::shared_ptr<Qv::AePlayer> PkgAePlayer::Load(Id::PkgAe id, std::shared_ptr<Qv::Atlas> atlas) {
  return Qv::AePlayer::Create(Asset::Resource::PkgAe(id), Qv::AePlayer::Atlases{std::move(atlas)}, false);
}

std::shared_ptr<Qv::AePlayer> PkgAePlayer::LoadAsync(Id::PkgAe id, std::shared_ptr<Qv::Atlas> atlas) {
  auto ae = Qv::AePlayer::Create();
  new Request(ae, std::move(atlas), id);  // the queue owns it
  return ae;
}

}  // namespace Loader
