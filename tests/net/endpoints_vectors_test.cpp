// Endpoint records against encodings made by python3-msgpack (tools/endpoint_vectors.py): what we write
// must match byte for byte, and replies shaped as a server might send them must read as expected.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "net/endpoints/api_account.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_home.h"
#include "net/endpoints/api_present.h"
#include "net/endpoints/api_quest.h"
#include "net/endpoints/api_stage.h"
#include "net/endpoints/debug_api.h"
#include "net/wire/serializer.h"

namespace {

using namespace Network;
using Network::Wire::MessagePackSerializer;
using Network::Wire::WireError;
using Bytes = std::vector<uint8_t>;

// Takes two hex digits per byte, so "c0ff" gives 0xC0, 0xFF. The bound `i + 1` keeps the pair
// inside the string, which means an empty string gives no bytes and a last unpaired digit is not
// read.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// The fixture file is parsed on the first call and kept for the whole run, so the reference and
// the entries in it stay valid between tests. Each entry is a name and its hex, separated by
// whitespace; if a name occurs twice, the later entry wins.
const std::map<std::string, Bytes>& Vectors() {
  static const std::map<std::string, Bytes> vectors = [] {
    std::map<std::string, Bytes> m;
    // A file that can't be opened raises nothing here: the map stays empty and each lookup in
    // Vector then reports its own missing name.
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/net/endpoint_vectors.txt");
    std::string name, hex;
    while (in >> name >> hex) m[name] = FromHex(hex);
    return m;
  }();
  return vectors;
}

// Looks a fixture up by name. A missing one is recorded as a failure and comes back as empty
// bytes, so callers that compare bytes must rule out empty first.
Bytes Vector(const std::string& name) {
  const auto it = Vectors().find(name);
  if (it == Vectors().end()) {
    // ADD_FAILURE lets the function go on to its return; the fatal ASSERT macros can't be used in
    // a function that returns a value.
    ADD_FAILURE() << "fixture lacks " << name;
    return {};
  }
  return it->second;
}

// Gives our bytes for a record. A serializer error fails the running test but still returns
// whatever is in `out`.
template <class R>
Bytes Encode(const R& r) {
  Bytes out;
  EXPECT_EQ(MessagePackSerializer::Serialize(r, out), WireError::NONE);
  return out;
}

// Reads a record and fails the running test, naming the wire error, if the bytes don't decode.
template <class R>
R Decode(const Bytes& bytes) {
  Wire::Decoded<R> d = MessagePackSerializer::Deserialize<R>(bytes);
  EXPECT_TRUE(d.Ok()) << Wire::WireErrorName(d.error);
  EXPECT_TRUE(d.value.has_value());
  // After a failed read the caller gets a default record, so its remaining checks run on defined
  // values rather than on an empty optional.
  return d.value ? *d.value : R{};
}

// Builds a character whose uid, cid and new flag vary while the rest is fixed. The fixed values
// are part of the fixture's bytes too, so changing one here means regenerating the vector. 150 and
// 1500 fall in different MessagePack integer sizes, 8-bit and 16-bit.
Api::CommonCharaResultData Chara(int32_t uid, int32_t cid, bool isnew) {
  Api::CommonCharaResultData c;
  c.uid = uid;
  c.cid = cid;
  c.sid = 3;
  c.slv = 2;
  c.kp = 150;
  c.tkp = 1500;
  c.sdw = 1;
  c.spd = 2;
  c.jmp = 3;
  c.fly = 4;
  c.isnew = isnew;
  return c;
}

// Both sign-up vectors share this record and differ in the last two arguments alone: nullopt for
// an ordinary sign-up, strings when an existing id is given.
ApiCreate::SendData Create(std::optional<std::string> qv_id, std::optional<std::string> pass) {
  ApiCreate::SendData s;
  // Text outside ASCII checks that the length in the string header counts UTF-8 bytes: these three
  // characters take nine.
  s.name = "ケルモ";
  s.language = 22;
  s.duid = "dev-1";
  s.model = "Pixel 7";
  s.os = "Android";
  s.idfa = "";
  s.qv_id = std::move(qv_id);
  s.pass = std::move(pass);
  return s;
}

// The score is 64-bit here as well, so that a caller can pass 2^32 without losing its top bit on
// the way into the record.
ApiStageResult::SendData StageResult(int32_t stage, uint64_t score, int32_t gold, int32_t time, bool clear) {
  ApiStageResult::SendData s;
  s.chara_uid = 12;
  s.stage_id = stage;
  s.score = score;
  s.gold = gold;
  s.time = time;
  s.is_clear = clear;
  return s;
}

// One gacha with two buttons and one with just an id and a type. Fields not set here go out with
// the record's defaults, so the vector also pins those defaults.
// TutorialGachaListReadsTheSameRecord reads the same vector and relies on these values.
ApiGachaList::ResultData GachaList() {
  ApiGachaList::GachaButtonResultData single;
  single.id = 10;
  single.type = Id::GACHA_COST_TYPES::CURRENCY;
  single.cnt = 1;
  single.prc = 50;
  // A negative value has to take a signed form: -1 is the single byte 0xFF.
  single.lmt = -1;
  single.ucnt = 3;
  single.udcnt = 1;
  single.enable = true;
  ApiGachaList::GachaButtonResultData eleven;
  eleven.id = 11;
  eleven.type = Id::GACHA_COST_TYPES::ADS;
  eleven.num = 1;
  eleven.cnt = 11;
  eleven.lmt = 5;
  eleven.dlmt = 1;
  eleven.wait = 5400;
  eleven.fin = "";
  ApiGachaList::GachaResultData premium;
  premium.id = 1;
  premium.type = Id::GACHA_TYPE::PREMIUM;
  premium.banner = "gacha_01.png";
  premium.oid = "c0ffee";
  premium.fin = "2050-01-01";
  // The order counts: the tutorial test looks for the eleven-draw button at index 1.
  premium.btns = {single, eleven};
  ApiGachaList::GachaResultData bare;
  bare.id = 2;
  bare.type = Id::GACHA_TYPE::UNDEFINE;
  ApiGachaList::ResultData r;
  r.gachas = {premium, bare};
  return r;
}

// Two boxes, one with two items and one already received whose item list is left at its default.
ApiUserPresentList::ResultData PresentList() {
  ApiUserPresentList::PresentBoxData gold;
  gold.uid = 1;
  gold.lmt = "2050/12/31 23:59";
  gold.txt = "ようこそ";
  gold.ttl = "プレゼント";
  // Each inner brace is one item, filled by position, so the numbers follow the order in which the
  // item's members are declared.
  gold.itms = {{2, 0, 1000}, {1, 5, 1}};
  ApiUserPresentList::PresentBoxData note;
  note.uid = 2;
  note.rcvd = true;
  note.lmt = "2027/01/10 12:00";
  note.txt = "";
  note.ttl = "お知らせ";
  ApiUserPresentList::ResultData r;
  r.present_boxes = {gold, note};
  return r;
}

// Fills all four reward lists with one entry each. In the doubled braces the outer pair is the
// list and the inner pair its single record.
ApiPresentReceive::ResultData PresentReceive() {
  ApiPresentReceive::ResultData r;
  // 70000 is above 65535, so this uid needs the 32-bit form.
  r.charas = {Chara(70000, 3, true)};
  r.qv_coin = {{1, 2, 3}};
  r.money = {{350}};
  r.title_ids = {6};
  return r;
}

ApiHomeLoad::ResultData HomeLoad() {
  ApiHomeLoad::ResultData r;
  Api::CommonTickerResultData line;
  line.text = "お知らせ";
  // The second ticker is left at its defaults, which pins how an element with nothing set is
  // written inside a list.
  r.tickers = {line, Api::CommonTickerResultData{}};
  r.ranking = 12;
  ApiHomeLoad::BannerData banner;
  banner.image_path = "b1.png";
  // The record holds the function type as a plain integer, hence the cast from the enum.
  banner.function_type = static_cast<int32_t>(Id::FUNCTION_TYPE::WEB_VIEW);
  banner.value = "news/1";
  banner.commit_oid = "abc123";
  r.banners = {banner};
  return r;
}

// A login reply with large, small and negative numbers and a nested coin record; fields not named
// here keep their defaults and are still compared through the vector.
ApiLogin::ResultData LoginResult() {
  ApiLogin::ResultData r;
  r.name = "ケルモ";
  r.qv_id = "AB12CD34EF56";
  r.money = 350;
  // This is 8589934597, which doesn't fit 32 bits: a path that narrowed the score would write 5.
  r.high_score = (uint64_t{1} << 33) + 5;
  r.total_money = 70000;
  r.total_play_time = 3600;
  r.qv_coin = Api::CommonQvCoinResultData{100, 5, 20};
  r.qv_pass_set = true;
  r.chara_max = 50;
  r.select_chara_uid = -1;
  return r;
}

// Holds one vector's name and two calls that hide the record's type, so that a single
// parameterized test can run over records of different types.
struct EncodeCase {
  std::string vector;
  std::function<Bytes()> encode;    // our bytes for the record
  std::function<Bytes()> reencode;  // our bytes after reading the fixture back
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EncodeCase. Without it a failing case would be printed as raw object bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) {
  *os << c.vector;
}

// Nothing is encoded or looked up while the case is built; both lambdas do their work when the
// test calls them, so a failure is charged to that test. They capture by value because they
// outlive this call. R is named at each use since it can't be deduced from a lambda.
template <class R>
EncodeCase Enc(std::string vector, std::function<R()> make) {
  return {vector, [make] { return Encode(make()); }, [vector] { return Encode(Decode<R>(Vector(vector))); }};
}

// Each entry pairs a fixture name with the record that must produce it. The name also becomes the
// test's name, so a new entry needs a unique one and a matching line in the fixture file.
std::vector<EncodeCase> EncodeCases() {
  std::vector<EncodeCase> cases = {
      // An ordinary sign-up still writes "qv_id" and "pass", as nil: eight keys.
      Enc<ApiCreate::SendData>("enc_create_signup", [] { return Create(std::nullopt, std::nullopt); }),
      Enc<ApiCreate::SendData>("enc_create_with_id", [] { return Create("AB12CD34EF56", "pass1234"); }),
      Enc<ApiUserTransfer::SendData>("enc_transfer",
                                     [] {
                                       ApiUserTransfer::SendData s;
                                       s.qv_id = "AB12CD34EF56";
                                       s.pass = "pass1234";
                                       s.language = 22;
                                       s.duid = "dev-1";
                                       s.model = "Pixel 7";
                                       s.os = "Android";
                                       s.idfa = "0000-1111";
                                       return s;
                                     }),
      Enc<ApiLogin::ResultData>("enc_login_result", LoginResult),
      // A score below 128 is one byte; 2^32 needs the 64-bit unsigned form.
      Enc<ApiStageResult::SendData>("enc_stage_result_small",
                                    [] { return StageResult(99999, 127, 45, 59, false); }),
      Enc<ApiStageResult::SendData>("enc_stage_result_big",
                                    [] { return StageResult(3, uint64_t{1} << 32, 0, 600, true); }),
      Enc<ApiCharaNewFlagDown::SendData>("enc_new_flag_down_7",
                                         [] {
                                           ApiCharaNewFlagDown::SendData s;
                                           s.chara_uids = {7};
                                           return s;
                                         }),
      Enc<ApiCharaPowerUp::SendData>("enc_power_up_flight",
                                     [] {
                                       ApiCharaPowerUp::SendData s;
                                       s.chara_uid = 40;
                                       // The place goes over the wire as an integer, so the enum
                                       // is cast.
                                       s.place_id = static_cast<int32_t>(Id::POWER_UP_PLACES::FLIGHT);
                                       return s;
                                     }),
      Enc<ApiCharaMix::SendData>("enc_mix",
                                 [] {
                                   ApiCharaMix::SendData s;
                                   s.base_uid = 5;
                                   // The uids are out of order on purpose of the comparison: a
                                   // writer that sorted them to 3, 9, 70000 would not match. 70000
                                   // is written in five bytes, a marker and 0x00011170.
                                   s.material_uids = {9, 3, 70000};
                                   return s;
                                 }),
      Enc<ApiPresentReceive::SendData>("enc_present_receive",
                                       [] { return ApiPresentReceive::SendData{300}; }),
      Enc<ApiTutorialGachaPlay::SendData>("enc_tutorial_gacha_play",
                                          [] {
                                            return ApiTutorialGachaPlay::SendData{1, 2};
                                          }),
      Enc<ApiInGamePlayAds::SendData>(
          "enc_in_game_ads_gacha",
          [] { return ApiInGamePlayAds::SendData{ApiInGamePlayAds::AdsType::GACHA}; }),
      Enc<ApiGachaList::ResultData>("enc_gacha_list", GachaList),
      Enc<ApiUserPresentList::ResultData>("enc_present_list", PresentList),
      Enc<ApiPresentReceive::ResultData>("enc_present_receive_result", PresentReceive),
      Enc<ApiHomeLoad::ResultData>("enc_home_load", HomeLoad),
      Enc<ApiQuestList::ResultData>("enc_quest_list",
                                    [] {
                                      ApiQuestList::ResultData r;
                                      // The members are given by position, with the quest's state
                                      // last.
                                      r.quests = {{1, 0, ApiQuestList::QuestState::STATE_CLEAR},
                                                  {2, 5, ApiQuestList::QuestState::STATE_NOT_DISP}};
                                      return r;
                                    }),
      Enc<ApiHomeLoad::SendData>("enc_empty_send", [] { return ApiHomeLoad::SendData{}; }),
  };
#if defined(QV_DEVELOP)
  // These records are compared in builds that define QV_DEVELOP; elsewhere their vectors are
  // simply not looked up.
  cases.push_back(Enc<DebugApiChangeQvCoin::SendData>("enc_debug_change_qv_coin", [] {
    return DebugApiChangeQvCoin::SendData{1, 2, 3};
  }));
  // A send record outside the registry, written through its own formatter.
  cases.push_back(Enc<DebugApiCharaSkillChange::SendData>("enc_debug_skill_change", [] {
    return DebugApiCharaSkillChange::SendData{8, 20, 5};
  }));
#endif
  return cases;
}

class EndpointVector : public ::testing::TestWithParam<EncodeCase> {};

// The first comparison checks the writer alone. The second decodes the fixture and writes it
// again, so a field that the reader drops or misreads shows up as a difference in the bytes.
TEST_P(EndpointVector, WritesTheFixtureAndReadsItBack) {
  const Bytes expected = Vector(GetParam().vector);
  // A missing vector arrives as empty bytes. Stopping here keeps it from matching an encoder that
  // also produced nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(GetParam().encode(), expected);
  EXPECT_EQ(GetParam().reencode(), expected);
}

// The generator turns the vector's name into the test name, which GoogleTest requires to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, EndpointVector, ::testing::ValuesIn(EncodeCases()),
                         [](const ::testing::TestParamInfo<EncodeCase>& info) { return info.param.vector; });

