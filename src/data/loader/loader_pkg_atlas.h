#pragma once
// Loader::PkgAtlas: the boot atlases shipped in the package, by Id::PkgAtlas. The game uses the
// synchronous Load; LoadAsync reads on the pool and parses over the next frames. No cache.

#include <memory>

#include "data/ids/resource_id.h"

namespace Qv {
class Atlas;
}

namespace Loader {

class PkgAtlas {
 public:
  // Parsed at once. A package without the resource (a build fault) or an id outside the table gives an
  // atlas that is not Ready, with Failed set and the fault logged.
  static std::shared_ptr<Qv::Atlas> Load(Id::PkgAtlas id);
  // An empty atlas filled by a queued request.
  static std::shared_ptr<Qv::Atlas> LoadAsync(Id::PkgAtlas id);

  static void Init() {}
  static void ChangeScene() {}
  static void OnDestroy() {}

 private:
  class Request;
};

}  // namespace Loader
