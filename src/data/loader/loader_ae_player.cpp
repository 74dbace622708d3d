#include "data/loader/loader_ae_player.h"

#include "data/asset/asset_reader.h"
#include "data/asset/asset_system.h"
#include "data/loader/loader_system.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/debug/qv_debug.h"

namespace Loader {

class AePlayer::Request : public System::Request {
 public:
  Request(std::shared_ptr<Qv::AePlayer> ae, Atlases atlases, int id, bool recycle)
      : ae_(std::move(ae)), atlases_(std::move(atlases)), id_(id), recycle_(recycle) {}

  void Update() override {
    switch (state_) {
      case START: {
        auto rec = Record(id_);
        if (rec && rec->Bytes) {
          bytes_ = rec->Bytes;
          ReturnReader();
          state_ = CREATE;
        } else if (rec && rec->Loading) {
          // Wait on the very record being filled: a scene change that renews the cache meanwhile
          // must not leave this request looking for the bytes in the new cache forever.
          other_ = std::move(rec);
          ReturnReader();
          state_ = READING_OTHER;
        } else {
          Reader()->ReadAsync(Asset::Group::Ae, id_);
          if (recycle_ && rec) {
            rec->Loading = true;
            mine_ = std::move(rec);
          }
          state_ = READING;
        }
        Update();
        return;
      }
      case READING_OTHER:
        if (other_->Loading) return;
        bytes_ = other_->Bytes;  // null when that read found nothing: the player then fails
        other_.reset();
        state_ = CREATE;
        Update();
        return;
      case READING: {
        if (Reader()->Reading()) return;
        if (const auto& bin = Reader()->Bytes()) bytes_ = bin;
        ReturnReader();
        if (mine_) {
          mine_->Bytes = bytes_;
          mine_->Loading = false;
          mine_.reset();
          // The cache of now gets them too, like atlases do after a scene change.
          if (bytes_) {
            if (auto now = Record(id_); now && !now->Bytes) now->Bytes = bytes_;
          }
        }
        state_ = CREATE;
        Update();
        return;
      }
      case CREATE: {
        bool failed = false;
        for (const auto& a : atlases_) {
          if (!a) continue;
          if (a->Failed())
            failed = true;
          else if (!a->Ready())
            return;
        }
        if (bytes_ && !failed && share_ && share_models_) {
          if (auto rec = Record(id_)) {
            for (const auto& m : rec->Models) {
              if (SameAtlases(m->atlases, atlases_) && SameBytes(m->Bytes, bytes_)) {
                other_model_ = m;
                break;
              }
            }
            if (other_model_) {
              state_ = PARSING_OTHER;
              Update();
              return;
            }
            mine_model_ = std::make_shared<Shared>();
            mine_model_->atlases = atlases_;
            mine_model_->Bytes = bytes_;
            rec->Models.push_back(mine_model_);
          }
        }
        // A failed atlas would never become ready; the player is refused instead of waited for.
        std::vector<uint8_t> bytes;
        if (bytes_ && !failed) bytes = *bytes_;
        ae_->SetDataAsync(std::move(bytes), std::move(atlases_));
        bytes_.reset();
        atlases_.clear();
        state_ = WAIT;
        [[fallthrough]];
      }
      case WAIT:
        if (ae_->LoadFailed()) {
          Qv::QvDebug::LogWarning("ae " + std::to_string(id_) + " failed: " + ae_->LoadError());
          Unpublish();
        } else if (!ae_->Ready()) {
          return;
        } else if (mine_model_) {
          mine_model_->Model = ae_->Model();
          mine_model_->Parsing = false;
          mine_model_.reset();
        }
        state_ = END;
        [[fallthrough]];
      case END:
        End();
        return;
      case PARSING_OTHER:
        if (other_model_->Parsing) return;
        if (other_model_->Model) {
          ae_->SetModel(other_model_->Model);
          other_model_.reset();
          bytes_.reset();
          atlases_.clear();
          state_ = WAIT;
        } else {
          // That parse failed: this request tries its own.
          other_model_.reset();
          share_ = false;
          state_ = CREATE;
        }
        Update();
        return;
    }
  }

  ~Request() override { Unpublish(); }

 private:
  enum State { START = 0, READING_OTHER = 1, READING = 2, CREATE = 3, WAIT = 4, END = 5, PARSING_OTHER = 6 };

  static bool SameAtlases(const Atlases& a, const Atlases& b) { return a == b; }
  static bool SameBytes(const std::shared_ptr<const std::vector<uint8_t>>& a,
                        const std::shared_ptr<const std::vector<uint8_t>>& b) {
    return a == b || (a && b && *a == *b);
  }
  // A parse this request announced and did not finish: waiting requests parse their own, and the next
  // request of the scene may try again.
  void Unpublish() {
    if (!mine_model_) return;
    mine_model_->Parsing = false;
    if (auto rec = Record(id_)) std::erase(rec->Models, mine_model_);
    mine_model_.reset();
  }
  std::shared_ptr<Qv::AePlayer> ae_;
  Atlases atlases_;
  int id_;
  bool recycle_;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  std::shared_ptr<Item> mine_;   // the record this request marked and fills
  std::shared_ptr<Item> other_;  // the record another request is filling
  std::shared_ptr<Shared> mine_model_;   // the shared model this request parses
  std::shared_ptr<Shared> other_model_;  // the shared model another request parses
  bool share_ = true;
  State state_ = START;
};

std::shared_ptr<AePlayer::Item> AePlayer::Record(int id) {
  if (id < 0 || static_cast<size_t>(id) >= item_.size()) return nullptr;
  return item_[static_cast<size_t>(id)];
}

std::shared_ptr<Qv::AePlayer> AePlayer::LoadAsync(Id::Ae id, std::shared_ptr<Qv::Atlas> atlas, bool recycle) {
  return LoadAsync(id, Atlases{std::move(atlas)}, recycle);
}

std::shared_ptr<Qv::AePlayer> AePlayer::LoadAsync(Id::Ae id, Atlases atlases, bool recycle) {
  auto ae = Qv::AePlayer::Create();
  new Request(ae, std::move(atlases), static_cast<int>(id), recycle);  // the queue owns it
  return ae;
}

std::shared_ptr<Qv::AePlayer> AePlayer::LoadAsync(std::string_view name, std::shared_ptr<Qv::Atlas> atlas,
                                                  bool recycle) {
  return LoadAsync(name, Atlases{std::move(atlas)}, recycle);
}

std::shared_ptr<Qv::AePlayer> AePlayer::LoadAsync(std::string_view name, Atlases atlases, bool recycle) {
  // An unknown name must not fall back on slot 0.
  int id = -1;
  if (Asset::System::HasItem(Asset::Group::Ae, name)) {
    id = Asset::System::GetItemId(Asset::Group::Ae, name);
  } else {
    Qv::QvDebug::LogWarning(std::string(name) + " is not exist");
  }
  return LoadAsync(static_cast<Id::Ae>(id), std::move(atlases), recycle);
}

void AePlayer::ChangeScene() {
  const size_t n = Asset::System::GetItemGroup(Asset::Group::Ae).size();
  item_.clear();
  item_.reserve(n);
  for (size_t i = 0; i < n; ++i) item_.push_back(std::make_shared<Item>());
}

void AePlayer::OnDestroy() {
  item_ = {};
}

std::shared_ptr<const AePlayer::Item> AePlayer::Cached(int id) {
  return Record(id);
}

}  // namespace Loader
