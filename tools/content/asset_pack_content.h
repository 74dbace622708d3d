#pragma once
// Development asset packs: given item files per group, writes hash.bin, list.bin and the scrambled
// item files into a folder laid out the way the asset server serves them:
//   <folder>/hash.bin, <folder>/list.bin, <folder>/<group path><item name>
// Used by the tests and the content builder; never linked into the game.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/asset/asset_group.h"

namespace AssetPackContent {

struct ItemFile {
  ItemFile() = default;
  ItemFile(std::string n, std::vector<uint8_t> b, int i = -1, std::optional<uint32_t> p = std::nullopt)
      : name(std::move(n)), bytes(std::move(b)), id(i), pos(p) {}

  std::string name;             // file name with extension ("Title_01.bytes")
  std::vector<uint8_t> bytes;   // plain content
  int id = -1;                  // slot in the group; -1 takes the next slot after the previous item
  std::optional<uint32_t> pos;  // offset in data.bin; unset places it right after the previous item
};

struct Pack {
  std::array<std::vector<ItemFile>, Asset::GROUP_SIZE> groups;
  std::array<std::string, Asset::GROUP_SIZE> group_paths = {"Atlas/", "Bgm/", "Se/",
                                                            "Voice/", "Ae/",  "Bytes/"};
  // Slot count per group; unset (or smaller) takes largest id + 1.
  std::array<int, Asset::GROUP_SIZE> slots = {0, 0, 0, 0, 0, 0};
  // The list's stamp in hash.bin; unset, it follows the content (ContentStamp), so a store that holds an
  // older build sees that the list changed.
  std::optional<int64_t> stamp;
  // Optional stream section.
  std::optional<std::vector<Asset::ItemStream>> streams;
};

// The items' list records as they will be written (ids and positions resolved, hashes computed), in
// list order: group by group in Asset::Group order, each group's items in the given order.
std::vector<Asset::Item> LayOut(const Pack& pack);

// The plain (not yet scrambled) list.bin of a pack.
std::vector<uint8_t> PlainList(const Pack& pack);
// Encodes given groups and items as they are (for malformed-list tests and fuzz seeds).
std::vector<uint8_t> EncodeList(const std::vector<Asset::GroupData>& groups,
                                const std::vector<Asset::Item>& items,
                                const std::optional<std::vector<Asset::ItemStream>>& streams);

// A copy scrambled the way the server sends it.
std::vector<uint8_t> Scrambled(std::vector<uint8_t> plain);

// A stamp that follows the content: the hash of the plain list, which carries every item's name, place,
// size and hash. The same content gives the same stamp; a changed, added or moved item another. Positive.
int64_t ContentStamp(const Pack& pack);
// The stamp that WritePack writes: the one given, else ContentStamp.
int64_t StampOf(const Pack& pack);
// The resource version the server announces for content of this stamp (a plain version text).
std::string VersionOf(int64_t stamp);

// Writes the whole pack into `folder` (created if missing). False, with the reason in *error, when a
// name or path would leave the folder or a file could not be written.
bool WritePack(const Pack& pack, const std::string& folder, std::string* error = nullptr);

// A small pack with a few items in several groups (deterministic content), for tests and the builder.
Pack SamplePack();

}  // namespace AssetPackContent