// ---- replies as a server might shape them ----

TEST(EndpointReplies, LoginReadsKeysInAnyOrderAndKeepsAll64BitsOfTheScore) {
  const ApiLogin::ResultData r = Decode<ApiLogin::ResultData>(Vector("dec_login_reordered"));
  EXPECT_EQ(r.title_id, 7);
  // UINT64_MAX has all 64 bits set, so reading it through a signed or narrower type would either
  // fail or change the value.
  EXPECT_EQ(r.high_score, UINT64_MAX);
  // The coin record is optional, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(r.qv_coin.has_value());
  EXPECT_EQ(r.qv_coin->pay, 8);
  EXPECT_EQ(r.qv_coin->ads, 1);
  EXPECT_EQ(r.qv_coin->free, 9);
  EXPECT_FALSE(r.name.has_value());
  EXPECT_TRUE(r.push_enabled);
  EXPECT_EQ(r.money, 0);  // absent
  EXPECT_FALSE(r.qv_pass_set);
}

TEST(EndpointReplies, GachaListWithNilButtonsAndANilGacha) {
  const ApiGachaList::ResultData r = Decode<ApiGachaList::ResultData>(Vector("dec_gacha_nil_lists"));
  // The nil element is skipped rather than kept as a default record, so the gachas that follow in
  // the result are ids 4 and 5. The assert also guards the indexing below.
  ASSERT_EQ(r.gachas.size(), 2u);  // the nil element carries nothing
  EXPECT_EQ(r.gachas[0].id, 4);
  EXPECT_EQ(r.gachas[0].type, Id::GACHA_TYPE::ADS);
  // A nil list reads as an empty one, so code that walks the buttons needs no separate nil case.
  EXPECT_TRUE(r.gachas[0].btns.empty());
  EXPECT_EQ(r.gachas[1].id, 5);
  EXPECT_EQ(r.gachas[1].type, Id::GACHA_TYPE::TUTORIAL);  // absent: 0
  EXPECT_FALSE(r.gachas[1].banner.has_value());
}

