#pragma once
// The picture of the connection indicator: the package animation "Connection" over its atlas, drawn on
// the LOADER layer. Network::Icon decides when.

#include <memory>

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

namespace Network {

class ConnectionIconView {
 public:
  // Loads both package files and starts the animation; a missing file leaves a player that draws nothing.
  static void Load();
  // Safe twice and before Load.
  static void Unload();
  static void Draw();
  static const std::shared_ptr<Qv::AePlayer>& Player() { return ae_; }

 private:
  static inline std::shared_ptr<Qv::Atlas> atlas_;
  static inline std::shared_ptr<Qv::AePlayer> ae_;
};

}  // namespace Network
