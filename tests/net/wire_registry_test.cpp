// The record registry and the resolver chain.
#include <gtest/gtest.h>

#include "net/records/common_records.h"
#include "net/records/common_result_data.h"
#include "net/wire/generated_resolver.h"
#include "net/wire/resolvers.h"
#include "net/wire/serializer.h"
#include "wire_test_util.h"

namespace {

using Network::Api;
using namespace Network::Wire;

struct Unregistered {
  int32_t a = 0;
  static constexpr auto WireFields() { return std::make_tuple(QV_WIRE_FIELD(Unregistered, a)); }
};

// The nested alias is what the attribute resolver looks for. Unregistered has fields too, but
// without the alias it gets no formatter.
struct OwnFormatter {
  int32_t b = 0;
  static constexpr auto WireFields() { return std::make_tuple(QV_WIRE_FIELD(OwnFormatter, b)); }
  using MessagePackFormatter = RecordFormatter<OwnFormatter>;
};

// The first field keeps a value of unknown shape, and the second shows whether reading went on at
// the right byte behind it.
struct HoldsAnything {
  std::optional<msgpack::object_handle> any;
  int32_t after = 0;
  static constexpr auto WireFields() {
    return std::make_tuple(QV_WIRE_FIELD(HoldsAnything, any), QV_WIRE_FIELD(HoldsAnything, after));
  }
  using MessagePackFormatter = RecordFormatter<HoldsAnything>;
};

// The shared records are in the table; the endpoint rows are checked with the endpoints.
TEST(WireRegistry, TableHoldsTheSharedRecords) {
  const std::type_index rows[] = {
      typeid(Api::CommonCharaResultData),
      typeid(Api::CommonResultData),
      typeid(Api::CommonQvCoinResultData),
      typeid(Api::CommonTickerResultData),
      typeid(Api::CommonItemResultData),
      typeid(Api::CommonMoneyResultData),
      typeid(Api::CommonReceiveResultData),
      typeid(std::vector<Api::CommonCharaResultData>),
      typeid(std::vector<Api::CommonQvCoinResultData>),
      typeid(std::vector<Api::CommonMoneyResultData>),
      typeid(std::vector<Api::CommonItemResultData>),
      typeid(std::vector<Api::CommonTickerResultData>),
  };
  // At least, not exactly: the table also has rows for the endpoints.
  EXPECT_GE(GeneratedResolverGetFormatterHelper::Count(), std::size(rows));
  for (const auto& t : rows) {
    // Both formatters are held at the same time. If the first were released before the second was
    // made, the allocator could reuse its address and the comparison would mean nothing.
    auto a = GeneratedResolverGetFormatterHelper::GetFormatter(t);
    auto b = GeneratedResolverGetFormatterHelper::GetFormatter(t);
    ASSERT_NE(a, nullptr) << t.name();
    EXPECT_NE(a.get(), b.get());  // a new formatter each time
  }
  // A type outside the table gives null instead of an error, which is what lets a chain go on to
  // the next resolver.
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::GetFormatter(typeid(Unregistered)), nullptr);
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::GetFormatter(typeid(int32_t)), nullptr);
}

TEST(WireRegistry, GameChainAsksInOrderAndKeepsWhatItGets) {
  const IFormatterResolver& game = GameResolver();
  const auto* chara = game.GetFormatter<Api::CommonCharaResultData>();
  ASSERT_NE(chara, nullptr);
  // The table makes a new formatter for each request, so equal pointers show that the resolver
  // keeps the first one, and that the chain passes it on unchanged.
  EXPECT_EQ(chara, GeneratedResolver::Instance().GetFormatter<Api::CommonCharaResultData>());
  EXPECT_EQ(chara, game.GetFormatter<Api::CommonCharaResultData>());
  EXPECT_NE(dynamic_cast<const Network::Formatters::Api_CommonCharaResultDataFormatter*>(chara), nullptr);

  // Outside the table: falls through to the built-in, attribute and primitive-object resolvers.
  EXPECT_EQ(GeneratedResolver::Instance().GetFormatter<int32_t>(), nullptr);
  EXPECT_EQ(game.GetFormatter<int32_t>(), BuiltinResolver::Instance().GetFormatter<int32_t>());
  EXPECT_EQ(game.GetFormatter<std::vector<OwnFormatter>>(),
            BuiltinResolver::Instance().GetFormatter<std::vector<OwnFormatter>>());
  // Two nulls would also compare equal, so the pointer is tested against null separately.
  EXPECT_NE(game.GetFormatter<std::vector<OwnFormatter>>(), nullptr);
  EXPECT_EQ(game.GetFormatter<OwnFormatter>(), AttributeResolver::Instance().GetFormatter<OwnFormatter>());
  EXPECT_NE(game.GetFormatter<OwnFormatter>(), nullptr);
  EXPECT_EQ(game.GetFormatter<msgpack::object_handle>(),
            PrimitiveObjectResolver::Instance().GetFormatter<msgpack::object_handle>());
  // Unregistered has neither a table row nor the alias, so the whole chain ends in null.
  EXPECT_EQ(game.GetFormatter<Unregistered>(), nullptr);
}

