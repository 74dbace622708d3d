#pragma once
// Loader::Atlas: atlases of the asset packs by Id::Atlas or file name. Within one scene an atlas is
// read once: the load call caches the (still empty) atlas in its slot at once and later calls return
// the same object; the cache is renewed at every scene change. The atlas belongs to the screen that
// asked for it; a screen that deletes a cached atlas should Clear its slot first.

#include <memory>
#include <string_view>
#include <vector>

#include "data/ids/resource_id.h"

namespace Qv {
class Atlas;
}

namespace Loader {

class Atlas {
 public:
  // The cached atlas of this scene, or a new empty one filled by a queued request. Poll Ready; an
  // unreadable file leaves it not Ready with Failed set. An id outside the asset group (UNDEFINE
  // included) or an unknown name gives an atlas that fails and is not cached.
  static std::shared_ptr<Qv::Atlas> LoadAsync(Id::Atlas id);
  static std::shared_ptr<Qv::Atlas> LoadAsync(std::string_view name);

  // Empties one cache slot (only while the asset registry is active) so the next load reads the file
  // again; the atlas object itself is left alone.
  static void Clear(Id::Atlas id);
  static void Clear(std::string_view name);

  // Cache life: new empty caches sized to the asset group; OnDestroy drops it.
  static void Init() { ChangeScene(); }
  static void ChangeScene();
  static void OnDestroy();

  // The cached atlas of a slot, or null (tests).
  static std::shared_ptr<Qv::Atlas> Cached(int id);

 private:
  class Request;
  static void Store(int id, const std::shared_ptr<Qv::Atlas>& atlas);
  static std::shared_ptr<Qv::Atlas> Queue(int id, bool cache);

  static inline std::vector<std::shared_ptr<Qv::Atlas>> list_;
};

}  // namespace Loader
