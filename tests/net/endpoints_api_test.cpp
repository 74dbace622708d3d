// Every endpoint class against the loopback server: the path it posts to, the send record its constructor
// builds from its arguments, and what it makes of the reply (decoded into Result, or left alone).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "api_test_server.h"
#include "framework/core/define.h"
#include "net/endpoints/api_account.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_home.h"
#include "net/endpoints/api_present.h"
#include "net/endpoints/api_quest.h"
#include "net/endpoints/api_stage.h"
#include "net/endpoints/debug_api.h"
#include "net/client/device_info.h"
#include "net/user/stage_data.h"
#include "net/wire/common_send_data.h"
#include "net/wire/generated_resolver.h"

namespace {

using namespace NetTest;
using namespace Network;
using Bytes = std::vector<uint8_t>;

// The tkp and fly values are the same for every character built here, so checks can rely on them:
// CharaMix expects tkp 900 and CharaPowerUp expects fly 3. Only uid and cid vary, to tell one
// character from another.
Api::CommonCharaResultData Chara(int32_t uid, int32_t cid) {
  Api::CommonCharaResultData c;
  c.uid = uid;
  c.cid = cid;
  c.tkp = 900;
  c.fly = 3;
  return c;
}

// One reward record with an entry in every list. It is the whole reply of PresentReceive,
// GachaPlay and TutorialGachaPlay, and sits nested in the replies of PresentReceiveAll,
// GetQuestReward and GetQuestRewardAll. SameReceipt repeats its numbers, so the two must change
// together.
Api::CommonReceiveResultData Receipt() {
  Api::CommonReceiveResultData r;
  r.charas = {Chara(41, 7), Chara(42, 8)};
  r.qv_coin = {{10, 1, 2}};
  r.money = {{350}};
  r.title_ids = {6};
  return r;
}

// List sizes are tested before the elements they guard: && stops at the first false, so a reply
// without characters gives false instead of reading charas[0]. One value per entry is compared,
// such as uid 41 on the first character and cid 8 on the second, which also pins their order.
bool SameReceipt(const Api::CommonReceiveResultData& r) {
  return r.charas.size() == 2 && r.charas[0].uid == 41 && r.charas[1].cid == 8 && r.qv_coin.size() == 1 &&
         r.qv_coin[0].pay == 10 && r.money.size() == 1 && r.money[0].qty == 350 &&
         r.title_ids == std::vector<int32_t>{6};
}

// Not valid MessagePack (0xC1 is never used): an endpoint that reads its reply must refuse it.
const Bytes kGarbage = {0xc1, 0x01};

// Rows fill these members by position, so reordering them means reordering every add call. The
// make and send members are functions because they must run inside the test, after SetUp; reply is
// plain bytes, already encoded while the table is being built.
struct EndpointCase {
  // Becomes the last part of the googletest name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  std::string name;
  // Written without a leading slash, as Method() returns it. The test adds the slash when it
  // compares with the path the server saw.
  std::string path;
  std::function<std::shared_ptr<Api>()> make;  // through Api::Create: queued like the game does
  std::function<Bytes()> send;                 // the send record the server must receive
  Bytes reply;                                 // the reply record the server answers with
  std::function<bool(const Api&)> check;       // what Result holds after the reply
};

// Googletest picks this overload up by argument-dependent lookup. Without it, the parameter of a
// failing case would be printed as a dump of the struct's raw bytes.
void PrintTo(const EndpointCase& c, std::ostream* os) {
  *os << c.name;
}

// The cast is not checked at run time. T must be the class that the same row's make creates; a
// copied row with the wrong class here would be undefined behaviour rather than a failed
// expectation.
template <class T>
const T& As(const Api& api) {
  return static_cast<const T&>(api);
}

// An endpoint whose reply the game never reads: its reply record has nothing to hold, and the garbage
// reply the server sends it must still finish the request (checked by the test body: Done, no window).
template <class T>
std::function<bool(const Api&)> StaysEmpty() {
  // Giving such a reply record a field stops the build here, because the row would then need a
  // real check instead of one that returns true.
  static_assert(std::tuple_size_v<decltype(T::ResultData::WireFields())> == 0);
  return [](const Api&) { return true; };
}

// Googletest calls this while it registers the tests, before any fixture has been set up. Requests
// must therefore be created only inside the make lambdas. The lambdas that end in () run at once
// and leave their encoded reply in the row.
std::vector<EndpointCase> Cases() {
  std::vector<EndpointCase> cases;
  auto add = [&](EndpointCase c) { cases.push_back(std::move(c)); };

  // ---- presents ----
  add({"UserPresentList", "user_present_box/get_list", [] { return Api::Create<ApiUserPresentList>(false); },
       [] { return Bytes{0x90}; },
       [] {
         ApiUserPresentList::ResultData r;
         ApiUserPresentList::PresentBoxData box;
         box.uid = 5;
         box.ttl = "t";
         // The third number is the item's qty, so the check below looks for 100. Fields of the box
         // that are not set here keep their defaults and are not checked.
         box.itms = {{2, 0, 100}};
         r.present_boxes = {box};
         return Encode(r);
       }(),
       [](const Api& a) {
         const auto& r = As<ApiUserPresentList>(a).Result();
         return r.present_boxes.size() == 1 && r.present_boxes[0].uid == 5 &&
                r.present_boxes[0].itms.size() == 1 && r.present_boxes[0].itms[0].qty == 100;
       }});
  // The argument 77 must come back as the only field of the send record. The reply is the reward
  // record itself, with no outer record around it, unlike PresentReceiveAll below.
  add({"PresentReceive", "user_present_box/receive", [] { return Api::Create<ApiPresentReceive>(77, false); },
       [] { return Encode(ApiPresentReceive::SendData{77}); }, Encode(Receipt()),
       [](const Api& a) { return SameReceipt(As<ApiPresentReceive>(a).Result()); }});
  // 0x90 is MessagePack's empty array, which is how a send record without fields is encoded. An
  // endpoint without arguments therefore still posts a one-byte record, and the server must
  // receive exactly that byte.
  add({"PresentReceiveAll", "user_present_box/receive_all",
       [] { return Api::Create<ApiPresentReceiveAll>(false); }, [] { return Bytes{0x90}; },
       [] {
         ApiPresentReceiveAll::ResultData r;
         r.rewards = Receipt();
         r.not_received_uids = {3};
         return Encode(r);
       }(),
       [](const Api& a) {
         const auto& r = As<ApiPresentReceiveAll>(a).Result();
         return SameReceipt(r.rewards) && r.not_received_uids == std::vector<int32_t>{3};
       }});

  // ---- accounts ----
  add({"Create", "user/create",
       [] { return Api::Create<ApiCreate>("ケルモ", std::nullopt, std::nullopt, false); },
       [] {
         // Only the name comes from the arguments. The duid and model values are the facts that
         // SetUp installs, so they must match the strings there. The fields qv_id and pass stay
         // unset because make passes nullopt for both.
         ApiCreate::SendData s;
         s.name = "ケルモ";
         s.language = 22;
         s.duid = "duid-x";
         s.model = "model-y";
         s.os = "Android";
         s.idfa = "";
         return Encode(s);
       },
       [] {
         ApiCreate::ResultData r;
         // A state other than the enum's zero value shows that the number was really read from the
         // reply and not left over from a fresh Result.
         r.state = ApiCreate::State::USER_EXIST;
         r.hash = "h1";
         r.qv_id = "Q1";
         return Encode(r);
       }(),
       [](const Api& a) {
         const auto& r = As<ApiCreate>(a).Result();
         return r.state == ApiCreate::State::USER_EXIST && r.hash == "h1" && r.qv_id == "Q1";
       }});
  // Same class and path as the row above, now with both optional arguments given. The reply is a
  // default record, so this row also checks that a hash the server did not set decodes to no
  // value.
  add({"CreateWithTransferId", "user/create",
       [] { return Api::Create<ApiCreate>("n", std::string("ID12"), std::string("PW34"), false); },
       [] {
         ApiCreate::SendData s;
         s.name = "n";
         s.language = 22;
         s.duid = "duid-x";
         s.model = "model-y";
         s.os = "Android";
         s.idfa = "";
         // These two fields are the difference from the row above: the optional arguments must
         // arrive in the record with their text unchanged.
         s.qv_id = "ID12";
         s.pass = "PW34";
         return Encode(s);
       },
       Encode(ApiCreate::ResultData{}),
       [](const Api& a) { return !As<ApiCreate>(a).Result().hash.has_value(); }});
  add({"Login", "user/login", [] { return Api::Create<ApiLogin>("login-hash", false); },
       [] {
         ApiLogin::SendData s;
         // Taken from the same constant the client uses, so raising the resource version needs no
         // change in this row.
         s.resver = Qv::Define::RES_VERSION;
         // This is the third of the device facts installed by SetUp, sent here as the package
         // version.
         s.pkgver = "9.8.7";
         s.os = "Android";
         s.idfa = "";
         return Encode(s);
       },
       [] {
         ApiLogin::ResultData r;
         r.name = "runner";
         // 4294967297 does not fit in 32 bits: a reader that cut it down would leave 1, and the
         // comparison below would fail.
         r.high_score = (uint64_t{1} << 32) + 1;
         r.qv_coin = Api::CommonQvCoinResultData{1, 2, 3};
         return Encode(r);
       }(),
       [](const Api& a) {
         const auto& r = As<ApiLogin>(a).Result();
         // The qv_coin field is optional, so it is tested before it is dereferenced; {1, 2, 3} is
         // pay, ads, free. Hash() is compared with the constructor argument, since this reply
         // record has no hash of its own.
         return r.name == "runner" && r.high_score == (uint64_t{1} << 32) + 1 && r.qv_coin &&
                r.qv_coin->free == 3 && As<ApiLogin>(a).Hash() == "login-hash";
       }});
  // The check step sends only the id and password. UserTransfer below takes the same two arguments
  // but adds the language and device fields to its record.
  add({"UserTransferCheck", "qv_user/transfer_check",
       [] { return Api::Create<ApiUserTransferCheck>("ID12", "PW34", false); },
       [] {
         ApiUserTransferCheck::SendData s;
         s.qv_id = "ID12";
         s.pass = "PW34";
         return Encode(s);
       },
       [] {
         ApiUserTransferCheck::ResultData r;
         r.state = ApiUserTransferCheck::QvLoginState::USER_NOT_EXIST;
         return Encode(r);
       }(),
       [](const Api& a) {
         return As<ApiUserTransferCheck>(a).Result().state ==
                ApiUserTransferCheck::QvLoginState::USER_NOT_EXIST;
       }});
  add({"UserTransfer", "qv_user/transfer", [] { return Api::Create<ApiUserTransfer>("ID12", "PW34", false); },
       [] {
         // The arguments supply qv_id and pass; language, duid, model, os and idfa are filled in
         // by the endpoint itself, with the same values as in ApiCreate.
         ApiUserTransfer::SendData s;
         s.qv_id = "ID12";
         s.pass = "PW34";
         s.language = 22;
         s.duid = "duid-x";
         s.model = "model-y";
         s.os = "Android";
         s.idfa = "";
         return Encode(s);
       },
       [] {
         ApiUserTransfer::ResultData r;
         r.hash = "moved";
         return Encode(r);
       }(),
       [](const Api& a) { return As<ApiUserTransfer>(a).Result().hash == "moved"; }});
  add({"QvUserChangePass", "qv_user/change_qv_pass",
       [] { return Api::Create<ApiQvUserChangePass>("PW", false); },
       [] {
         ApiQvUserChangePass::SendData s;
         s.pass = "PW";
         return Encode(s);
       },
       [] {
         ApiQvUserChangePass::ResultData r;
         r.qv_id = "QVID";
         return Encode(r);
       }(),
       [](const Api& a) { return As<ApiQvUserChangePass>(a).Result().qv_id == "QVID"; }});
  add({"UserNameChange", "user/change_name",
       [] { return Api::Create<ApiUserNameChange>("新しい名前", false); },
       [] {
         ApiUserNameChange::SendData s;
         s.name = "新しい名前";
         return Encode(s);
       },
       Encode(ApiUserNameChange::ResultData{true}),
       [](const Api& a) { return As<ApiUserNameChange>(a).Result().success; }});
  // Finishing on kGarbage without a window shows that the reply was not decoded. An endpoint that
  // does read its reply opens a window on the same bytes, as
  // ReplyThatDoesNotDecodeIsResentNotAccepted shows.
  add({"ChangePushSetting", "user/change_push_setting",
       [] { return Api::Create<ApiChangePushSetting>(true, false); },
       [] { return Encode(ApiChangePushSetting::SendData{true}); }, kGarbage,
       StaysEmpty<ApiChangePushSetting>()});
  add({"DeleteCache", "user/delete_cache", [] { return Api::Create<ApiDeleteCache>(false); },
       [] { return Bytes{0x90}; }, kGarbage, StaysEmpty<ApiDeleteCache>()});

  // ---- characters ----
  add({"UserCharaList", "user_chara/get_list", [] { return Api::Create<ApiUserCharaList>(false); },
       [] { return Bytes{0x90}; },
       [] {
         ApiUserCharaList::ResultData r;
         // The check reads the second entry, so a reader that stopped after one character or
         // repeated the first one would fail.
         r.charas = {Chara(1, 10), Chara(2, 20)};
         return Encode(r);
       }(),
       [](const Api& a) {
         const auto& r = As<ApiUserCharaList>(a).Result();
         return r.charas.size() == 2 && r.charas[1].cid == 20;
       }});
  add({"CharaSelect", "user_chara/select_chara", [] { return Api::Create<ApiCharaSelect>(12, false); },
       [] { return Encode(ApiCharaSelect::SendData{12}); }, kGarbage, StaysEmpty<ApiCharaSelect>()});
  add({"CharaPowerUp", "user_chara/power_up",
       [] { return Api::Create<ApiCharaPowerUp>(12, Id::POWER_UP_PLACES::FLIGHT, false); },
       [] {
         // The constructor takes an enum value but the record carries a plain number: FLIGHT must
         // go out as place_id 4. Renumbering the enum would break this row, and with it what the
         // server understands.
         return Encode(ApiCharaPowerUp::SendData{12, 4});
       },
       [] {
         ApiCharaPowerUp::ResultData r;
         r.chara = Chara(12, 5);
         return Encode(r);
       }(),
       [](const Api& a) {
         const auto& r = As<ApiCharaPowerUp>(a).Result();
         return r.chara && r.chara->uid == 12 && r.chara->fly == 3;
       }});
  add({"CharaMix", "user_chara/mix",
       [] {
         // The list is deliberately unsorted and must be sent in the given order. 70000 is above
         // 65535, so it also needs a wider integer form than the two small uids.
         return Api::Create<ApiCharaMix>(5, std::vector<int32_t>{9, 3, 70000}, false);
       },
       [] {
         ApiCharaMix::SendData s;
         s.base_uid = 5;
         s.material_uids = {9, 3, 70000};
         return Encode(s);
       },
       [] {
         ApiCharaMix::ResultData r;
         r.chara = Chara(5, 1);
         return Encode(r);
       }(),
       [](const Api& a) { return As<ApiCharaMix>(a).Result().chara->tkp == 900; }});
  add({"CharaMaxExtension", "user/chara_max_extension",
       [] { return Api::Create<ApiCharaMaxExtension>(false); }, [] { return Bytes{0x90}; },
       [] {
         ApiCharaMaxExtension::ResultData r;
         // The order is pay, ads, free, so the check expects ads to be 5.
         r.qv_coin = {4, 5, 6};
         r.chara_max = 60;
         return Encode(r);
       }(),
       [](const Api& a) {
         const auto& r = As<ApiCharaMaxExtension>(a).Result();
         return r.chara_max == 60 && r.qv_coin.ads == 5;
       }});
  // The expected record is spelled out byte by byte, independent of the encoder: 0x81 is a map
  // with one entry, 0xaa a ten-character string, 0x91 an array of one and 0x07 the number 7. The
  // uids are 64-bit in the code, yet a small one still takes a single byte.
  add({"CharaNewFlagDown", "user_chara/new_flag_down",
       [] { return Api::Create<ApiCharaNewFlagDown>(std::vector<int64_t>{7}, false); },
       [] { return Bytes{0x81, 0xaa, 'c', 'h', 'a', 'r', 'a', '_', 'u', 'i', 'd', 's', 0x91, 0x07}; },
       kGarbage, StaysEmpty<ApiCharaNewFlagDown>()});
  add({"CharaLock", "user_chara/change_lock", [] { return Api::Create<ApiCharaLock>(8, true, false); },
       [] {
         return Encode(ApiCharaLock::SendData{8, true});
       },
       kGarbage, StaysEmpty<ApiCharaLock>()});

  // ---- home and titles ----
  add({"HomeLoad", "home/load", [] { return Api::Create<ApiHomeLoad>(false); }, [] { return Bytes{0x90}; },
       [] {
         ApiHomeLoad::ResultData r;
         // No tickers are set, and the check wants an empty list for them next to the filled
         // ranking and banner.
         r.ranking = 12;
         ApiHomeLoad::BannerData b;
         b.image_path = "b.png";
         b.function_type = 3;
         r.banners = {b};
         return Encode(r);
       }(),
       [](const Api& a) {
         const auto& r = As<ApiHomeLoad>(a).Result();
         return r.ranking == 12 && r.banners.size() == 1 && r.banners[0].function_type == 3 &&
                r.tickers.empty();
       }});
  add({"UserTitleList", "user_title/get_list", [] { return Api::Create<ApiUserTitleList>(false); },
       [] { return Bytes{0x90}; },
       [] {
         ApiUserTitleList::ResultData r;
         // Out of numeric order on purpose: the ids must come back as the server listed them, not
         // sorted.
         r.title_ids = {3, 1, 2};
         return Encode(r);
       }(),
       [](const Api& a) {
         return As<ApiUserTitleList>(a).Result().title_ids == std::vector<int32_t>{3, 1, 2};
       }});
  // Id 0 must still be written: the map holds the eight-character key title_id followed by 0x00.
  // An encoder that left out fields equal to their default would send an empty map and fail here.
  add({"TitleSelect", "user_title/select_title", [] { return Api::Create<ApiTitleSelect>(0, false); },
       [] { return Bytes{0x81, 0xa8, 't', 'i', 't', 'l', 'e', '_', 'i', 'd', 0x00}; }, kGarbage,
       StaysEmpty<ApiTitleSelect>()});

  // ---- gacha ----
  const Bytes gacha_reply = [] {
    // Records are copied into their parent's list, so the button must be complete before it goes
    // into the gacha, and the gacha before it goes into the reply.
    ApiGachaList::ResultData r;
    ApiGachaList::GachaResultData g;
    g.id = 3;
    g.type = Id::GACHA_TYPE::GOLD;
    ApiGachaList::GachaButtonResultData b;
    b.id = 30;
    b.cnt = 11;
    b.type = Id::GACHA_COST_TYPES::MONEY;
    g.btns = {b};
    r.gachas = {g};
    return Encode(r);
  }();
  // Shared by the normal and the tutorial list, which answer with the same record layout. The two
  // check lambdas capture it by value because they run long after this function has returned.
  auto gacha_ok = [](const ApiGachaList::ResultData& r) {
    return r.gachas.size() == 1 && r.gachas[0].type == Id::GACHA_TYPE::GOLD && r.gachas[0].btns.size() == 1 &&
           r.gachas[0].btns[0].type == Id::GACHA_COST_TYPES::MONEY;
  };
  add({"GachaList", "gacha/get_list", [] { return Api::Create<ApiGachaList>(false); },
       [] { return Bytes{0x90}; }, gacha_reply,
       [gacha_ok](const Api& a) { return gacha_ok(As<ApiGachaList>(a).Result()); }});
  // Gets the very bytes of the GachaList row, so only the class and the path differ. A field added
  // to one list but not the other would show up here.
  add({"TutorialGachaList", "tutorial/get_gacha", [] { return Api::Create<ApiTutorialGachaList>(false); },
       [] { return Bytes{0x90}; }, gacha_reply,
       [gacha_ok](const Api& a) { return gacha_ok(As<ApiTutorialGachaList>(a).Result()); }});
  // The order is gacha id, then button id. The values 3 and 30 differ so that swapped arguments
  // change the posted bytes.
  add({"GachaPlay", "gacha/lottery", [] { return Api::Create<ApiGachaPlay>(3, 30, false); },
       [] {
         return Encode(ApiGachaPlay::SendData{3, 30});
       },
       Encode(Receipt()), [](const Api& a) { return SameReceipt(As<ApiGachaPlay>(a).Result()); }});
  add({"TutorialGachaPlay", "tutorial/gacha_lottery",
       [] { return Api::Create<ApiTutorialGachaPlay>(1, 2, false); },
       [] {
         return Encode(ApiTutorialGachaPlay::SendData{1, 2});
       },
       Encode(Receipt()), [](const Api& a) { return SameReceipt(As<ApiTutorialGachaPlay>(a).Result()); }});

  // ---- quests ----
  add({"QuestList", "quest/get_list", [] { return Api::Create<ApiQuestList>(false); },
       [] { return Bytes{0x90}; },
       [] {
         ApiQuestList::ResultData r;
         // The values are qid, cnt and state, so the check finds qid 4 in the first place and the
         // cleared state in the last.
         r.quests = {{4, 1, ApiQuestList::QuestState::STATE_CLEAR}};
         return Encode(r);
       }(),
       [](const Api& a) {
         const auto& r = As<ApiQuestList>(a).Result();
         return r.quests.size() == 1 && r.quests[0].qid == 4 &&
                r.quests[0].state == ApiQuestList::QuestState::STATE_CLEAR;
       }});
  add({"GetQuestReward", "quest/get_reward", [] { return Api::Create<ApiGetQuestReward>(4, false); },
       [] { return Encode(ApiGetQuestReward::SendData{4}); },
       [] {
         // The reward sits under a field of its own, so the check goes through reward before it
         // compares. GetQuestRewardAll does the same under the name rewards.
         ApiGetQuestReward::ResultData r;
         r.reward = Receipt();
         return Encode(r);
       }(),
       [](const Api& a) { return SameReceipt(As<ApiGetQuestReward>(a).Result().reward); }});
  add({"GetQuestRewardAll", "quest/get_all_reward", [] { return Api::Create<ApiGetQuestRewardAll>(false); },
       [] { return Bytes{0x90}; },
       [] {
         ApiGetQuestRewardAll::ResultData r;
         r.rewards = Receipt();
         r.quest_ids = {4, 5};
         return Encode(r);
       }(),
       [](const Api& a) { return SameReceipt(As<ApiGetQuestRewardAll>(a).Result().rewards); }});

  // ---- stages and results ----
  add({"StageList", "game/get_stage_list", [] { return Api::Create<ApiStageList>(false); },
       [] { return Bytes{0x90}; },
       [] {
         ApiStageList::ResultData r;
         r.stage_ids = {101, 201};
         return Encode(r);
       }(),
       [](const Api& a) {
         return As<ApiStageList>(a).Result().stage_ids == std::vector<int32_t>{101, 201};
       }});
  // The arguments are character, stage, score, gold, time and cleared flag. The score 4294967296
  // needs more than 32 bits, and 99999 is the tutorial stage id used in StageIdIsHandedOverAsIs.
  // Time is already whole seconds; turning a fraction into seconds is tested separately through
  // WholeSeconds.
  add({"StageResult", "game/stage_result",
       [] { return Api::Create<ApiStageResult>(12, 99999, uint64_t{1} << 32, 45, 59, true, false); },
       [] {
         return Encode(ApiStageResult::SendData{12, 99999, uint64_t{1} << 32, 45, 59, true});
       },
       Encode(ApiStageResult::ResultData{88, true}),
       [](const Api& a) {
         const auto& r = As<ApiStageResult>(a).Result();
         return r.log_id == 88 && r.force_ads;
       }});
  // The argument is a log id of the kind that StageResult and GameResult return. The rows are
  // independent, though: nothing is carried over from one to the next.
  add({"GameResultAds", "game/result_ads", [] { return Api::Create<ApiGameResultAds>(88, false); },
       [] { return Encode(ApiGameResultAds::SendData{88}); }, Encode(ApiGameResultAds::ResultData{150}),
       [](const Api& a) { return As<ApiGameResultAds>(a).Result().add_gold == 150; }});
  // Four arguments, without the stage and cleared flag that StageResult takes. The first one is
  // sent under the key chara_id, not chara_uid.
  add({"GameResult", "game/game_result", [] { return Api::Create<ApiGameResult>(3, 500, 20, 61, false); },
       [] {
         return Encode(ApiGameResult::SendData{3, 500, 20, 61});
       },
       Encode(ApiGameResult::ResultData{9, false}),
       [](const Api& a) { return As<ApiGameResult>(a).Result().log_id == 9; }});
  // The enum goes out as its number, so GACHA must be 0x01 after the eight-character key ads_type.
  add({"InGamePlayAds", "game/ingame_ads",
       [] { return Api::Create<ApiInGamePlayAds>(ApiInGamePlayAds::AdsType::GACHA, false); },
       [] { return Bytes{0x81, 0xa8, 'a', 'd', 's', '_', 't', 'y', 'p', 'e', 0x01}; }, kGarbage,
       StaysEmpty<ApiInGamePlayAds>()});

#if defined(QV_DEVELOP)
  // ---- debug ----
  auto chara_reply = [] {
    // One reply serves the four debug endpoints that answer with a single character: create, KP
    // change, power reset and skill change. Their reply records share the one key chara, so the
    // same bytes decode into each of them.
    DebugApiCharaCreate::ResultData r;
    r.chara = Chara(99, 9);
    return Encode(r);
  }();
  add({"DebugAllCharaCreate", "debug/all_chara_create",
       [] { return Api::Create<DebugApiAllCharaCreate>(false); }, [] { return Bytes{0x90}; },
       [] {
         DebugApiAllCharaCreate::ResultData r;
         r.charas = {Chara(1, 1)};
         return Encode(r);
       }(),
       [](const Api& a) { return As<DebugApiAllCharaCreate>(a).Result().charas.size() == 1; }});
  add({"DebugChangeMoney", "debug/change_money", [] { return Api::Create<DebugApiChangeMoney>(5000, false); },
       [] { return Encode(DebugApiChangeMoney::SendData{5000}); },
       Encode(DebugApiChangeMoney::ResultData{5000}),
       [](const Api& a) { return As<DebugApiChangeMoney>(a).Result().money == 5000; }});
  add({"DebugChangeQvCoin", "debug/change_qv_coin",
       [] { return Api::Create<DebugApiChangeQvCoin>(1, 2, 3, false); },
       [] {
         // Three different numbers, so that two swapped coin kinds change the posted bytes. The
         // reply is encoded from the common coin record, whose fields pay, ads and free are the
         // ones this endpoint's Result must expose.
         return Encode(DebugApiChangeQvCoin::SendData{1, 2, 3});
       },
       Encode(Api::CommonQvCoinResultData{1, 2, 3}),
       [](const Api& a) {
         const auto& r = As<DebugApiChangeQvCoin>(a).Result();
         return r.pay == 1 && r.ads == 2 && r.free == 3;
       }});
  add({"DebugCharaCreate", "debug/chara_create",
       [] { return Api::Create<DebugApiCharaCreate>(9, 90, false); },
       [] {
         return Encode(DebugApiCharaCreate::SendData{9, 90});
       },
       chara_reply, [](const Api& a) { return As<DebugApiCharaCreate>(a).Result().chara->uid == 99; }});
  add({"DebugCharaKPChange", "debug/change_chara_kp",
       [] { return Api::Create<DebugApiCharaKPChange>(99, 400, false); },
       [] {
         return Encode(DebugApiCharaKPChange::SendData{99, 400});
       },
       chara_reply, [](const Api& a) { return As<DebugApiCharaKPChange>(a).Result().chara->cid == 9; }});
  add({"DebugCharaPowerReset", "debug/reset_chara_power",
       [] { return Api::Create<DebugApiCharaPowerReset>(99, false); },
       [] { return Encode(DebugApiCharaPowerReset::SendData{99}); }, chara_reply,
       [](const Api& a) { return As<DebugApiCharaPowerReset>(a).Result().chara.has_value(); }});
  add({"DebugCharaSkillChange", "debug/change_chara_skill",
       [] { return Api::Create<DebugApiCharaSkillChange>(99, 20, 5, false); },
       [] {
         return Encode(DebugApiCharaSkillChange::SendData{99, 20, 5});
       },
       chara_reply, [](const Api& a) { return As<DebugApiCharaSkillChange>(a).Result().chara.has_value(); }});
  // The reply record has no fields, but it is answered with a valid empty array rather than with
  // kGarbage, so this row makes no claim that the reply goes unread. What it tests is the five
  // numbers in the posted record.
  add({"DebugGachaStateChange", "debug/change_gacha_state",
       [] { return Api::Create<DebugApiGachaStateChange>(3, 30, 1, 2, 600, false); },
       [] {
         return Encode(DebugApiGachaStateChange::SendData{3, 30, 1, 2, 600});
       },
       Bytes{0x90}, [](const Api&) { return true; }});
#endif
  return cases;
}

// Adds fixed device facts to the server fixture, so that the records posted by Create, Login and
// UserTransfer can be compared byte for byte on any machine.
class EndpointApiTest : public NetFixture, public ::testing::WithParamInterface<EndpointCase> {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    // Must be in place before the test body calls make, because the expected records in Cases()
    // contain these three strings: device id, model and package version.
    DeviceInfo::SetFactsProviderForTest([] { return DeviceInfo::Facts{"duid-x", "model-y", "9.8.7"}; });
  }
  void TearDown() override {
    // The provider is global state. Clearing it here keeps the made-up facts out of the tests of
    // other suites that run in the same process.
    DeviceInfo::SetFactsProviderForTest(nullptr);
    NetFixture::TearDown();
  }
};

