#pragma once
// Asset::ListData: the parsed asset list (list.bin, descrambled).
//
// Layout (little-endian): int32 group count G, then per group int32 Size and cstr Path; int32 item
// count N, then per item cstr Name, int16 Grp, int32 Id, int32 Pos (held unsigned), int32 Size,
// int64 Hash; then, only if bytes remain, int32 stream count S and per stream cstr Name, int32 Size.
//
// The list comes from the server, so parsing checks everything the store relies on and refuses the
// whole list otherwise: one group per Asset::Group, bounded counts, slots inside their group, no slot
// filled twice, items in ascending Pos without overlap, names and group paths that are safe URL parts.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/asset/asset_group.h"

namespace Asset {

class ListData {
 public:
  // Limits on what a list may declare.
  static constexpr int32_t MAX_GROUP_SLOTS = 1 << 20;
  static constexpr int32_t MAX_STREAMS = 1 << 16;
  static constexpr size_t MAX_NAME = 255;
  static constexpr size_t MAX_PATH = 1024;
  // Largest store (last item's Pos + Size) a list may ask for.
  static constexpr uint64_t MAX_STORE_BYTES = uint64_t{4} << 30;

  ListData() = default;
  // Descrambles `scrambled` into `out` (which may be the same bytes; it must be at least as long) and
  // parses it. An empty input gives Hash 0, empty arrays and Ok() true (the registry treats an empty
  // list as usable: nothing to install).
  ListData(std::span<const uint8_t> scrambled, std::span<uint8_t> out);
  // Parses already plain bytes (the hash is not computed).
  static ListData FromPlain(std::span<const uint8_t> plain);

  bool Ok() const { return error_.empty(); }
  const std::string& ErrorText() const { return error_; }

  int64_t Hash = 0;
  std::vector<GroupData> GroupDatas;  // the list's GroupData array
  std::vector<Item> ItemList;
  std::shared_ptr<ListStream> Stream;  // null when the section is absent

  // Last item's Pos + Size: the length of data.bin.
  uint64_t StoreSize() const;

  // A name or path part the store accepts (printable ASCII, no '\\', not "." or ".."); names may not
  // contain '/'.
  static bool SafeName(std::string_view name);
  static bool SafePath(std::string_view path);
  // Percent-encodes everything but unreserved characters (and '/' when keep_slash), so a name from the
  // list stays one path part of the download address.
  static std::string EncodeUrlPart(std::string_view part, bool keep_slash);

 private:
  void Parse(std::span<const uint8_t> plain);
  void Fail(std::string text);
  std::string error_;
};

}  // namespace Asset
