// Asset list reader (list.bin as the server sends it, scrambled). Whatever the bytes, parsing stays
// inside its buffers, and a list it accepts keeps every promise the store relies on: one group per
// asset group, slots inside their group and filled once, items in ascending offsets without overlap,
// a bounded store, names that stay one URL path part.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <vector>

#include "data/asset/asset_install_data.h"
#include "data/asset/asset_list_data.h"
#include "data/asset/asset_system.h"

namespace {

void CheckAccepted(const Asset::ListData& list) {
  if (!list.Ok()) {
    if (!list.ItemList.empty() || !list.GroupDatas.empty() || list.Stream) std::abort();
    return;
  }
  if (list.ItemList.empty() && list.GroupDatas.empty()) return;  // the empty list
  if (list.GroupDatas.size() != static_cast<size_t>(Asset::GROUP_SIZE)) std::abort();
  for (const auto& g : list.GroupDatas) {
    if (g.Size < 0 || g.Size > Asset::ListData::MAX_GROUP_SLOTS) std::abort();
    if (!Asset::ListData::SafePath(g.Path)) std::abort();
  }
  std::set<std::pair<int, int>> slots;
  uint64_t end = 0;
  for (size_t i = 0; i < list.ItemList.size(); ++i) {
    const Asset::Item& it = list.ItemList[i];
    if (it.Index != static_cast<int>(i)) std::abort();
    if (!Asset::ValidGroup(it.Grp)) std::abort();
    if (it.Id < 0 || it.Id >= list.GroupDatas[static_cast<size_t>(it.Grp)].Size) std::abort();
    if (!slots.emplace(it.Grp, it.Id).second) std::abort();
    if (it.Size < 0 || it.Pos < end) std::abort();
    if (!Asset::ListData::SafeName(it.Name)) std::abort();
    if (Asset::ListData::EncodeUrlPart(it.Name, false).find('/') != std::string::npos) std::abort();
    end = it.End();
  }
  if (end > Asset::ListData::MAX_STORE_BYTES || list.StoreSize() != end) std::abort();

  // The tables and the bitmap built from an accepted list stay in range.
  const auto tables = Asset::System::BuildTables(list, "http://127.0.0.1/");
  for (const auto& it : list.ItemList) {
    const auto& group = tables.items[static_cast<size_t>(it.Grp)];
    if (static_cast<size_t>(it.Id) >= group.size() || group[static_cast<size_t>(it.Id)].Index != it.Index) {
      std::abort();
    }
  }
  Asset::InstallData inst(static_cast<int>(list.ItemList.size()));
  for (const auto& it : list.ItemList) inst.Set(it.Index);
  if (!inst.Installed()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> in(data, size);
  std::vector<uint8_t> out(size);
  const Asset::ListData scrambled(in, out);
  CheckAccepted(scrambled);
  // The same bytes taken as an already plain list.
  CheckAccepted(Asset::ListData::FromPlain(in));
  // Descrambling in place gives the same list.
  std::vector<uint8_t> copy(data, data + size);
  const Asset::ListData in_place(copy, copy);
  if (in_place.Ok() != scrambled.Ok() || in_place.ItemList.size() != scrambled.ItemList.size() ||
      in_place.Hash != scrambled.Hash) {
    std::abort();
  }
  return 0;
}
