#pragma once
// Loader::Bytes: byte files of the asset packs (tutorial scripts) by Id::Bytes or file name. No cache:
// each call reads the file again.

#include <memory>
#include <string_view>

#include "data/ids/resource_id.h"

namespace Qv {
class BinaryReader;
}

namespace Loader {

class Bytes {
 public:
  // A new empty reader whose data is set when the read ends (Ready then true). A slot that holds
  // nothing (an unknown name, an id outside the group) leaves it not Ready once the request ends.
  static std::shared_ptr<Qv::BinaryReader> LoadAsync(Id::Bytes id);
  static std::shared_ptr<Qv::BinaryReader> LoadAsync(std::string_view name);

  static void Init() {}
  static void ChangeScene() {}
  static void OnDestroy() {}

 private:
  class Request;
};

}  // namespace Loader
