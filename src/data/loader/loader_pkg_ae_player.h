#pragma once
// Loader::PkgAePlayer: the boot Ae files shipped in the package, by Id::PkgAe, built with one atlas.
// The game uses the synchronous Load; LoadAsync reads on the pool and builds the player once its atlas
// is ready. The player is not started. No cache.

#include <memory>

#include "data/ids/resource_id.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

namespace Loader {

class PkgAePlayer {
 public:
  // Built at once. A missing resource (a build fault) or an id outside the table gives a player that
  // is not Ready, with LoadFailed set and the fault logged.
  static std::shared_ptr<Qv::AePlayer> Load(Id::PkgAe id, std::shared_ptr<Qv::Atlas> atlas);
  // An empty player filled by a queued request.
  static std::shared_ptr<Qv::AePlayer> LoadAsync(Id::PkgAe id, std::shared_ptr<Qv::Atlas> atlas);

  static void Init() {}
  static void ChangeScene() {}
  static void OnDestroy() {}

 private:
  class Request;
};

}  // namespace Loader
