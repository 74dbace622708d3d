#include "home/popups/combine_window.h"

#include "home/icon/chara_icon.h"
#include "net/client/api.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_chara.h"
#include "net/user/user_data.h"

namespace Popup {

CombineWindow::CombineWindow(Token t, std::vector<std::shared_ptr<CharaIcon>> tiles,
                             std::shared_ptr<Qv::AePlayer>, int32_t, int32_t, std::shared_ptr<Qv::AePlayer>)
    : BaseWindow(t) {
  for (const auto& tile : tiles) {
    if (tile) materials_.push_back(tile->Uid());
  }
}

void CombineWindow::Update() {
  if (outcome_) {
    if (!outcome_->ended) return;
    result_ = true;
    SetDone(true);
    return;
  }
  outcome_ = std::make_shared<Outcome>();
  if (materials_.empty() || UserData::Player() == nullptr) {
    SetDone(true);
    return;
  }
  auto api = Network::Api::Create<Network::ApiCharaMix>(UserData::Player()->SelectCharaUID, materials_, false);
  WebUtility::Connect<Network::ApiCharaMix>(api, [outcome = outcome_](Network::ApiCharaMix& mix) {
    if (mix.Result().chara && UserData::Chara() != nullptr) UserData::Chara()->SetDataOw(*mix.Result().chara);
    outcome->ended = true;
  });
}

}  // namespace Popup