TEST_P(EndpointApiTest, PostsItsRecordToItsPathAndReadsTheReply) {
  const EndpointCase& c = GetParam();
  // Every post gets the same reply. A request that was resent would therefore be answered again,
  // and the count of posted requests below is what exposes it.
  Server::Get().SetScript([&](const Posted&) {
    Reply r;
    r.record = c.reply;
    return r;
  });
  const std::shared_ptr<Api> api = c.make();
  // Checked on the object itself, apart from what reaches the server. The two expectations after
  // it hold for the whole table: a new endpoint with another AES type or with endless retry cannot
  // simply be added as a row.
  EXPECT_EQ(api->Method(), c.path);
  EXPECT_EQ(api->AesType(), AESManager::AESType::NORMAL);
  EXPECT_FALSE(api->InfinityRetry());
  // Waits for any outcome, not only success. A request that fails or opens a window ends the wait,
  // and the two expectations that follow then say what went wrong.
  ASSERT_GT(RunUntil([&] { return api->Done() || api->Error() || !Windows().empty(); }), 0);
  EXPECT_TRUE(api->Done());
  EXPECT_TRUE(Windows().empty()) << "the request showed an error window";

  const std::vector<Posted> posted = Server::Get().Requests();
  // ASSERT, since posted[0] is read next. Exactly one post also means that the reply was accepted
  // the first time.
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].path, "/" + c.path);
  // Stops here if the server could not decipher the body, as comparing the record would then only
  // add a confusing second failure.
  ASSERT_TRUE(posted[0].deciphered);
  // Compared as bytes, so key order and integer width count as well as the values. The expected
  // side is encoded only now, by calling send.
  EXPECT_EQ(posted[0].record, c.send());
  EXPECT_TRUE(c.check(*api));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EndpointApiTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EndpointCase>& info) { return info.param.name; });

