// Tutorial flags: the completed set of the account, one flag (or several) at a time.

#include <algorithm>

#include "net/endpoints/api_tutorial.h"
#include "tools/dev_server/handlers.h"
#include "tools/dev_server/user_state.h"

namespace DevServer {
namespace {

// Keeps the array a set, in order of first completion, so completing a flag again changes nothing:
// adding 2 to [1, 2] leaves it alone, adding 5 gives [1, 2, 5].
void AddFlag(nlohmann::json& player, int32_t flag) {
  // The reference points into player, so the push below edits the caller's JSON. A missing key is
  // created as null here, and the next line turns that, or any other non-array, into an empty
  // array.
  nlohmann::json& flags = player["tutorial_flags"];
  if (!flags.is_array()) flags = nlohmann::json::array();
  if (std::find(flags.begin(), flags.end(), flag) == flags.end()) flags.push_back(flag);
}

}  // namespace

void RegisterTutorial(Server& server) {
  using List = Network::ApiTutorialList;
  server.Handle<List::SendData, List::ResultData>(List::method, [](const List::SendData&, Context& context) {
    auto player = LoadPlayer(context);
    if (!player) return Reply<List::ResultData>::Code(kUserError);
    List::ResultData r;
    const auto flags = player->find("tutorial_flags");
    // An account without the key, or with something other than an array there, gets an empty list
    // and not an error.
    if (flags != player->end() && flags->is_array()) {
      for (const auto& f : *flags) {
        // Entries that are not integers are skipped, since get would throw on a string.
        if (f.is_number_integer()) r.flag_ids.push_back(f.get<int32_t>());
      }
    }
    return Reply<List::ResultData>::Ok(r);
  });

  using Complete = Network::ApiTutorialComplete;
  server.Handle<Complete::SendData, Complete::ResultData>(
      Complete::method, [](const Complete::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Complete::ResultData>::Code(kUserError);
        AddFlag(*player, send.tutorial_flag_id);
        // Has to follow AddFlag, which edits the JSON and stores nothing itself.
        SavePlayer(context, *player);
        return Reply<Complete::ResultData>::Ok({});
      });

  using Multi = Network::ApiTutorialCompleteMulti;
  server.Handle<Multi::SendData, Multi::ResultData>(Multi::method,
                                                    [](const Multi::SendData& send, Context& context) {
                                                      auto player = LoadPlayer(context);
                                                      if (!player)
                                                        return Reply<Multi::ResultData>::Code(kUserError);
                                                      // Duplicates within the request collapse in AddFlag
                                                      // too, and the whole list is saved once, after the
                                                      // loop.
                                                      for (const int32_t flag : send.tutorial_flag_ids)
                                                        AddFlag(*player, flag);
                                                      SavePlayer(context, *player);
                                                      return Reply<Multi::ResultData>::Ok({});
                                                    });
}

}  // namespace DevServer
