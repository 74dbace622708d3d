// Every endpoint record: its wire keys in order, encode then decode, and the tolerant reader (keys in any
// order, unknown keys, missing keys, nil). Sample records set every field to a value that is not its
// default, so a field the formatter drops or misreads shows in the re-encoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/endpoints/api_account.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_home.h"
#include "net/endpoints/api_present.h"
#include "net/endpoints/api_quest.h"
#include "net/endpoints/api_stage.h"
#include "net/endpoints/debug_api.h"
#include "net/wire/reader.h"
#include "net/wire/serializer.h"
#include "net/wire/writer.h"

namespace {

using namespace Network;
using Network::Wire::MessagePackSerializer;
using Network::Wire::Reader;
using Network::Wire::WireError;
using Network::Wire::Writer;
using Bytes = std::vector<uint8_t>;

// ---- sample values: every field away from its default ----

template <class T>
void FillValue(T& v, int& n);

// Visits the fields in the order of WireFields() and hands the shared counter on. The comma fold
// runs strictly left to right, so a given record gets the same values on every run.
template <class R>
R Sample(int& n) {
  R r{};
  std::apply([&](auto... f) { (FillValue(r.*(f.member), n), ...); }, R::WireFields());
  return r;
}

// Calls Sample for nested records while Sample calls it for each field, which is why it is
// declared ahead. A field type without a branch of its own falls through to the last one and must
// then be a record with WireFields().
template <class T>
void FillValue(T& v, int& n) {
  // Values on both sides of the points where MessagePack changes integer width: 127 fits in one
  // byte and 128 does not, -33 is just past the one-byte negatives, -129 just past 8 bits. None is
  // 0, the default. The smallest int32_t is written as a subtraction because 2147483648 does not
  // fit in an int.
  static constexpr int32_t kInts[] = {1,   127,  128,   200,        65536,          -1,
                                      -33, -129, 70000, 2147483647, -2147483647 - 1};
  // Counts before use, so n is at least 1 below. A first field of type int32_t gets kInts[1],
  // which is 127; at n = 11 the index wraps to 0 and gives 1.
  ++n;
  if constexpr (std::is_same_v<T, int32_t>) {
    v = kInts[n % std::size(kInts)];
  } else if constexpr (std::is_same_v<T, int64_t>) {
    // Far outside the 32-bit range: n = 1 gives -1099511627777, so a reader that narrows the value
    // is caught. The unsigned branch does the same above 2^33.
    v = -(int64_t{1} << 40) - n;
  } else if constexpr (std::is_same_v<T, uint64_t>) {
    v = (uint64_t{1} << 33) + static_cast<uint64_t>(n);
  } else if constexpr (std::is_same_v<T, bool>) {
    v = true;
  } else if constexpr (std::is_enum_v<T>) {
    // Gives 1 to 4 and so avoids 0, the value of a default enum. The number need not belong to a
    // named enumerator, since only the round trip of the number is tested.
    v = static_cast<T>(n % 4 + 1);
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
    // Optional strings are taken here, ahead of the general optional branch, because that one
    // expects a record inside. Every third value is Japanese text, whose byte length differs from
    // its character count.
    v = (n % 3 == 0) ? std::string("雲海のお知らせ") + std::to_string(n) : "s" + std::to_string(n);
  } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
    // Lists of plain integers need their own branches before the general vector case, since Sample
    // only works on records. For n = 4 this gives {4, -5, 70000}.
    v = {n, -n - 1, 70000};
  } else if constexpr (std::is_same_v<T, std::vector<int64_t>>) {
    v = {n, -(int64_t{1} << 35)};
  } else if constexpr (Wire::IsStdOptional<T>::value) {
    v = Sample<typename Wire::IsStdOptional<T>::Element>(n);
  } else if constexpr (Wire::IsStdVector<T>::value) {
    using E = typename Wire::IsStdVector<T>::Element;
    // The elements of a braced list are evaluated in order, so the second record continues the
    // numbering of the first and the two normally differ.
    v = {Sample<E>(n), Sample<E>(n)};
  } else {
    v = Sample<T>(n);
  }
}

template <class R>
Bytes Encode(const R& r) {
  // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. After a
  // failure the caller goes on with whatever bytes were written.
  Bytes out;
  EXPECT_EQ(MessagePackSerializer::Serialize(r, out), WireError::NONE);
  return out;
}

// The keys of an encoded map in wire order, with the raw bytes of each entry's value.
struct Entry {
  std::string key;
  // Kept undecoded, so that MapOf can put entries back in another order without changing a byte of
  // their values.
  Bytes value;
};

