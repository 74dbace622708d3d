// Owned characters and the keyed store under them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/user/chara_data.h"
#include "net/wire/serializer.h"

namespace {

using Chara = Network::Api::CommonCharaResultData;

// The level fields each get a different number, so a copy that mixes two of them up fails. kp is
// left to the caller to tell a newer record from an older one with the same uid.
Chara Make(int32_t uid, int32_t cid, int32_t kp = 0) {
  Chara c;
  c.uid = uid;
  c.cid = cid;
  c.sid = 3;
  c.slv = 4;
  c.kp = kp;
  c.tkp = 50;
  c.sdw = 5;
  c.spd = 6;
  c.jmp = 7;
  c.fly = 8;
  c.lck = true;
  c.isnew = true;
  return c;
}

std::vector<int32_t> Uids(const CharaDataList& list) {
  std::vector<int32_t> out;
  for (const CharaData& c : list.Values()) out.push_back(c.UID);
  return out;
}

TEST(CharaDataTest, CopiesEveryKey) {
  const CharaData c(Make(11, 22, 33));
  EXPECT_EQ(c.UID, 11);
  EXPECT_EQ(c.CharaId, 22);
  EXPECT_EQ(c.SkillId, 3);
  EXPECT_EQ(c.LvSkill, 4);
  EXPECT_EQ(c.KP, 33);
  EXPECT_EQ(c.TotalKP, 50);
  EXPECT_EQ(c.LvBranch, 5);
  EXPECT_EQ(c.LvMaxSpeed, 6);
  EXPECT_EQ(c.LvJump, 7);
  EXPECT_EQ(c.LvFlight, 8);
  EXPECT_TRUE(c.Lock);
  EXPECT_TRUE(c.IsNew);
}

// The map holds two of the record's keys. The missing lock and isnew must read as false, unlike in
// a character built from just two ids, which starts as new.
TEST(CharaDataTest, RecordWithoutLockAndNewIsUnlockedAndSeen) {
  // {"uid": 5, "cid": 9}
  const std::vector<uint8_t> bytes{0x82, 0xA3, 'u', 'i', 'd', 0x05, 0xA3, 'c', 'i', 'd', 0x09};
  auto decoded = Network::Wire::MessagePackSerializer::Deserialize<Chara>(bytes);
  ASSERT_TRUE(decoded.Ok() && decoded.value);
  CharaDataList list;
  list.SetData(std::vector<Chara>{*decoded.value});
  ASSERT_NE(list.Item(5), nullptr);
  EXPECT_FALSE(list.Item(5)->Lock);
  EXPECT_FALSE(list.Item(5)->IsNew);
  EXPECT_EQ(list.Item(5)->CharaId, 9);
}

// The sums check several fields at once: four levels of 1 give 4, and both KP values at 0 give 0.
TEST(CharaDataTest, SmallConstructorMakesALevelOneCharacter) {
  const CharaData c(4, 8);
  EXPECT_EQ(c.UID, 4);
  EXPECT_EQ(c.CharaId, 8);
  EXPECT_EQ(c.SkillId, 1);
  EXPECT_EQ(c.LvSkill, 1);
  EXPECT_EQ(c.KP + c.TotalKP, 0);
  EXPECT_EQ(c.LvBranch + c.LvMaxSpeed + c.LvJump + c.LvFlight, 4);
  EXPECT_FALSE(c.Lock);
  EXPECT_TRUE(c.IsNew);
}

// Values() keeps the order of arrival, 30, 10, 20, and does not sort by uid. Setting an empty list
// afterwards removes nothing, so the count stays 3.
TEST(CharaDataListTest, LoginListIsKeyedByUidInOrder) {
  CharaDataList list;
  list.SetData(std::vector<Chara>{Make(30, 1), Make(10, 2), Make(20, 3)});
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(Uids(list), (std::vector<int32_t>{30, 10, 20}));
  for (int32_t uid : {10, 20, 30}) {
    ASSERT_NE(list.Item(uid), nullptr) << uid;
    EXPECT_EQ(list.Item(uid)->UID, uid);
  }
  EXPECT_EQ(list.Item(99), nullptr);
  list.SetData(std::vector<Chara>{});
  EXPECT_EQ(list.Count(), 3);
}

// Within one list the later record wins: KP ends at 9, not 5, and the count stays 1.
TEST(CharaDataListTest, AUidSentAgainReplacesTheOldRecord) {
  CharaDataList list;
  list.SetData(std::vector<Chara>{Make(1, 1, 5), Make(1, 1, 9)});
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(1)->KP, 9);
}

// The steps run in field order: start is added one by one, ow overwrites or appends, then the
// remove uids are taken out. expected lists the uids left, in order.
struct EditCase {
  const char* name;
  std::vector<int32_t> start;
  Chara ow;
  std::vector<int32_t> remove;
  std::vector<int32_t> expected;
};

class CharaDataListEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(CharaDataListEditTest, OverwriteAndRemove) {
  const EditCase& c = GetParam();
  CharaDataList list;
  for (int32_t uid : c.start) list.SetData(Make(uid, 100 + uid));
  list.SetDataOw(c.ow);
  list.RemoveData(c.remove);
  EXPECT_EQ(Uids(list), c.expected);
  // Item is null when the remove list also took the overwritten uid, as in "removeAll"; the KP
  // check is then skipped.
  if (const CharaData* ow = list.Item(c.ow.uid)) {
    EXPECT_EQ(ow->KP, c.ow.kp);
  }
  // Lookup and order must agree on the same object, not just an equal one. In "removeMaterials"
  // uid 3 moves from third place to second, and its lookup has to follow.
  for (const CharaData& d : list.Values()) EXPECT_EQ(list.Item(d.UID), &d);
}

// "removeAll" names uid 1 twice and "removeUnknown" names uids that were never added: removing an
// absent uid must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharaDataListEditTest,
    ::testing::Values(EditCase{"replaceInPlace", {1, 2, 3}, Make(2, 102, 77), {}, {1, 2, 3}},
                      EditCase{"addNew", {1, 2}, Make(9, 5, 1), {}, {1, 2, 9}},
                      EditCase{"removeMaterials", {1, 2, 3, 4}, Make(1, 101, 8), {2, 4}, {1, 3}},
                      EditCase{"removeUnknown", {1, 2}, Make(1, 101, 3), {42, -1}, {1, 2}},
                      EditCase{"removeAll", {1}, Make(1, 101, 3), {1, 1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Add leaves a present key alone, so 10 survives the attempt with 11, while AddOw replaces it with
// 12. The last Delete runs on an already empty store, which must be allowed.
TEST(HoldDataBaseTest, AddRefusesAPresentKeyAndDeleteEmpties) {
  HoldDataBase<int> store;
  EXPECT_TRUE(store.Add(1, 10));
  EXPECT_FALSE(store.Add(1, 11));
  EXPECT_EQ(*store.Item(1), 10);
  store.AddOw(1, 12);
  EXPECT_EQ(*store.Item(1), 12);
  EXPECT_TRUE(store.ContainsKey(1));
  EXPECT_EQ(store.Keys(), std::vector<int32_t>{1});
  store.Delete();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.Item(1), nullptr);
  store.Delete();
}

}  // namespace
