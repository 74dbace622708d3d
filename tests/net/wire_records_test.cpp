// Records and the envelope against encodings made by python3-msgpack, and the tolerant reader.
#include <gtest/gtest.h>

#include <functional>

#include "net/records/common_records.h"
#include "net/records/common_result_data.h"
#include "net/wire/serializer.h"
#include "wire_test_util.h"

namespace {

using Network::Api;
using Network::Wire::MessagePackSerializer;
using Network::Wire::WireError;
using WireTest::ToHex;
using WireTest::Vector;

// Checks that records encode to the same bytes as python3-msgpack and decode with the tolerance
// the wire needs. Builder functions supply known records, Encode serializes them, and Vector
// fetches the expected bytes by name from the fixture. Decoding mostly starts from those fixture
// bytes instead of our own output, so a mistake shared by writer and reader cannot cancel out. The
// builder values are tied to the fixture: changing one means making the vectors again.
Api::CommonCharaResultData CharaA() {
  Api::CommonCharaResultData c;
  // The values spread over many integer forms: 1 and 127 take one byte, 128 and 200 take uint8,
  // 65536 takes uint32, -32 is the last negative in one byte and -33 needs int8. The two extremes
  // of int32_t are here as well.
  c.uid = 1;
  c.cid = 200;
  c.sid = 65536;
  c.slv = -1;
  c.kp = -33;
  c.tkp = 2147483647;
  c.sdw = -2147483647 - 1;
  c.spd = 127;
  c.jmp = 128;
  c.fly = -32;
  c.lck = true;
  c.isnew = false;
  return c;
}

// Mostly small values that differ from one another, so two swapped fields would show. The flags
// are the reverse of CharaA's. This is also the character expected to survive in
// decode_nil_element.
Api::CommonCharaResultData CharaB() {
  Api::CommonCharaResultData c;
  c.uid = 70000;
  c.cid = 3;
  c.sid = 0;
  c.slv = 1;
  c.kp = 2;
  c.tkp = 3;
  c.sdw = 4;
  c.spd = 5;
  c.jmp = 6;
  c.fly = 7;
  c.lck = false;
  c.isnew = true;
  return c;
}

// Compares field by field, so a field added to the record must be added here too, or a difference
// in it goes unnoticed.
bool SameChara(const Api::CommonCharaResultData& a, const Api::CommonCharaResultData& b) {
  return a.uid == b.uid && a.cid == b.cid && a.sid == b.sid && a.slv == b.slv && a.kp == b.kp &&
         a.tkp == b.tkp && a.sdw == b.sdw && a.spd == b.spd && a.jmp == b.jmp && a.fly == b.fly &&
         a.lck == b.lck && a.isnew == b.isnew;
}

Api::CommonReceiveResultData ReceiveFull() {
  Api::CommonReceiveResultData r;
  r.charas = {CharaA(), CharaB()};
  // The braces fill the members in declaration order: pay 1, ads 2, free 3. Reordering the struct
  // would change the bytes without a compile error.
  r.qv_coin.push_back({1, 2, 3});
  r.money.push_back({350});
  r.title_ids = {1, 200, 70000};
  return r;
}

// A record with more keys than a fixmap holds (no wire record has one yet).
struct WideRecord {
  // Sixteen fields are one more than the 15 a fixmap can count, so the header becomes map16: de 00
  // 10.
  int32_t f00 = 0, f01 = 0, f02 = 0, f03 = 0, f04 = 0, f05 = 0, f06 = 0, f07 = 0;
  int32_t f08 = 0, f09 = 0, f10 = 0, f11 = 0, f12 = 0, f13 = 0, f14 = 0, f15 = 0;
  static constexpr auto WireFields() {
    using R = WideRecord;
    // The order of this tuple is the order of the keys on the wire, and the comparison with the
    // vector is byte for byte.
    return std::make_tuple(
        QV_WIRE_FIELD(R, f00), QV_WIRE_FIELD(R, f01), QV_WIRE_FIELD(R, f02), QV_WIRE_FIELD(R, f03),
        QV_WIRE_FIELD(R, f04), QV_WIRE_FIELD(R, f05), QV_WIRE_FIELD(R, f06), QV_WIRE_FIELD(R, f07),
        QV_WIRE_FIELD(R, f08), QV_WIRE_FIELD(R, f09), QV_WIRE_FIELD(R, f10), QV_WIRE_FIELD(R, f11),
        QV_WIRE_FIELD(R, f12), QV_WIRE_FIELD(R, f13), QV_WIRE_FIELD(R, f14), QV_WIRE_FIELD(R, f15));
  }
  // Not in the registry: served through the attribute resolver.
  using MessagePackFormatter = Network::Wire::RecordFormatter<WideRecord>;
};

// A record without fields is not treated as a map: the last test shows that it reads from an array
// and refuses even an empty map.
struct EmptyRecord {
  static constexpr auto WireFields() { return std::tuple<>(); }
  using MessagePackFormatter = Network::Wire::RecordFormatter<EmptyRecord>;
};

template <class T>
std::vector<uint8_t> Encode(const T& value) {
  std::vector<uint8_t> out;
  // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns one.
  EXPECT_EQ(MessagePackSerializer::Serialize(value, out), WireError::NONE);
  return out;
}

TEST(WireRecords, EncodingsMatchPythonMsgpack) {
  Api::CommonItemResultData item;
  item.type = 2;
  // 300 and 65535 both take uint16: cd 01 2c and cd ff ff.
  item.iid = 300;
  item.qty = 65535;
  Api::CommonQvCoinResultData coin;
  coin.pay = 100;
  // -129 is the first negative value past int8, so it is written as int16: d1 ff 7f.
  coin.ads = -129;
  coin.free = 256;
  // null_text keeps its text unset, which must be written as nil and not as an empty string.
  Api::CommonTickerResultData ja, null_text, long_text;
  // The string header counts bytes, not characters: these 18 characters take 54 bytes in UTF-8,
  // which is past the 31 of a fixstr.
  ja.text = "お知らせ：新しいキャラクターが登場！";
  // 300 bytes are more than str8 can count, so the header is str16: da 01 2c.
  long_text.text = std::string(300, 'x');
  Api::CommonResultData normal, api_error;
  // One envelope leaves error unset and the other leaves body unset, so nil is checked in both
  // places.
  normal.body = "kA==";
  api_error.result = 1004;
  api_error.error = "時間をおいて再度お試しください";
  WideRecord wide;
  // Pointers to the fields let one loop fill them: f07 gets 7000 and f15 gets 15000, the values
  // read back in the round trip test.
  int32_t* wide_fields[] = {&wide.f00, &wide.f01, &wide.f02, &wide.f03, &wide.f04, &wide.f05,
                            &wide.f06, &wide.f07, &wide.f08, &wide.f09, &wide.f10, &wide.f11,
                            &wide.f12, &wide.f13, &wide.f14, &wide.f15};
  for (int i = 0; i < 16; ++i) *wide_fields[i] = i * 1000;

  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"chara_full", Encode(CharaA())},
      {"chara_default", Encode(Api::CommonCharaResultData{})},
      {"item", Encode(item)},
      {"money", Encode(Api::CommonMoneyResultData{350})},
      {"qv_coin", Encode(coin)},
      {"receive_full", Encode(ReceiveFull())},
      {"receive_default", Encode(Api::CommonReceiveResultData{})},
      {"ticker_ja", Encode(ja)},
      {"ticker_null", Encode(null_text)},
      {"ticker_long", Encode(long_text)},
      {"envelope_normal", Encode(normal)},
      {"envelope_api_error", Encode(api_error)},
      {"empty_record", Encode(EmptyRecord{})},
      {"wide_record", Encode(wide)},
  };
  for (const auto& [name, ours] : cases) {
    // Hex strings make a mismatch readable in the test output. A name missing from the fixture
    // gives an empty string and fails here.
    EXPECT_EQ(ToHex(ours), ToHex(Vector(name))) << name;
  }
}