TEST(EndpointReplies, TutorialGachaListReadsTheSameRecord) {
  // The vector was written from ApiGachaList's record; reading it here shows that both endpoints
  // understand the same keys.
  const ApiTutorialGachaList::ResultData r =
      Decode<ApiTutorialGachaList::ResultData>(Vector("enc_gacha_list"));
  ASSERT_EQ(r.gachas.size(), 2u);
  ASSERT_EQ(r.gachas[0].btns.size(), 2u);
  // These are the values GachaList gives its second button.
  EXPECT_EQ(r.gachas[0].btns[1].cnt, 11);
  EXPECT_EQ(r.gachas[0].btns[1].wait, 5400);
  EXPECT_EQ(r.gachas[0].btns[1].type, Id::GACHA_COST_TYPES::ADS);
}

// A nil list inside the rewards and a nil list of uids both read as empty, with no error from
// Decode.
TEST(EndpointReplies, ReceiveAllWithNilsIsAnEmptyReceipt) {
  const ApiPresentReceiveAll::ResultData r =
      Decode<ApiPresentReceiveAll::ResultData>(Vector("dec_present_all_nil"));
  EXPECT_TRUE(r.rewards.charas.empty());
  EXPECT_TRUE(r.rewards.qv_coin.empty());
  EXPECT_TRUE(r.rewards.money.empty());
  EXPECT_TRUE(r.rewards.title_ids.empty());
  EXPECT_TRUE(r.not_received_uids.empty());
}