using EndpointBehaviourTest = NetFixture;

TEST_F(EndpointBehaviourTest, ReplyThatDoesNotDecodeIsResentNotAccepted) {
  int posts = 0;
  Server::Get().SetScript([&](const Posted&) {
    Reply r;
    // The first post gets the undecodable reply and every later one a valid reply with 30, so the
    // value in Result shows which reply was taken.
    r.record = (++posts == 1) ? kGarbage : Encode(ApiGameResultAds::ResultData{30});
    return r;
  });
  auto api = Api::Create<ApiGameResultAds>(5, false);
  // The window is the sign that the bad reply was noticed. Until it is closed the request stays
  // unfinished and add_gold keeps its default 0, so nothing of the bad reply has leaked into
  // Result.
  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  EXPECT_FALSE(api->Done());
  EXPECT_EQ(api->Result().add_gold, 0);
  // Marks the window as closed, which lets the request go out again. Without this line the wait
  // below would have nothing to wait for.
  Windows()[0].win->done = true;
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  EXPECT_EQ(api->Result().add_gold, 30);
}

TEST_F(EndpointBehaviourTest, LoginFrameCarriesTheGivenHashWhateverWasThereBefore) {
  System::SetUserId("older-hash");
  auto queued_first = Api::Create<ApiUserTitleList>(false);  // made before the login: old hash
  // Constructing the login is enough to replace the stored user id, before anything has been sent;
  // the next line checks that.
  auto login = Api::Create<ApiLogin>("new-hash", false);
  EXPECT_EQ(System::UserId(), "new-hash");
  auto after = Api::Create<ApiHomeLoad>(false);
  // Waiting for the last request is enough: the assertion on three posts shows that the two before
  // it went out as well.
  ASSERT_GT(RunUntil([&] { return after->Done(); }), 0);
  const std::vector<Posted> posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 3u);
  // The frame is made at each request's first step, so all three carry the hash current by then.
  EXPECT_EQ(posted[0].form.at("hash"), "new-hash");
  EXPECT_EQ(posted[1].form.at("hash"), "new-hash");
  EXPECT_EQ(posted[2].form.at("hash"), "new-hash");
  EXPECT_EQ(login->Hash(), "new-hash");
}

