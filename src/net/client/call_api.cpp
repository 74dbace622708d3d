#include "net/client/call_api.h"

#include <string>
#include <utility>

#include "net/endpoints/api_account.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_tutorial.h"
#include "net/user/user_data.h"
#include "net/client/web_utility.h"
#include "platform/io/preferences.h"

namespace {

// Keeps the saved transfer id in step with the account; a reply without one leaves the saved id alone.
void SaveQvId(const std::string& qv_id) {
  if (qv_id.empty()) return;
  if (Platform::Preferences::GetString(PlayerData::kPrefQvId) == qv_id) return;
  Platform::Preferences::SetString(PlayerData::kPrefQvId, qv_id);
  Platform::Preferences::Save();
}

}  // namespace

void CallApi::Login(Action on_end, Action on_error) {
  const std::string hash = Platform::Preferences::GetString(PlayerData::kPrefUserId);
  auto api = Network::Api::Create<Network::ApiLogin>(hash, false);
  WebUtility::Connect<Network::ApiLogin>(
      api,
      [on_end = std::move(on_end)](Network::ApiLogin& login) {
        if (PlayerData* player = UserData::Player()) {
          player->SetData(login.Hash(), login.Result());
          SaveQvId(player->QvID);
        }
        // The caller goes on only once the tutorial flags are in too: a screen that asks for the
        // tutorial's progress right after the login must not see a finished player as a new one.
        GetCharaList([on_end] { GetTutorialData(on_end, nullptr); }, nullptr);
      },
      std::move(on_error));
}

void CallApi::GetCharaList(Action on_end, Action on_error) {
  auto api = Network::Api::Create<Network::ApiUserCharaList>(false);
  WebUtility::Connect<Network::ApiUserCharaList>(
      api,
      [on_end = std::move(on_end)](Network::ApiUserCharaList& list) {
        if (CharaDataList* chara = UserData::Chara()) chara->SetData(list.Result().charas);
        if (on_end) on_end();
      },
      std::move(on_error));
}

void CallApi::GetTutorialData(Action on_end, Action on_error) {
  auto api = Network::Api::Create<Network::ApiTutorialList>(false);
  WebUtility::Connect<Network::ApiTutorialList>(
      api,
      [on_end = std::move(on_end)](Network::ApiTutorialList& list) {
        if (TutorialData* tutorial = UserData::Tutorial()) tutorial->SetData(list.Result().flag_ids);
        if (on_end) on_end();
      },
      std::move(on_error));
}
