#pragma once
// What a draw gave: the drawn characters as tiles, and "close" or "again" (grey when the same button
// can no longer be used).

#include <map>
#include <memory>
#include <vector>

#include "data/ids/resource_id.h"
#include "data/ui/popup_system.h"
#include "net/records/common_records.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
class CharaIcon;

namespace Popup {

class GachaResultWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2 };
  // One draw shows at most this many tiles (the layout's slots).
  static constexpr int MAX_TILES = 11;

  GachaResultWindow(Token t, std::vector<Network::Api::CommonCharaResultData> chara_result_datas,
                    std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                    std::vector<std::shared_ptr<Qv::AePlayer>> ae_chara_icons,
                    std::map<Id::Atlas, std::shared_ptr<Qv::Atlas>> chara_atlas_dic);
  ~GachaResultWindow() override;

  void Update() override;
  void Disp() override;
  void Delete() override;

  bool Result() const { return result_; }
  State GetState() const { return state_; }
  int TileCount() const { return static_cast<int>(chara_icons_.size()); }
  bool Again() const { return again_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }

 private:
  void End();

  bool result_ = false;
  bool again_ = false;
  State state_ = State::START;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::vector<Network::Api::CommonCharaResultData> chara_result_datas_;
  std::vector<std::shared_ptr<CharaIcon>> chara_icons_;
};

}  // namespace Popup