TEST_F(EndpointBehaviourTest, SignUpSendsLanguage22AndTheAdvertisingIdOrEmpty) {
  // What the device reports as its advertising id, and the text that must then be sent. No id
  // becomes an empty string, not a missing field.
  struct IdfaCase {
    std::optional<std::string> device;
    std::string sent;
  };
  for (const IdfaCase& ic : {IdfaCase{std::nullopt, ""}, IdfaCase{std::string("ad-id-1"), "ad-id-1"}}) {
    // The callback is called straight away, so Ready() can be asserted right after Init() without
    // running a loop. The order matters: the provider must be set before Init(), and Init() must
    // run before the endpoint is built.
    DeviceInfo::SetProviderForTest([&](DeviceInfo::IdCallback cb) { cb(ic.device); });
    WebUtility::Init();
    ASSERT_TRUE(WebUtility::Ready());
    // Built directly and not through Api::Create, so nothing is queued; the test only decodes the
    // body that the constructor prepared.
    auto api = std::make_shared<ApiCreate>("name");
    const auto sent = Decode<ApiCreate::SendData>(api->Body());
    EXPECT_EQ(sent.language, 22);
    EXPECT_EQ(sent.idfa, ic.sent);
    EXPECT_EQ(sent.os, "Android");
    EXPECT_FALSE(sent.qv_id.has_value());
    EXPECT_FALSE(sent.pass.has_value());
    const auto transfer =
        Decode<ApiUserTransfer::SendData>(std::make_shared<ApiUserTransfer>("i", "p")->Body());
    EXPECT_EQ(transfer.language, 22);
    EXPECT_EQ(transfer.idfa, ic.sent);
  }
  // The provider's lambda refers to the loop variable, which no longer exists here, so it must not
  // stay installed.
  DeviceInfo::SetProviderForTest(nullptr);
}