TEST(EndpointReplies, ReceiveAllWithOnlyMoney) {
  const ApiPresentReceiveAll::ResultData r =
      Decode<ApiPresentReceiveAll::ResultData>(Vector("dec_present_all"));
  // Uids of presents that stay behind are kept in the order the reply lists them.
  EXPECT_EQ(r.not_received_uids, (std::vector<int32_t>{2, 4}));
  ASSERT_EQ(r.rewards.money.size(), 1u);
  EXPECT_EQ(r.rewards.money[0].qty, 350);
  EXPECT_TRUE(r.rewards.charas.empty());
  EXPECT_TRUE(r.rewards.qv_coin.empty());
  EXPECT_TRUE(r.rewards.title_ids.empty());
}

TEST(EndpointReplies, QuestRewardWithTitlesOnly) {
  const ApiGetQuestReward::ResultData r =
      Decode<ApiGetQuestReward::ResultData>(Vector("dec_quest_reward_titles"));
  // The reward sits one level down, in its own record, and a list it lacks stays empty.
  EXPECT_EQ(r.reward.title_ids, (std::vector<int32_t>{6, 7}));
  EXPECT_TRUE(r.reward.money.empty());
}

TEST(EndpointReplies, AnEnumValueWithoutAMemberIsKept) {
  const ApiQuestList::ResultData r = Decode<ApiQuestList::ResultData>(Vector("dec_quest_state_unknown"));
  ASSERT_EQ(r.quests.size(), 1u);
  // The enum is compared as a number because 9 has no enumerator. The quest stays in the list with
  // that value, so a switch over the state has to cope with values it doesn't name.
  EXPECT_EQ(static_cast<int32_t>(r.quests[0].state), 9);
}