// Splits an encoded record with the low-level reader instead of the record's own decoder, so the
// key check does not depend on the code under test for field lookup. On malformed input it reports
// a failure and returns the entries read so far.
std::vector<Entry> Entries(const Bytes& map) {
  std::vector<Entry> entries;
  Reader rd(map);
  uint32_t n = 0;
  if (!rd.ReadMapHeader(n)) {
    ADD_FAILURE() << "not a map";
    return entries;
  }
  for (uint32_t i = 0; i < n; ++i) {
    std::string_view key;
    // Both are views into the input, hence the copies made when the entry is stored.
    std::span<const uint8_t> raw;
    if (!rd.ReadStringView(key) || !rd.ReadRaw(raw)) {
      ADD_FAILURE() << "bad entry " << i;
      return entries;
    }
    entries.push_back({std::string(key), Bytes(raw.begin(), raw.end())});
  }
  // Bytes left over would mean that the map header announced fewer entries than were written.
  EXPECT_EQ(rd.Remaining(), 0u);
  return entries;
}

// The inverse of Entries. The count in the header comes from the list itself, so callers can drop,
// add or reorder entries and still get a well-formed map.
Bytes MapOf(const std::vector<Entry>& entries) {
  Bytes out;
  Writer w(out);
  w.WriteMapHeader(static_cast<uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    w.WriteString(e.key);
    w.WriteRaw(e.value);
  }
  w.Finish();
  return out;
}

// An unknown key whose value nests maps and arrays, as a newer server might send.
Entry UnknownEntry() {
  Bytes value;
  Writer w(value);
  // Builds {"a": [1, nil, {"b": "deep"}], "c": 18446744073709551615}. The counts must match what
  // follows: the inner map is the third array element, so "c" is again a key of the outer map. A
  // reader that skipped only one level would lose its place here.
  w.WriteMapHeader(2);
  w.WriteString("a");
  w.WriteArrayHeader(3);
  w.WriteInt32(1);
  w.WriteNil();
  w.WriteMapHeader(1);
  w.WriteString("b");
  w.WriteString("deep");
  w.WriteString("c");
  w.WriteUInt64(UINT64_MAX);
  w.Finish();
  return {"zz_unknown", value};
}

// Results are compared as bytes, so records need no equality operator. If decoding yields no value
// the function returns an empty vector, which no encoded record can equal, and the caller's
// comparison fails too.
template <class R>
Bytes DecodeEncode(const Bytes& bytes) {
  Wire::Decoded<R> d = MessagePackSerializer::Deserialize<R>(bytes);
  EXPECT_TRUE(d.Ok()) << Wire::WireErrorName(d.error);
  EXPECT_TRUE(d.value.has_value());
  return d.value ? Encode(*d.value) : Bytes{};
}

// ---- the checks every record goes through ----