TEST(EndpointStageResult, WholeSecondsDropsTheFraction) {
  struct SecondsCase {
    double in;
    int32_t out;
  };
  // Fractions are cut, not rounded: 59.9 gives 59 and 0.999 gives 0. Negative values and NaN give
  // 0, and values too large for int32_t give its maximum, because casting those directly would be
  // undefined behaviour. 2147483646.7 lies just below the limit and must still be cut to
  // 2147483646, not raised to the maximum.
  const SecondsCase cases[] = {
      {59.9, 59},
      {60.0, 60},
      {0.999, 0},
      {0.0, 0},
      {-3.5, 0},
      {std::nan(""), 0},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()},
      {3.0e10, std::numeric_limits<int32_t>::max()},
      {2147483646.7, 2147483646},
  };
  for (const SecondsCase& c : cases) EXPECT_EQ(ApiStageResult::WholeSeconds(c.in), c.out) << c.in;
}

TEST(EndpointStageResult, StageIdIsHandedOverAsIs) {
  // StageId is shared by the whole program, hence the reset to 0 at the end. The constructor gets
  // it as an argument, and the tutorial id must reach the record without being mapped to another
  // number.
  StageData::StageId = StageData::TUTORIAL_STAGE_ID;
  const auto sent = Decode<ApiStageResult::SendData>(
      std::make_shared<ApiStageResult>(1, StageData::StageId, 10, 2, 3, false)->Body());
  EXPECT_EQ(sent.stage_id, 99999);
  StageData::StageId = 0;
}