TEST(WireRecords, IntegerFormsMatchPythonMsgpack) {
  // The values sit on both sides of the points where the form changes. The fixture name is built
  // from the value, as in int32_-129, so a value added here needs an entry there.
  for (const int64_t v : {-2147483648LL, -32769LL, -32768LL, -129LL, -128LL, -33LL, -32LL, -1LL, 0LL, 1LL,
                          127LL, 128LL, 200LL, 255LL, 256LL, 65535LL, 65536LL, 2147483647LL}) {
    const std::string name = "int32_" + std::to_string(v);
    const std::vector<uint8_t> expected = Vector(name);
    EXPECT_EQ(ToHex(Encode(static_cast<int32_t>(v))), ToHex(expected)) << name;
    // Reads the fixture's bytes, not those just encoded, so the reader is tested independently of
    // the writer.
    const auto back = MessagePackSerializer::Deserialize<int32_t>(expected);
    ASSERT_TRUE(back.Ok()) << name;
    EXPECT_EQ(*back.value, v);
  }
  // The element type is spelled out because INT64_MIN and the LL literals may have different
  // types, which would stop the list from being deduced. The values next to the int32_t range are
  // the first that need eight bytes or an unsigned form.
  for (const int64_t v :
       std::initializer_list<int64_t>{INT64_MIN, -2147483649LL, 2147483648LL, 4294967296LL, INT64_MAX}) {
    const std::string name = "int64_" + std::to_string(v);
    EXPECT_EQ(ToHex(Encode(v)), ToHex(Vector(name))) << name;
  }
  for (const uint64_t v : std::initializer_list<uint64_t>{0, 255, 4294967296ULL, UINT64_MAX}) {
    const std::string name = "uint64_" + std::to_string(v);
    EXPECT_EQ(ToHex(Encode(v)), ToHex(Vector(name))) << name;
  }
  // The values the wire contract names.
  EXPECT_EQ(ToHex(Encode(int32_t{200})), "ccc8");
  EXPECT_EQ(ToHex(Encode(int32_t{-1})), "ff");
  // A positive value takes an unsigned form even when its C++ type is signed, hence ce and not d2.
  EXPECT_EQ(ToHex(Encode(int32_t{65536})), "ce00010000");
}