template <class R>
void CheckRecord(const std::vector<std::string>& keys) {
  int n = 0;
  const R sample = Sample<R>(n);
  const Bytes encoded = Encode(sample);

  // Nil is a null record.
  const Wire::Decoded<R> nil = MessagePackSerializer::Deserialize<R>(Bytes{0xc0});
  EXPECT_TRUE(nil.Ok());
  EXPECT_FALSE(nil.value.has_value());

  // A record without fields must also accept an array that does have elements, here 1 and "x", and
  // ignore them. The checks further down need at least one field, so they are skipped.
  if (keys.empty()) {
    EXPECT_EQ(encoded, Bytes{0x90});  // no fields: the empty array
    const Wire::Decoded<R> back = MessagePackSerializer::Deserialize<R>(Bytes{0x92, 0x01, 0xa1, 'x'});
    EXPECT_TRUE(back.Ok());
    EXPECT_TRUE(back.value.has_value());
    return;
  }

  // Keys, in declaration order.
  const std::vector<Entry> entries = Entries(encoded);
  std::vector<std::string> wire_keys;
  for (const Entry& e : entries) wire_keys.push_back(e.key);
  EXPECT_EQ(wire_keys, keys);

  // Every field of the sample is away from its default, so each one is checked by the round trip.
  size_t index = 0;
  std::apply(
      [&](auto... f) {
        (
            [&] {
              // Resets one field at a time in a fresh copy of the sample. If the bytes stay the
              // same, the sample held the default for that field or the encoder skips it, and the
              // later checks could not notice a loss.
              R copy = sample;
              copy.*(f.member) = std::remove_reference_t<decltype(copy.*(f.member))>{};
              EXPECT_NE(Encode(copy), encoded)
                  << "field " << f.key << " (" << index << ") not set in the sample";
              ++index;
            }(),
            ...);
      },
      R::WireFields());

  // Encode then decode gives the same record.
  EXPECT_EQ(DecodeEncode<R>(encoded), encoded);

  // Keys in reverse order with an unknown key in the middle read the same.
  std::vector<Entry> shuffled(entries.rbegin(), entries.rend());
  // With four entries the unknown one goes in at position 2, so known keys have to be read
  // correctly both before and after it. With a single entry it comes first.
  shuffled.insert(shuffled.begin() + static_cast<long>(shuffled.size() / 2), UnknownEntry());
  EXPECT_EQ(DecodeEncode<R>(MapOf(shuffled)), encoded);

  // No keys at all: every field at its default.
  EXPECT_EQ(DecodeEncode<R>(Bytes{0x80}), Encode(R{}));

  // Each key missing on its own leaves just that field at its default.
  index = 0;
  std::apply(
      [&](auto... f) {
        (
            [&] {
              std::vector<Entry> fewer = entries;
              fewer.erase(fewer.begin() + static_cast<long>(index));
              R expected = sample;
              // The expected default is the plain value-initialised one, such as 0, false, an
              // empty list or no value. A record member with another initialiser would fail here
              // and would need its own rule.
              expected.*(f.member) = std::remove_reference_t<decltype(expected.*(f.member))>{};
              EXPECT_EQ(DecodeEncode<R>(MapOf(fewer)), Encode(expected)) << "without " << f.key;
              ++index;
            }(),
            ...);
      },
      R::WireFields());

  // A reply cut short is a decoding failure, never a partial record.
  const Bytes cut(encoded.begin(), encoded.end() - 1);
  const Wire::Decoded<R> truncated = MessagePackSerializer::Deserialize<R>(cut);
  EXPECT_FALSE(truncated.Ok());
  EXPECT_FALSE(truncated.value.has_value());
}

struct RecordCase {
  std::string name;
  std::function<void()> check;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
  *os << c.name;
}

// Hides the record type behind a plain function, so records of different types can share one
// parameterised test. The keys are moved into the closure, which owns them after RecordCases() has
// returned.
template <class R>
RecordCase Case(std::string name, std::vector<std::string> keys) {
  return {std::move(name), [keys = std::move(keys)] { CheckRecord<R>(keys); }};
}

