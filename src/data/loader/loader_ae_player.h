#pragma once
// Loader::AePlayer: Ae animations of the asset packs by Id::Ae or file name. Each call gives a new,
// not started player (the caller plays it) built with the given atlases once they are all ready.
// With `recycle` the file's bytes are kept for the rest of the scene: later loads of the same id, with
// or without recycle, take the kept bytes or wait for the read in progress instead of reading again.
// Whatever the read, a file is parsed once per scene for a given atlas list: players of the same bytes
// on the same atlases share that one immutable model (a parse in progress is waited for).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/ids/resource_id.h"
#include "framework/ae/ae_model.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

namespace Loader {

class AePlayer {
 public:
  using Atlases = std::vector<std::shared_ptr<Qv::Atlas>>;

  // A model parsed in this scene from `Bytes` with `atlases`; null while `Parsing`, and left null when
  // that parse failed (a waiting request then parses its own).
  struct Shared {
    Atlases atlases;
    std::shared_ptr<const std::vector<uint8_t>> Bytes;
    Qv::AeModelPtr Model;
    bool Parsing = true;
  };

  // One record of the per-scene bytes cache.
  struct Item {
    std::shared_ptr<const std::vector<uint8_t>> Bytes;  // the plain file, or null
    bool Loading = false;                               // a recycle request is reading it
    std::vector<std::shared_ptr<Shared>> Models;        // one per atlas list (and file contents)
  };

  // A new empty player with a queued request. Poll Ready; a file that does not parse, an atlas that
  // fails, an unknown name or an id outside the group leave it not Ready with LoadFailed set.
  static std::shared_ptr<Qv::AePlayer> LoadAsync(Id::Ae id, std::shared_ptr<Qv::Atlas> atlas,
                                                 bool recycle = false);
  static std::shared_ptr<Qv::AePlayer> LoadAsync(Id::Ae id, Atlases atlases, bool recycle = false);
  static std::shared_ptr<Qv::AePlayer> LoadAsync(std::string_view name, std::shared_ptr<Qv::Atlas> atlas,
                                                 bool recycle = false);
  static std::shared_ptr<Qv::AePlayer> LoadAsync(std::string_view name, Atlases atlases,
                                                 bool recycle = false);

  // Cache life: a new empty bytes cache sized to the asset group; OnDestroy drops it.
  static void Init() { ChangeScene(); }
  static void ChangeScene();
  static void OnDestroy();

  // The cache record of a slot, or null (tests).
  static std::shared_ptr<const Item> Cached(int id);

  // Off: every request parses its own copy, as before models were shared (measurements only).
  static void SetShareModels(bool share) { share_models_ = share; }

 private:
  class Request;
  static std::shared_ptr<Item> Record(int id);

  static inline std::vector<std::shared_ptr<Item>> item_;
  static inline bool share_models_ = true;
};

}  // namespace Loader
