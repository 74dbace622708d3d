// Parsing of the asset list and the refusal of lists the store can't take.

#include "data/asset/asset_list_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/asset/asset_secret_code.h"
#include "tools/content/asset_pack_content.h"

namespace {

using Asset::GroupData;
using Asset::Item;
using Asset::ListData;
using AssetPackContent::EncodeList;

// Hands the same vector over as input and output, so the list is descrambled in place. The
// parameter is taken by value, which leaves the caller's plain bytes intact for later comparison.
ListData ParseScrambled(std::vector<uint8_t> plain) {
  std::vector<uint8_t> bytes = AssetPackContent::Scrambled(std::move(plain));
  return ListData(bytes, bytes);
}

TEST(AssetListData, SamplePackRoundTrips) {
  const auto pack = AssetPackContent::SamplePack();
  const auto plain = AssetPackContent::PlainList(pack);
  // LayOut gives the expected position, size and hash of each item, worked out from the pack and
  // not from the encoded list.
  const auto expect = AssetPackContent::LayOut(pack);
  ListData list = ParseScrambled(plain);
  ASSERT_TRUE(list.Ok()) << list.ErrorText();
  // The hash is taken over the plain bytes, not the scrambled ones that were passed in.
  EXPECT_EQ(list.Hash, Asset::SecretCode::GetHash(plain));
  ASSERT_EQ(list.GroupDatas.size(), 6u);
  EXPECT_EQ(list.GroupDatas[0].Path, "Atlas/");
  EXPECT_EQ(list.GroupDatas[2].Size, 4);  // Se_Jump sits in slot 3
  ASSERT_EQ(list.ItemList.size(), expect.size());
  for (size_t i = 0; i < expect.size(); ++i) {
    EXPECT_EQ(list.ItemList[i].Name, expect[i].Name);
    EXPECT_EQ(list.ItemList[i].Grp, expect[i].Grp);
    EXPECT_EQ(list.ItemList[i].Id, expect[i].Id);
    EXPECT_EQ(list.ItemList[i].Pos, expect[i].Pos);
    EXPECT_EQ(list.ItemList[i].Size, expect[i].Size);
    EXPECT_EQ(list.ItemList[i].Hash, expect[i].Hash);
    // Index counts through the whole list, whereas Id is the slot within the item's own group.
    EXPECT_EQ(list.ItemList[i].Index, static_cast<int>(i));
  }
  // Items are laid out in ascending order, so the end of the last one is the size of the store.
  EXPECT_EQ(list.StoreSize(), expect.back().End());
  // Nothing follows the item records in this pack, so there is no stream section.
  EXPECT_EQ(list.Stream, nullptr);
}

// The stream section has no flag of its own: bytes left after the last item record are read as
// one, and Stream is null without them.
TEST(AssetListData, TrailingBytesAreTheStreamSection) {
  auto pack = AssetPackContent::SamplePack();
  pack.streams = std::vector<Asset::ItemStream>{{"Movie_01.mp4", 1234, false}, {"Movie_02.mp4", 99, false}};
  ListData list = ParseScrambled(AssetPackContent::PlainList(pack));
  ASSERT_TRUE(list.Ok()) << list.ErrorText();
  ASSERT_NE(list.Stream, nullptr);
  ASSERT_EQ(list.Stream->Items.size(), 2u);
  EXPECT_EQ(list.Stream->Items[1].Name, "Movie_02.mp4");
  EXPECT_EQ(list.Stream->Items[1].Size, 99);
  EXPECT_EQ(list.Stream->NameToNo.at("Movie_01.mp4"), 0);
}

// No bytes at all is a valid list with hash 0, whereas a single byte is refused as cut short.
TEST(AssetListData, EmptyInputIsAnEmptyList) {
  std::vector<uint8_t> none;
  ListData list(none, none);
  EXPECT_TRUE(list.Ok());
  EXPECT_EQ(list.Hash, 0);
  EXPECT_TRUE(list.ItemList.empty());
  EXPECT_TRUE(list.GroupDatas.empty());
}

TEST(AssetListData, DescramblingIntoASeparateBufferKeepsTheInput) {
  const auto plain = AssetPackContent::PlainList(AssetPackContent::SamplePack());
  const auto scrambled = AssetPackContent::Scrambled(plain);
  std::vector<uint8_t> out(scrambled.size());
  ListData list(scrambled, out);
  ASSERT_TRUE(list.Ok());
  EXPECT_EQ(out, plain);
  // Scrambling the same plain bytes again gives the same result, so this comparison shows the
  // input was left alone.
  EXPECT_EQ(scrambled, AssetPackContent::Scrambled(plain));
}

// Six groups; group 0 has `slots` slots, the others none.
std::vector<GroupData> SixGroups(int slots = 2) {
  // Six is the one group count the parser takes, and "G/" is a path it accepts, so a case built on
  // this fails only for what it changes.
  std::vector<GroupData> g(6);
  for (auto& x : g) x.Path = "G/";
  g[0].Size = slots;
  return g;
}

// The hash is the same for each item because the parser has no item bytes to check it against;
// lists built with it are accepted at the end of the refusal test.
Item MakeItem(std::string name, int16_t grp, int32_t id, uint32_t pos, int32_t size) {
  Item it;
  it.Name = std::move(name);
  it.Grp = grp;
  it.Id = id;
  it.Pos = pos;
  it.Size = size;
  it.Hash = 7;
  return it;
}

// Each list is meant to break a single rule, and the matched text shows that this rule refused it
// and not an earlier one.
TEST(AssetListData, RefusesListsTheStoreCannotTake) {
  struct Case {
    const char* what;
    const char* error;  // part of the refusal's text: each case is refused for its own reason
    std::function<std::vector<uint8_t>()> make;
  };
  const std::vector<Case> cases = {
      {"five groups", "group count", [] { return EncodeList(std::vector<GroupData>(5), {}, std::nullopt); }},
      {"seven groups", "group count", [] { return EncodeList(std::vector<GroupData>(7), {}, std::nullopt); }},
      {"negative group size", "group size",
       [] {
         // Six groups without slots or items parse on their own, so the negative size is the only
         // thing wrong here.
         auto g = SixGroups(0);
         g[1].Size = -1;
         return EncodeList(g, {}, std::nullopt);
       }},
      {"huge group size", "group size",
       [] {
         auto g = SixGroups(0);
         // One past the limit, the smallest size that is too large.
         g[1].Size = ListData::MAX_GROUP_SLOTS + 1;
         return EncodeList(g, {}, std::nullopt);
       }},
      {"absolute group path", "unsafe group path",
       [] {
         auto g = SixGroups(0);
         g[0].Path = "/etc/";
         return EncodeList(g, {}, std::nullopt);
       }},
      {"climbing group path", "unsafe group path",
       [] {
         // The first ".." cancels "Atlas" and the second climbs above the base folder.
         auto g = SixGroups(0);
         g[0].Path = "Atlas/../../";
         return EncodeList(g, {}, std::nullopt);
       }},
      {"item count beyond the data", "item count",
       [] {
         auto bytes = EncodeList(SixGroups(0), {}, std::nullopt);
         bytes[bytes.size() - 4] = 0xFF;  // item count 0 -> 255 with no records behind it
         return bytes;
       }},
      {"negative item count", "item count",
       [] {
         auto bytes = EncodeList(SixGroups(0), {}, std::nullopt);
         // Without items or streams the last four bytes are the item count; all 0xFF makes them -1
         // as a signed 32-bit number.
         for (size_t i = bytes.size() - 4; i < bytes.size(); ++i) bytes[i] = 0xFF;
         return bytes;
       }},
      {"group out of range", "item group",
       [] { return EncodeList(SixGroups(1), {MakeItem("a.bin", 6, 0, 0, 4)}, std::nullopt); }},
      {"negative group", "item group",
       [] { return EncodeList(SixGroups(1), {MakeItem("a.bin", -1, 0, 0, 4)}, std::nullopt); }},
      {"slot past its group", "out of its group",
       [] { return EncodeList(SixGroups(2), {MakeItem("a.bin", 0, 2, 0, 4)}, std::nullopt); }},
      {"negative slot", "out of its group",
       [] { return EncodeList(SixGroups(1), {MakeItem("a.bin", 0, -1, 0, 4)}, std::nullopt); }},
      {"slot filled twice", "filled twice",
       [] {
         // The byte ranges 0 to 4 and 4 to 8 don't clash, so only the shared slot 1 can cause the
         // refusal.
         return EncodeList(SixGroups(2), {MakeItem("a.bin", 0, 1, 0, 4), MakeItem("b.bin", 0, 1, 4, 4)},
                           std::nullopt);
       }},
      {"overlapping items", "overlap",
       [] {
         // The first item covers bytes 0 to 8 and the second starts at 4, inside it.
         return EncodeList(SixGroups(2), {MakeItem("a.bin", 0, 0, 0, 8), MakeItem("b.bin", 0, 1, 4, 4)},
                           std::nullopt);
       }},
      {"items out of order", "overlap",
       [] {
         // These ranges share no byte, yet the list is refused: an item may not start before the
         // end of the one listed ahead of it, which is 108 here.
         return EncodeList(SixGroups(2), {MakeItem("a.bin", 0, 0, 100, 8), MakeItem("b.bin", 0, 1, 0, 4)},
                           std::nullopt);
       }},
      {"negative size", "negative item size",
       [] { return EncodeList(SixGroups(1), {MakeItem("a.bin", 0, 0, 0, -5)}, std::nullopt); }},
      {"store too large", "store too large",
       [] {
         // The end is 0xFFFFFFF0 + 0x7FFFFFFF = 0x17FFFFFEF, which needs more than 32 bits. Summed
         // in 32 bits it would wrap to 0x7FFFFFEF and look like a smaller store.
         return EncodeList(SixGroups(1), {MakeItem("a.bin", 0, 0, 0xFFFFFFF0u, 0x7FFFFFFF)}, std::nullopt);
       }},
      {"name with a slash", "unsafe item name",
       [] { return EncodeList(SixGroups(1), {MakeItem("x/a.bin", 0, 0, 0, 4)}, std::nullopt); }},
      {"name dot dot", "unsafe item name",
       [] { return EncodeList(SixGroups(1), {MakeItem("..", 0, 0, 0, 4)}, std::nullopt); }},
      {"empty name", "unsafe item name",
       [] { return EncodeList(SixGroups(1), {MakeItem("", 0, 0, 0, 4)}, std::nullopt); }},
      {"name with a space", "unsafe item name",
       [] { return EncodeList(SixGroups(1), {MakeItem("a b.bin", 0, 0, 0, 4)}, std::nullopt); }},
      {"name with a backslash", "unsafe item name",
       [] { return EncodeList(SixGroups(1), {MakeItem("..\\a.bin", 0, 0, 0, 4)}, std::nullopt); }},
      {"huge stream count", "stream count",
       [] {
         auto bytes = EncodeList(SixGroups(1), {MakeItem("a.bin", 0, 0, 0, 4)}, std::nullopt);
         // The four bytes after the last item are taken as the stream count, here 0x7F7F7F7F, with
         // no records behind it.
         for (int i = 0; i < 4; ++i) bytes.push_back(0x7F);
         return bytes;
       }},
      // A few bytes must not make the client build tables of a million slots.
      {"more slots than the items fill", "declares",
       [] {
         // Items fill slots 0 and 1, so slot 2 is declared for nothing. Gaps before the last item
         // are fine: the accepted lists below include a group of two slots with only slot 1
         // filled.
         return EncodeList(SixGroups(3), {MakeItem("a.bin", 0, 0, 0, 4), MakeItem("b.bin", 0, 1, 4, 4)},
                           std::nullopt);
       }},
      {"slots in a group without items", "declares",
       [] {
         auto g = SixGroups(1);
         // The limit itself passes the size check, so the refusal comes from group 3 having no
         // item to justify its slots.
         g[3].Size = ListData::MAX_GROUP_SLOTS;
         return EncodeList(g, {MakeItem("a.bin", 0, 0, 0, 4)}, std::nullopt);
       }},
  };
  for (const auto& c : cases) {
    ListData list = ParseScrambled(c.make());
    EXPECT_FALSE(list.Ok()) << c.what;
    EXPECT_NE(list.ErrorText().find(c.error), std::string::npos) << c.what << ": " << list.ErrorText();
    // A refused list keeps no groups or items, even when the bad record comes after good ones, so
    // nothing half parsed can be used.
    EXPECT_TRUE(list.ItemList.empty()) << c.what;
    EXPECT_TRUE(list.GroupDatas.empty()) << c.what;
  }
  // The same shapes with their sizes as the items need them parse.
  for (const auto& make : std::vector<std::function<std::vector<uint8_t>()>>{
           [] { return EncodeList(SixGroups(0), {}, std::nullopt); },
           [] {
             return EncodeList(SixGroups(2), {MakeItem("a.bin", 0, 0, 0, 4), MakeItem("b.bin", 0, 1, 4, 4)},
                               std::nullopt);
           },
           [] { return EncodeList(SixGroups(2), {MakeItem("b.bin", 0, 1, 0, 4)}, std::nullopt); }}) {
    const ListData list = ParseScrambled(make());
    EXPECT_TRUE(list.Ok()) << list.ErrorText();
  }
}

TEST(AssetListData, EveryTruncationIsRefused) {
  const auto plain = AssetPackContent::PlainList(AssetPackContent::SamplePack());
  // Cutting inside the item records must never parse; past the items it is the stream section.
  const auto items_end = plain.size();
  // Starts at 1 because zero bytes are accepted as an empty list. The sample pack has no streams,
  // so its plain list ends with the last item record and each shorter cut loses part of what is
  // required.
  for (size_t cut = 1; cut < items_end; ++cut) {
    std::vector<uint8_t> part(plain.begin(), plain.begin() + static_cast<long>(cut));
    // FromPlain takes bytes that are not scrambled, so the cut falls exactly where the loop puts
    // it.
    ListData list = ListData::FromPlain(part);
    EXPECT_FALSE(list.Ok()) << "cut at " << cut;
  }
}

// The flag decides whether slashes survive: true suits a group path, whose slashes separate
// folders, while false turns each into %2F. Letters, digits, underscores and dots stay as they
// are.
TEST(AssetListData, UrlPartsAreEncoded) {
  EXPECT_EQ(ListData::EncodeUrlPart("Title_01.atlas", false), "Title_01.atlas");
  EXPECT_EQ(ListData::EncodeUrlPart("a?b#c%d", false), "a%3Fb%23c%25d");
  EXPECT_EQ(ListData::EncodeUrlPart("Atlas/Sub/", true), "Atlas/Sub/");
  EXPECT_EQ(ListData::EncodeUrlPart("Atlas/Sub/", false), "Atlas%2FSub%2F");
}

}  // namespace