// The wire keys of every record, in wire order, as the server has them.
std::vector<RecordCase> RecordCases() {
  // Used for the three replies that consist of the reward record alone: PresentReceive, GachaPlay
  // and TutorialGachaPlay.
  const std::vector<std::string> receive = {"charas", "qv_coin", "money", "title_ids"};
  const std::vector<std::string> none;
  std::vector<RecordCase> cases = {
      // presents
      Case<ApiUserPresentList::SendData>("ApiUserPresentList_SendData", none),
      Case<ApiUserPresentList::PresentBoxData>("ApiUserPresentList_PresentBoxData",
                                               {"uid", "rcvd", "lmt", "txt", "ttl", "itms"}),
      Case<ApiUserPresentList::ResultData>("ApiUserPresentList_ResultData", {"present_boxes"}),
      Case<ApiPresentReceive::SendData>("ApiPresentReceive_SendData", {"box_uid"}),
      Case<ApiPresentReceive::ResultData>("ApiPresentReceive_ResultData", receive),
      Case<ApiPresentReceiveAll::SendData>("ApiPresentReceiveAll_SendData", none),
      Case<ApiPresentReceiveAll::ResultData>("ApiPresentReceiveAll_ResultData",
                                             {"rewards", "not_received_uids"}),
      // accounts
      Case<ApiCreate::SendData>("ApiCreate_SendData",
                                {"name", "language", "duid", "model", "os", "idfa", "qv_id", "pass"}),
      Case<ApiCreate::ResultData>("ApiCreate_ResultData", {"state", "hash", "name", "qv_id"}),
      Case<ApiLogin::SendData>("ApiLogin_SendData", {"resver", "pkgver", "os", "idfa"}),
      Case<ApiLogin::ResultData>(
          "ApiLogin_ResultData",
          {"name", "qv_id", "money", "high_score", "total_money", "total_play_time", "qv_coin", "qv_pass_set",
           "push_enabled", "chara_max", "select_chara_uid", "title_id"}),
      Case<ApiUserTransferCheck::SendData>("ApiUserTransferCheck_SendData", {"qv_id", "pass"}),
      Case<ApiUserTransferCheck::ResultData>("ApiUserTransferCheck_ResultData", {"state", "name"}),
      Case<ApiUserTransfer::SendData>("ApiUserTransfer_SendData",
                                      {"qv_id", "pass", "language", "duid", "model", "os", "idfa"}),
      Case<ApiUserTransfer::ResultData>("ApiUserTransfer_ResultData", {"hash"}),
      Case<ApiQvUserChangePass::SendData>("ApiQvUserChangePass_SendData", {"pass"}),
      Case<ApiQvUserChangePass::ResultData>("ApiQvUserChangePass_ResultData", {"qv_id"}),
      Case<ApiUserNameChange::SendData>("ApiUserNameChange_SendData", {"name"}),
      Case<ApiUserNameChange::ResultData>("ApiUserNameChange_ResultData", {"success"}),
      Case<ApiChangePushSetting::SendData>("ApiChangePushSetting_SendData", {"push_enabled"}),
      Case<ApiDeleteCache::SendData>("ApiDeleteCache_SendData", none),
      // characters
      Case<ApiUserCharaList::SendData>("ApiUserCharaList_SendData", none),
      Case<ApiUserCharaList::ResultData>("ApiUserCharaList_ResultData", {"charas"}),
      Case<ApiCharaSelect::SendData>("ApiCharaSelect_SendData", {"chara_uid"}),
      Case<ApiCharaPowerUp::SendData>("ApiCharaPowerUp_SendData", {"chara_uid", "place_id"}),
      Case<ApiCharaPowerUp::ResultData>("ApiCharaPowerUp_ResultData", {"chara"}),
      Case<ApiCharaMix::SendData>("ApiCharaMix_SendData", {"base_uid", "material_uids"}),
      Case<ApiCharaMix::ResultData>("ApiCharaMix_ResultData", {"chara"}),
      Case<ApiCharaMaxExtension::SendData>("ApiCharaMaxExtension_SendData", none),
      Case<ApiCharaMaxExtension::ResultData>("ApiCharaMaxExtension_ResultData", {"qv_coin", "chara_max"}),
      Case<ApiCharaNewFlagDown::SendData>("ApiCharaNewFlagDown_SendData", {"chara_uids"}),
      Case<ApiCharaNewFlagDown::ResultData>("ApiCharaNewFlagDown_ResultData", none),
      Case<ApiCharaLock::SendData>("ApiCharaLock_SendData", {"chara_uid", "is_lock"}),
      Case<ApiCharaLock::ResultData>("ApiCharaLock_ResultData", none),
      // home and titles
      Case<ApiHomeLoad::SendData>("ApiHomeLoad_SendData", none),
      Case<ApiHomeLoad::BannerData>("ApiHomeLoad_BannerData",
                                    {"image_path", "function_type", "value", "commit_oid"}),
      Case<ApiHomeLoad::ResultData>("ApiHomeLoad_ResultData", {"tickers", "ranking", "banners"}),
      Case<ApiUserTitleList::SendData>("ApiUserTitleList_SendData", none),
      Case<ApiUserTitleList::ResultData>("ApiUserTitleList_ResultData", {"title_ids"}),
      Case<ApiTitleSelect::SendData>("ApiTitleSelect_SendData", {"title_id"}),
      // gacha
      Case<ApiGachaList::SendData>("ApiGachaList_SendData", none),
      Case<ApiGachaList::GachaButtonResultData>(
          "ApiGachaList_GachaButtonResultData",
          {"id", "type", "num", "cnt", "prc", "lmt", "dlmt", "ucnt", "udcnt", "wait", "enable", "fin"}),
      Case<ApiGachaList::GachaResultData>("ApiGachaList_GachaResultData",
                                          {"id", "type", "banner", "oid", "fin", "btns"}),
      Case<ApiGachaList::ResultData>("ApiGachaList_ResultData", {"gachas"}),
      Case<ApiTutorialGachaList::SendData>("ApiTutorialGachaList_SendData", none),
      Case<ApiTutorialGachaList::ResultData>("ApiTutorialGachaList_ResultData", {"gachas"}),
      Case<ApiGachaPlay::SendData>("ApiGachaPlay_SendData", {"gacha_id", "button_id"}),
      Case<ApiGachaPlay::ResultData>("ApiGachaPlay_ResultData", receive),
      Case<ApiTutorialGachaPlay::SendData>("ApiTutorialGachaPlay_SendData", {"gacha_id", "button_id"}),
      Case<ApiTutorialGachaPlay::ResultData>("ApiTutorialGachaPlay_ResultData", receive),
      // quests
      Case<ApiQuestList::SendData>("ApiQuestList_SendData", none),
      Case<ApiQuestList::QuestResultData>("ApiQuestList_QuestResultData", {"qid", "cnt", "state"}),
      Case<ApiQuestList::ResultData>("ApiQuestList_ResultData", {"quests"}),
      Case<ApiGetQuestReward::SendData>("ApiGetQuestReward_SendData", {"quest_id"}),
      Case<ApiGetQuestReward::ResultData>("ApiGetQuestReward_ResultData", {"reward"}),
      Case<ApiGetQuestRewardAll::SendData>("ApiGetQuestRewardAll_SendData", none),
      Case<ApiGetQuestRewardAll::ResultData>("ApiGetQuestRewardAll_ResultData", {"rewards", "quest_ids"}),
      // stages and results
      Case<ApiStageList::SendData>("ApiStageList_SendData", none),
      Case<ApiStageList::ResultData>("ApiStageList_ResultData", {"stage_ids"}),
      Case<ApiStageResult::SendData>("ApiStageResult_SendData",
                                     {"chara_uid", "stage_id", "score", "gold", "time", "is_clear"}),
      Case<ApiStageResult::ResultData>("ApiStageResult_ResultData", {"log_id", "force_ads"}),
      Case<ApiGameResultAds::SendData>("ApiGameResultAds_SendData", {"log_id"}),
      Case<ApiGameResultAds::ResultData>("ApiGameResultAds_ResultData", {"add_gold"}),
      Case<ApiGameResult::SendData>("ApiGameResult_SendData", {"chara_id", "score", "gold", "time"}),
      Case<ApiGameResult::ResultData>("ApiGameResult_ResultData", {"log_id", "force_ads"}),
      Case<ApiInGamePlayAds::SendData>("ApiInGamePlayAds_SendData", {"ads_type"}),
  };
#if defined(QV_DEVELOP)
  // Lists all the debug records, including the send records that the registry test expects to be
  // absent from the generated table; they must encode and decode like the others.
  const std::vector<RecordCase> debug = {
      Case<DebugApiAllCharaCreate::SendData>("DebugApiAllCharaCreate_SendData", none),
      Case<DebugApiAllCharaCreate::ResultData>("DebugApiAllCharaCreate_ResultData", {"charas"}),
      Case<DebugApiChangeMoney::SendData>("DebugApiChangeMoney_SendData", {"money"}),
      Case<DebugApiChangeMoney::ResultData>("DebugApiChangeMoney_ResultData", {"money"}),
      Case<DebugApiChangeQvCoin::SendData>("DebugApiChangeQvCoin_SendData", {"pay", "ads", "free"}),
      Case<DebugApiChangeQvCoin::ResultData>("DebugApiChangeQvCoin_ResultData", {"pay", "ads", "free"}),
      Case<DebugApiCharaCreate::SendData>("DebugApiCharaCreate_SendData", {"chara_id", "skill_id"}),
      Case<DebugApiCharaCreate::ResultData>("DebugApiCharaCreate_ResultData", {"chara"}),
      Case<DebugApiCharaKPChange::SendData>("DebugApiCharaKPChange_SendData", {"chara_uid", "kp"}),
      Case<DebugApiCharaKPChange::ResultData>("DebugApiCharaKPChange_ResultData", {"chara"}),
      Case<DebugApiCharaPowerReset::SendData>("DebugApiCharaPowerReset_SendData", {"chara_uid"}),
      Case<DebugApiCharaPowerReset::ResultData>("DebugApiCharaPowerReset_ResultData", {"chara"}),
      Case<DebugApiCharaSkillChange::SendData>("DebugApiCharaSkillChange_SendData",
                                               {"chara_uid", "skill_id", "skill_lv"}),
      Case<DebugApiCharaSkillChange::ResultData>("DebugApiCharaSkillChange_ResultData", {"chara"}),
      Case<DebugApiGachaStateChange::SendData>(
          "DebugApiGachaStateChange_SendData",
          {"gacha_id", "button_id", "play_count", "day_count", "wait_time"}),
      Case<DebugApiGachaStateChange::ResultData>("DebugApiGachaStateChange_ResultData", none),
  };
  cases.insert(cases.end(), debug.begin(), debug.end());
#endif
  return cases;
}

class EndpointRecord : public ::testing::TestWithParam<RecordCase> {};

// All expectations are in CheckRecord. The test only runs the stored function, so a failure is
// traced to its record by the test name.
TEST_P(EndpointRecord, KeysRoundTripAndTolerantReader) {
  GetParam().check();
}

// Each name is the record's type with an underscore in place of the colons, since googletest does
// not accept colons in a parameter name. Names must stay unique.
INSTANTIATE_TEST_SUITE_P(All, EndpointRecord, ::testing::ValuesIn(RecordCases()),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

}  // namespace