// Which records the registry serves: every reply and send record of the catalogue except those whose reply
// is never decoded, and of the debug records only the ten with a wire form of their own.
TEST(EndpointRegistry, HoldsTheCatalogueRowsAndNoOthers) {
  // Types are looked up exactly, so a vector of records needs an entry of its own beside the
  // record. CharaLock and CharaNewFlagDown are listed with their replies even though the table
  // above answers them with garbage: being registered does not mean that the reply is read.
  const std::type_index present[] = {
    typeid(std::vector<ApiGachaList::GachaButtonResultData>),
    typeid(std::vector<ApiGachaList::GachaResultData>),
    typeid(std::vector<ApiHomeLoad::BannerData>),
    typeid(std::vector<ApiQuestList::QuestResultData>),
    typeid(std::vector<ApiUserPresentList::PresentBoxData>),
    typeid(ApiCreate::State),
    typeid(Id::GACHA_TYPE),
    typeid(Id::GACHA_COST_TYPES),
    typeid(ApiInGamePlayAds::AdsType),
    typeid(ApiQuestList::QuestState),
    typeid(ApiUserTransferCheck::QvLoginState),
    typeid(ApiCharaLock::ResultData),
    typeid(ApiCharaNewFlagDown::ResultData),
    typeid(ApiCharaSelect::SendData),
    typeid(ApiTitleSelect::SendData),
    typeid(ApiChangePushSetting::SendData),
    typeid(ApiDeleteCache::SendData),
    typeid(ApiInGamePlayAds::SendData),
    typeid(ApiPresentReceive::ResultData),
    typeid(ApiGachaPlay::ResultData),
    typeid(ApiTutorialGachaPlay::ResultData),
    typeid(ApiTutorialGachaList::ResultData),
    typeid(ApiLogin::ResultData),
    typeid(ApiStageResult::SendData),
#if defined(QV_DEVELOP)
    typeid(DebugApiAllCharaCreate::ResultData),
    typeid(DebugApiChangeMoney::SendData),
    typeid(DebugApiChangeMoney::ResultData),
    typeid(DebugApiChangeQvCoin::SendData),
    typeid(DebugApiChangeQvCoin::ResultData),
    typeid(DebugApiGachaStateChange::ResultData),
#endif
  };
  for (const auto& t : present) {
    EXPECT_TRUE(Wire::GeneratedResolverGetFormatterHelper::Contains(t)) << t.name();
  }
  // Five reply records of endpoints that finish without reading the reply, and six debug send
  // records. Missing from this table does not stop a record from being encoded: the debug rows
  // above encode these same send records.
  const std::type_index absent[] = {
    typeid(ApiCharaSelect::ResultData),
    typeid(ApiTitleSelect::ResultData),
    typeid(ApiChangePushSetting::ResultData),
    typeid(ApiDeleteCache::ResultData),
    typeid(ApiInGamePlayAds::ResultData),
#if defined(QV_DEVELOP)
    typeid(DebugApiAllCharaCreate::SendData),
    typeid(DebugApiCharaCreate::SendData),
    typeid(DebugApiCharaKPChange::SendData),
    typeid(DebugApiCharaPowerReset::SendData),
    typeid(DebugApiCharaSkillChange::SendData),
    typeid(DebugApiGachaStateChange::SendData),
#endif
  };
  for (const auto& t : absent) {
    EXPECT_FALSE(Wire::GeneratedResolverGetFormatterHelper::Contains(t)) << t.name();
  }
  // The game's whole table: 10 arrays of records, 6 enums and 93 records (83 without the debug ones).
#if defined(QV_DEVELOP)
  EXPECT_EQ(Wire::GeneratedResolverGetFormatterHelper::Count(), 109u);
#else
  // The difference of 10 from the debug build is its ten debug records. The total covers the types
  // not named in the two lists, so registering a record means raising both figures, or only the
  // debug one for a debug record.
  EXPECT_EQ(Wire::GeneratedResolverGetFormatterHelper::Count(), 99u);
#endif
}

}  // namespace
