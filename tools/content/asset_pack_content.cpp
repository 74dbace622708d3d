/*
 * Turns a pack held in memory into the files of an asset folder. LayOut settles each item's id,
 * position and hash, PlainList adds the group table, and EncodeList fixes the byte order of
 * list.bin. ContentStamp hashes those same plain bytes, so a stamp that isn't set by hand follows
 * the list. WritePack runs the whole chain and scrambles the list and the items, but leaves the
 * stamp in hash.bin plain.
 */
#include "tools/content/asset_pack_content.h"

#include <cstdio>

#include "data/asset/asset_list_data.h"
#include "data/asset/asset_secret_code.h"
#include "framework/util/binary_builder.h"
#include "platform/io/files.h"

namespace AssetPackContent {

std::vector<Asset::Item> LayOut(const Pack& pack) {
  std::vector<Asset::Item> out;
  // Declared outside the group loop because positions run on across groups, while ids start again
  // at 0 in each. In SamplePack the two atlases take 0 and 3000, and the first Bgm item follows at
  // 4500.
  uint64_t next_pos = 0;
  int index = 0;
  for (int g = 0; g < Asset::GROUP_SIZE; ++g) {
    int next_id = 0;
    for (const ItemFile& f : pack.groups[static_cast<size_t>(g)]) {
      Asset::Item item;
      item.Name = f.name;
      item.Grp = static_cast<int16_t>(g);
      // A stated id also moves the counter: after an item with id 3, the next one without an id
      // takes 4.
      item.Id = f.id >= 0 ? f.id : next_id;
      next_id = item.Id + 1;
      item.Pos = f.pos ? *f.pos : static_cast<uint32_t>(next_pos);
      item.Size = static_cast<int32_t>(f.bytes.size());
      // Hashed before scrambling, so the value describes the plain content and not the bytes that
      // WritePack stores.
      item.Hash = Asset::SecretCode::GetHash(f.bytes);
      item.Index = index++;
      next_pos = item.End();
      out.push_back(std::move(item));
    }
  }
  return out;
}

// The order and width of these Add calls are the format of list.bin. Each section opens with its
// 32-bit count, and nothing is checked or corrected here.
std::vector<uint8_t> EncodeList(const std::vector<Asset::GroupData>& groups,
                                const std::vector<Asset::Item>& items,
                                const std::optional<std::vector<Asset::ItemStream>>& streams) {
  Qv::BinaryBuilder b;
  b.Add(static_cast<int32_t>(groups.size()));
  for (const auto& g : groups) {
    b.Add(g.Size);
    b.AddAscii(std::string_view(g.Path));
  }
  b.Add(static_cast<int32_t>(items.size()));
  for (const auto& item : items) {
    b.AddAscii(std::string_view(item.Name));
    b.Add(item.Grp);
    b.Add(item.Id);
    b.Add(item.Pos);
    b.Add(item.Size);
    b.Add(item.Hash);
  }
  // An unset optional leaves the section out altogether, count included. An empty vector still
  // writes a count of 0, so the two give different bytes.
  if (streams) {
    b.Add(static_cast<int32_t>(streams->size()));
    for (const auto& s : *streams) {
      b.AddAscii(std::string_view(s.Name));
      b.Add(s.Size);
    }
  }
  return b.GetArray();
}

std::vector<uint8_t> PlainList(const Pack& pack) {
  const std::vector<Asset::Item> items = LayOut(pack);
  std::vector<Asset::GroupData> groups(Asset::GROUP_SIZE);
  for (int g = 0; g < Asset::GROUP_SIZE; ++g) {
    groups[static_cast<size_t>(g)].Path = pack.group_paths[static_cast<size_t>(g)];
    groups[static_cast<size_t>(g)].Size = pack.slots[static_cast<size_t>(g)];
  }
  for (const auto& item : items) {
    auto& size = groups[static_cast<size_t>(item.Grp)].Size;
    // Ids count from 0, so the highest one needs id + 1 slots: Se in SamplePack has ids 0 and 3
    // and grows from 0 to 4. A larger count given by the pack stays.
    if (size < item.Id + 1) size = item.Id + 1;
  }
  return EncodeList(groups, items, pack.streams);
}

int64_t ContentStamp(const Pack& pack) {
  const uint64_t h = static_cast<uint64_t>(Asset::SecretCode::GetHash(PlainList(pack)));
  // The unsigned shift brings in a zero at the top, so the signed result can't be negative. A hash
  // of 0 or 1 shifts to 0 and becomes 1 below, which keeps the stamp positive.
  const int64_t stamp = static_cast<int64_t>(h >> 1);
  return stamp != 0 ? stamp : 1;
}

int64_t StampOf(const Pack& pack) {
  return pack.stamp ? *pack.stamp : ContentStamp(pack);
}

std::string VersionOf(int64_t stamp) {
  // Twelve hex digits: short enough for the title screen, 48 bits against an accidental match.
  char buf[16];
  // The mask limits the value to twelve digits, 13 bytes of buf with the terminator. Small stamps
  // are padded, so 1 gives 000000000001.
  std::snprintf(buf, sizeof buf, "%012llx", static_cast<unsigned long long>(stamp) & 0xffffffffffffull);
  return buf;
}

std::vector<uint8_t> Scrambled(std::vector<uint8_t> plain) {
  // Convert works in place on the by-value copy, so the pack's own bytes stay plain.
  Asset::SecretCode::Convert(plain);
  return plain;
}

namespace {
bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}
}  // namespace