// A refusal is still a well-formed reply: the state carries the reason and the hash is unset, so
// the hash must be tested before use.
TEST(EndpointReplies, RefusedSignUp) {
  const ApiCreate::ResultData r = Decode<ApiCreate::ResultData>(Vector("dec_create_refused"));
  EXPECT_EQ(r.state, ApiCreate::State::NG_NAME);
  EXPECT_FALSE(r.hash.has_value());
}

TEST(EndpointReplies, HomeWithNilListsHasNoTickersAndNoBanners) {
  const ApiHomeLoad::ResultData r = Decode<ApiHomeLoad::ResultData>(Vector("dec_home_nil"));
  EXPECT_TRUE(r.tickers.empty());
  EXPECT_TRUE(r.banners.empty());
  // The ranking falls back to 0 alongside the empty lists.
  EXPECT_EQ(r.ranking, 0);
}

TEST(EndpointReplies, StageResultWithoutForceAdsWaitsForTheTap) {
  const ApiStageResult::ResultData r =
      Decode<ApiStageResult::ResultData>(Vector("dec_stage_result_no_force"));
  EXPECT_EQ(r.log_id, 77);
  // A missing flag reads as false while the log id beside it is still taken in.
  EXPECT_FALSE(r.force_ads);
}

TEST(EndpointReplies, PowerUpWithNilCharaHasNone) {
  const ApiCharaPowerUp::ResultData r = Decode<ApiCharaPowerUp::ResultData>(Vector("dec_power_up_nil_chara"));
  // A nil nested record leaves the optional empty instead of filling it with a zeroed character.
  EXPECT_FALSE(r.chara.has_value());
}

}  // namespace