TEST(WireRecords, NullRecordIsNil) {
  std::vector<uint8_t> out;
  ASSERT_EQ(MessagePackSerializer::Serialize(std::optional<Api::CommonMoneyResultData>(), out),
            WireError::NONE);
  EXPECT_EQ(ToHex(out), "c0");
  // out still holds the nil from before. The result is "c0" and not "c0c0", so Serialize replaces
  // what the vector held.
  ASSERT_EQ(MessagePackSerializer::Serialize(std::optional<EmptyRecord>(), out), WireError::NONE);
  EXPECT_EQ(ToHex(out), "c0");
  const auto nil = MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(Vector("decode_nil"));
  // Nil is a successful read without a value, so a caller must look at both Ok and value before
  // using the record.
  EXPECT_TRUE(nil.Ok());
  EXPECT_FALSE(nil.value.has_value());
}

TEST(WireRecords, RoundTripsEveryCommonRecord) {
  const auto chara = MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(Encode(CharaA()));
  ASSERT_TRUE(chara.Ok() && chara.value);
  EXPECT_TRUE(SameChara(*chara.value, CharaA()));

  const auto receive =
      MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(Vector("receive_full"));
  // Ok alone does not promise a value, since nil also succeeds; both are tested before the pointer
  // is followed.
  ASSERT_TRUE(receive.Ok() && receive.value);
  ASSERT_EQ(receive.value->charas.size(), 2u);
  EXPECT_TRUE(SameChara(receive.value->charas[0], CharaA()));
  EXPECT_TRUE(SameChara(receive.value->charas[1], CharaB()));
  ASSERT_EQ(receive.value->qv_coin.size(), 1u);
  EXPECT_EQ(receive.value->qv_coin[0].pay, 1);
  EXPECT_EQ(receive.value->qv_coin[0].ads, 2);
  EXPECT_EQ(receive.value->qv_coin[0].free, 3);
  ASSERT_EQ(receive.value->money.size(), 1u);
  EXPECT_EQ(receive.value->money[0].qty, 350);
  EXPECT_EQ(receive.value->title_ids, (std::vector<int32_t>{1, 200, 70000}));
  // Encoding the decoded record again must give the original bytes, which also covers fields not
  // compared above.
  EXPECT_EQ(Encode(*receive.value), Vector("receive_full"));

  const auto item = MessagePackSerializer::Deserialize<Api::CommonItemResultData>(Vector("item"));
  ASSERT_TRUE(item.Ok() && item.value);
  EXPECT_EQ(item.value->type, 2);
  EXPECT_EQ(item.value->iid, 300);
  EXPECT_EQ(item.value->qty, 65535);

  const auto ticker = MessagePackSerializer::Deserialize<Api::CommonTickerResultData>(Vector("ticker_ja"));
  ASSERT_TRUE(ticker.Ok() && ticker.value);
  EXPECT_EQ(ticker.value->text, std::optional<std::string>("お知らせ：新しいキャラクターが登場！"));
  const auto null_ticker =
      MessagePackSerializer::Deserialize<Api::CommonTickerResultData>(Vector("ticker_null"));
  ASSERT_TRUE(null_ticker.Ok() && null_ticker.value);
  // Nil text stays apart from empty text: the optional holds nothing.
  EXPECT_FALSE(null_ticker.value->text.has_value());

  const auto env = MessagePackSerializer::Deserialize<Api::CommonResultData>(Vector("envelope_api_error"));
  ASSERT_TRUE(env.Ok() && env.value);
  EXPECT_EQ(env.value->result, 1004);
  EXPECT_FALSE(env.value->body.has_value());
  EXPECT_EQ(env.value->error, std::optional<std::string>("時間をおいて再度お試しください"));

  const auto wide = MessagePackSerializer::Deserialize<WideRecord>(Vector("wide_record"));
  ASSERT_TRUE(wide.Ok() && wide.value);
  // f15 is the last key, so reaching it shows that the map16 count was read in full.
  EXPECT_EQ(wide.value->f15, 15000);
  EXPECT_EQ(wide.value->f07, 7000);
}