// Serves int32_t by writing every value as 7, to see which resolver answered.
class SevenResolver final : public IFormatterResolver {
 public:
  class Seven final : public IMessagePackFormatter<int32_t> {
   public:
    size_t Serialize(Writer& w, const int32_t*, const IFormatterResolver&) const override {
      // The value is ignored: whatever goes in, the output is the single byte 07.
      w.WriteInt32(7);
      return 1;
    }
    bool Deserialize(Reader& rd, std::optional<int32_t>& v, const IFormatterResolver&) const override {
      v = 7;
      // The real value must still be consumed, or the next read would start on it.
      return rd.Skip();
    }
  };
  const FormatterBase* GetFormatter(const FormatterRequest& request) const override {
    // The pointer leads to a member, so it is good only as long as this resolver lives.
    return request.type == typeid(int32_t) ? &seven_ : nullptr;
  }
  using IFormatterResolver::GetFormatter;

 private:
  Seven seven_;
};

TEST(WireRegistry, FirstResolverWithAFormatterServes) {
  const SevenResolver seven;
  const CompositeResolver seven_first{&seven, &BuiltinResolver::Instance()};
  const CompositeResolver builtin_first{&BuiltinResolver::Instance(), &seven};
  std::vector<uint8_t> out;
  // 100 is 0x64 when the built-in formatter writes it, so "07" can only come from seven. Swapping
  // the order of the two resolvers swaps the result.
  ASSERT_EQ(MessagePackSerializer::Serialize(int32_t{100}, out, seven_first), WireError::NONE);
  EXPECT_EQ(WireTest::ToHex(out), "07");
  ASSERT_EQ(MessagePackSerializer::Serialize(int32_t{100}, out, builtin_first), WireError::NONE);
  EXPECT_EQ(WireTest::ToHex(out), "64");
}

TEST(WireRegistry, TypeWithoutFormatterIsAnError) {
  // Starts with one byte so that the check for an empty vector proves it was cleared on failure.
  std::vector<uint8_t> out = {1};
  EXPECT_EQ(MessagePackSerializer::Serialize(Unregistered{}, out), WireError::NO_FORMATTER);
  EXPECT_TRUE(out.empty());
  // This overload has no error code to return; an empty vector is its only sign of failure.
  EXPECT_TRUE(MessagePackSerializer::Serialize(Unregistered{}).empty());
  // 0x80 is a valid empty map, so the error comes from the lookup and not from the data.
  EXPECT_EQ(MessagePackSerializer::Deserialize<Unregistered>(std::vector<uint8_t>{0x80}).error,
            WireError::NO_FORMATTER);
  // Nested inside a record: also an error, not a silent nil.
  EXPECT_EQ(MessagePackSerializer::Serialize(std::vector<Unregistered>(1), out), WireError::NO_FORMATTER);
}

TEST(WireRegistry, DefaultResolverCanBeReplacedAndRestored) {
  const CompositeResolver builtin_only{&BuiltinResolver::Instance()};
  // The serializer receives a pointer to a local, so the default must be changed back before this
  // test returns.
  MessagePackSerializer::SetDefaultResolver(&builtin_only);
  // The built-in resolver does not know the record type, which shows that the new default is
  // really used.
  EXPECT_TRUE(MessagePackSerializer::Serialize(Api::CommonMoneyResultData{350}).empty());
  RegisterDefaultResolver();
  EXPECT_EQ(&MessagePackSerializer::DefaultResolver(), &GameResolver());
  // A map of one pair: a3 and "qty", then 350 as the uint16 cd 01 5e.
  EXPECT_EQ(WireTest::ToHex(MessagePackSerializer::Serialize(Api::CommonMoneyResultData{350})),
            "81a3717479cd015e");
  // Null selects the game resolver again and does not leave the serializer without one.
  MessagePackSerializer::SetDefaultResolver(nullptr);
  EXPECT_EQ(&MessagePackSerializer::DefaultResolver(), &GameResolver());
}

TEST(WireRegistry, FormatterPrebuildsKeysInDeclarationOrder) {
  const Network::Formatters::Api_CommonCharaResultDataFormatter f;
  static_assert(Network::Formatters::Api_CommonCharaResultDataFormatter::FieldCount() == 12);
  const char* keys[] = {"uid", "cid", "sid", "slv", "kp", "tkp", "sdw", "spd", "jmp", "fly", "lck", "isnew"};
  // Keys are looked up by position, so this list must follow the order of the record's fields.
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(f.Key(i), keys[i]);
  // Index 11 is the last field, "isnew": a5 for five bytes, followed by the letters.
  const auto k = f.EncodedKey(11);
  EXPECT_EQ(WireTest::ToHex(std::vector<uint8_t>(k.begin(), k.end())), "a569736e6577");
}

TEST(WireRegistry, PrimitiveObjectHoldsAnyValue) {
  // {"any": {"a": [1, "x"]}, "after": 3}
  const std::vector<uint8_t> bytes = {0x82, 0xa3, 'a',  'n', 'y', 0x81, 0xa1, 'a', 0x92, 0x01,
                                      0xa1, 'x',  0xa5, 'a', 'f', 't',  'e',  'r', 0x03};
  const auto r = MessagePackSerializer::Deserialize<HoldsAnything>(bytes);
  ASSERT_TRUE(r.Ok() && r.value);
  ASSERT_TRUE(r.value->any.has_value());
  EXPECT_EQ(r.value->any->get().type, msgpack::type::MAP);
  EXPECT_EQ(r.value->after, 3);
  std::vector<uint8_t> again;
  ASSERT_EQ(MessagePackSerializer::Serialize(*r.value, again), WireError::NONE);
  // The input already uses the shortest forms, so writing the held object again can be expected to
  // give identical bytes.
  EXPECT_EQ(again, bytes);
}

}  // namespace