// Stops at the first failure and leaves the files written up to then in the folder.
bool WritePack(const Pack& pack, const std::string& folder, std::string* error) {
  std::string root = folder;
  if (root.empty() || root.back() != '/') root += '/';
  if (!Platform::Files::CreateDirectories(root)) return Fail(error, "cannot create " + root);

  Qv::BinaryBuilder stamp;
  stamp.Add(StampOf(pack));
  if (!Platform::Files::AtomicWrite(root + "hash.bin", stamp.Data()))
    return Fail(error, "cannot write hash.bin");
  if (!Platform::Files::AtomicWrite(root + "list.bin", Scrambled(PlainList(pack)))) {
    return Fail(error, "cannot write list.bin");
  }
  for (int g = 0; g < Asset::GROUP_SIZE; ++g) {
    const std::string& path = pack.group_paths[static_cast<size_t>(g)];
    if (!Asset::ListData::SafePath(path)) return Fail(error, "unsafe group path " + path);
    const std::string dir = root + path;
    if (!Platform::Files::CreateDirectories(dir)) return Fail(error, "cannot create " + dir);
    for (const ItemFile& f : pack.groups[static_cast<size_t>(g)]) {
      if (!Asset::ListData::SafeName(f.name)) return Fail(error, "unsafe item name " + f.name);
      std::string file = dir;
      // A group path may come without its closing slash; the item name still lands inside the
      // folder.
      if (!file.empty() && file.back() != '/') file += '/';
      file += f.name;
      if (!Platform::Files::AtomicWrite(file, Scrambled(f.bytes))) return Fail(error, "cannot write " + file);
    }
  }
  return true;
}

Pack SamplePack() {
  Pack pack;
  auto content = [](int seed, size_t size) {
    std::vector<uint8_t> v(size);
    // The generator below stays at 0 once it gets there, so the start must not be 0; the seeds 1
    // to 7 used here all give a non-zero product.
    uint32_t x = 0x9E3779B9u * static_cast<uint32_t>(seed + 1);
    for (auto& b : v) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<uint8_t>(x);
    }
    return v;
  };
  pack.groups[static_cast<size_t>(Asset::Group::Atlas)] = {{"Title.atlas", content(1, 3000)},
                                                           {"Home.atlas", content(2, 1500)}};
  pack.groups[static_cast<size_t>(Asset::Group::Bgm)] = {{"Bgm_Title.ogg", content(3, 5000)}};
  pack.groups[static_cast<size_t>(Asset::Group::Se)] = {{"Se_Tap.wav", content(4, 700)},
                                                        {"Se_Jump.wav", content(5, 900), 3}};
  pack.groups[static_cast<size_t>(Asset::Group::Ae)] = {{"Title_01.ae", content(6, 2500)}};
  pack.groups[static_cast<size_t>(Asset::Group::Bytes)] = {{"Tutorial_01.bytes", content(7, 333)}};
  return pack;
}

}  // namespace AssetPackContent