TEST(WireRecords, ReaderSkipsUnknownKeysOfAnyTypeInAnyOrder) {
  // An unknown value has to be consumed whole, whatever its type. Stopping inside it would make
  // the rest of it look like the next key, and the known fields would come out wrong.
  const auto c =
      MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(Vector("decode_unknown_keys"));
  ASSERT_TRUE(c.Ok()) << Network::Wire::WireErrorName(c.error);
  ASSERT_TRUE(c.value);
  EXPECT_EQ(c.value->uid, 4);
  EXPECT_EQ(c.value->cid, 9);
  EXPECT_TRUE(c.value->isnew);
  EXPECT_FALSE(c.value->lck);
  EXPECT_EQ(c.value->kp, 0);
}

TEST(WireRecords, LastDuplicateWinsAndMissingKeysKeepDefaults) {
  const auto dup =
      MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(Vector("decode_duplicate_key"));
  ASSERT_TRUE(dup.Ok() && dup.value);
  // A repeated key is not an error; the later value simply overwrites the earlier one.
  EXPECT_EQ(dup.value->uid, 3);
  EXPECT_EQ(dup.value->cid, 2);

  // A character without "lck" and "isnew" is unlocked and already seen.
  const auto missing =
      MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(Vector("decode_missing_flags"));
  ASSERT_TRUE(missing.Ok() && missing.value);
  // The keys that are present must still be read, so the two false flags below are defaults and
  // not the sign of an abandoned read.
  EXPECT_EQ(missing.value->uid, 70000);
  EXPECT_EQ(missing.value->fly, 7);
  EXPECT_FALSE(missing.value->lck);
  EXPECT_FALSE(missing.value->isnew);
}

