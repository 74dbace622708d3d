/*
 * Keeps the finished tutorial steps as a list without duplicates and reports new ones to the
 * server. Complete sends a step only if Check does not find it, and records it once the reply
 * arrives, not when it is sent.
 */
#include "net/user/tutorial_data.h"

#include <algorithm>
#include <utility>

#include "net/endpoints/api_tutorial.h"
#include "net/client/web_utility.h"

void TutorialData::SetData(const std::vector<int32_t>& flag_ids) {
  for (const int32_t id : flag_ids) AddData(id);
}

void TutorialData::AddData(int32_t flag_id) {
  if (std::find(FlagIdList.begin(), FlagIdList.end(), flag_id) != FlagIdList.end()) return;
  FlagIdList.push_back(flag_id);
}

bool TutorialData::Check(Id::TUTORIAL_FLAGS flag_id) const {
  const auto id = static_cast<int32_t>(flag_id);
  return std::find(FlagIdList.begin(), FlagIdList.end(), id) != FlagIdList.end();
}

void TutorialData::Complete(Id::TUTORIAL_FLAGS flag_id, std::function<void()> success,
                            std::function<void()> error) {
  // Only recorded flags are stopped here: a second call before the first reply sends again, and
  // AddData then drops the duplicate.
  if (Check(flag_id)) return;
  const auto id = static_cast<int32_t>(flag_id);
  auto api = Network::Api::Create<Network::ApiTutorialComplete>(id, false);
  // Always a handler of our own, so a give-up leaves the flag open instead of restarting the game.
  std::function<void()> on_error = [error = std::move(error)] {
    if (error) error();
  };
  WebUtility::Connect<Network::ApiTutorialComplete>(
      api,
      [this, life = life_.Take(), id, success = std::move(success)](Network::ApiTutorialComplete&) {
        // The token guards the use of this after the record is gone. Adding comes before success,
        // so that callback already finds the flag set; success runs even when the record has gone.
        if (life) AddData(id);
        if (success) success();
      },
      std::move(on_error));
}
