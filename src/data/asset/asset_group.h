#pragma once
// The asset list's record types: groups, items and the (unused) stream records.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Asset {

// A resource id's value (Id::Atlas, Id::Ae, ...) is the item's slot within its group.
enum class Group : int32_t {
  Atlas = 0,
  Bgm = 1,
  Se = 2,
  Voice = 3,
  Ae = 4,
  Bytes = 5,
};
inline constexpr int GROUP_SIZE = 6;

inline constexpr bool ValidGroup(int g) {
  return g >= 0 && g < GROUP_SIZE;
}

struct GroupData {
  int32_t Size = 0;  // item slots of the group (largest Id + 1)
  std::string Path;  // sub-path on the server, appended to the server path
};

struct Item {
  std::string Name;    // file name with extension
  int16_t Grp = 0;     // Asset::Group
  int32_t Id = 0;      // slot in the group
  uint32_t Pos = 0;    // offset in data.bin
  int32_t Size = 0;    // bytes; 0 for an empty slot
  int64_t Hash = 0;    // FNV-1 of the plain bytes
  int32_t Index = -1;  // running number in the list: the item's bit in the install bitmap

  Group GetGroup() const { return static_cast<Group>(Grp); }
  bool Empty() const { return Size <= 0; }
  uint64_t End() const { return uint64_t{Pos} + static_cast<uint64_t>(Size < 0 ? 0 : Size); }
};

struct ItemStream {
  std::string Name;
  int32_t Size = 0;
  bool Install = false;
};

struct ListStream {
  std::vector<ItemStream> Items;
  std::map<std::string, int, std::less<>> NameToNo;
};

}  // namespace Asset