TEST(WireRecords, NilArraysReadEmptyAndNilElementsAreDropped) {
  // A receipt with only "money" leaves everything else empty.
  const auto r =
      MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(Vector("decode_nil_arrays"));
  ASSERT_TRUE(r.Ok() && r.value);
  // Nil in place of an array is read as an empty vector instead of failing with a wrong type.
  EXPECT_TRUE(r.value->charas.empty());
  EXPECT_TRUE(r.value->qv_coin.empty());
  EXPECT_TRUE(r.value->title_ids.empty());
  ASSERT_EQ(r.value->money.size(), 1u);
  EXPECT_EQ(r.value->money[0].qty, 99);

  const auto e =
      MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(Vector("decode_nil_element"));
  ASSERT_TRUE(e.Ok() && e.value);
  // A dropped element leaves no gap, so positions in the vector need not match positions on the
  // wire.
  ASSERT_EQ(e.value->charas.size(), 1u);
  EXPECT_TRUE(SameChara(e.value->charas[0], CharaB()));
}

TEST(WireRecords, AcceptsWideIntegerFormsThatFit) {
  const auto c =
      MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(Vector("decode_wide_int_forms"));
  ASSERT_TRUE(c.Ok() && c.value);
  // The fixture stores small numbers in wider forms than they need. The reader goes by the value,
  // so the record is fine, although encoding it again would give shorter bytes.
  EXPECT_EQ(c.value->uid, 5);
  EXPECT_EQ(c.value->cid, -2);
}

TEST(WireRecords, TrailingBytesAreIgnored) {
  const std::vector<uint8_t> padded = Vector("decode_envelope_padded");
  const auto env = MessagePackSerializer::Deserialize<Api::CommonResultData>(padded);
  ASSERT_TRUE(env.Ok() && env.value);
  EXPECT_EQ(env.value->body, std::optional<std::string>("abc"));
  // An empty string is kept as a value and not turned into an absent one.
  EXPECT_EQ(env.value->error, std::optional<std::string>(""));
  // The padding is 31 bytes long, and read_size counts only what the envelope itself used.
  EXPECT_EQ(env.read_size, padded.size() - 31);
}

TEST(WireRecords, WrongShapesAreDecodingFailures) {
  const std::pair<const char*, WireError> cases[] = {
      {"decode_int_too_big", WireError::OUT_OF_RANGE},
      {"decode_string_for_int", WireError::UNEXPECTED_TYPE},
      {"decode_not_a_map", WireError::UNEXPECTED_TYPE},
  };
  for (const auto& [name, error] : cases) {
    const auto c = MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(Vector(name));
    EXPECT_EQ(c.error, error) << name;
    // A failed read hands back no half-filled record.
    EXPECT_FALSE(c.value.has_value()) << name;
  }
  // A bool field holding an integer, a string field holding an integer.
  const std::vector<uint8_t> bool_as_int = {0x81, 0xa3, 'l', 'c', 'k', 0x01};
  // The integer 1 is not converted to true; the field type and the wire type must agree.
  EXPECT_EQ(MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(bool_as_int).error,
            WireError::UNEXPECTED_TYPE);
  const std::vector<uint8_t> text_as_int = {0x81, 0xa4, 't', 'e', 'x', 't', 0x01};
  EXPECT_EQ(MessagePackSerializer::Deserialize<Api::CommonTickerResultData>(text_as_int).error,
            WireError::UNEXPECTED_TYPE);
  // No bytes at all count as cut short, which keeps an empty reply apart from a nil one.
  EXPECT_EQ(MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(std::vector<uint8_t>{}).error,
            WireError::TRUNCATED);
}

TEST(WireRecords, EmptyRecordReadsNilOrArrayOnly) {
  // 0x92 announces two elements, 1 and "x". The record has no use for them, but they must still be
  // passed over, so all four bytes count as read.
  const std::vector<uint8_t> with_elements = {0x92, 0x01, 0xa1, 'x'};
  const auto a = MessagePackSerializer::Deserialize<EmptyRecord>(with_elements);
  EXPECT_TRUE(a.Ok() && a.value);
  EXPECT_EQ(a.read_size, 4u);
  // 0x80 is an empty map, refused although it carries no keys.
  const auto m = MessagePackSerializer::Deserialize<EmptyRecord>(std::vector<uint8_t>{0x80});
  EXPECT_EQ(m.error, WireError::UNEXPECTED_TYPE);
}

}  // namespace
