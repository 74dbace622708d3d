/*
 * Decodes and validates the asset list, so that later code can index by group, slot and offset
 * without checking again. The constructor unscrambles the bytes and passes them to Parse, which
 * reads groups, items and an optional stream section in that order. The first broken rule goes
 * through Fail, which empties the list and keeps the reason.
 */
#include "data/asset/asset_list_data.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "data/asset/asset_secret_code.h"
#include "framework/util/binary_reader.h"

namespace Asset {

namespace {
// Smallest encodings, so a count can be checked against the bytes left before anything is allocated.
constexpr size_t kMinGroupBytes = 4 + 1;
// An item is a string of at least one byte, then Grp, Id, Pos, Size and Hash, 23 bytes in total.
constexpr size_t kMinItemBytes = 1 + 2 + 4 + 4 + 4 + 8;
constexpr size_t kMinStreamBytes = 1 + 4;

bool SafeChar(char ch) {
  // Bytes from 0x80 up fail one of the two bounds whether char is signed or not. Space is refused
  // as well.
  return ch > 0x20 && ch < 0x7F && ch != '\\';
}
}  // namespace

bool ListData::SafeName(std::string_view name) {
  if (name.empty() || name.size() > MAX_NAME || name == "." || name == "..") return false;
  for (const char ch : name) {
    if (!SafeChar(ch) || ch == '/') return false;
  }
  return true;
}

// An empty path passes, and so does one trailing slash: "a/b/" yields the parts "a" and "b", then
// start equals the size and the loop ends.
bool ListData::SafePath(std::string_view path) {
  if (path.size() > MAX_PATH) return false;
  if (!path.empty() && path.front() == '/') return false;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // Empty parts ("a//b") are refused too: they would change what the server resolves.
    if (!SafeName(part)) return false;
    start = end + 1;
  }
  return true;
}

std::string ListData::EncodeUrlPart(std::string_view part, bool keep_slash) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(part.size());
  for (const char ch : part) {
    // Unsigned, so that a byte from 0x80 up gives valid indexes into kHex. A plus sign, 0x2B,
    // becomes "%2B".
    const auto u = static_cast<unsigned char>(ch);
    const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                            u == '-' || u == '.' || u == '_' || u == '~' || (keep_slash && u == '/');
    if (unreserved) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
  return out;
}

// The buffers may be the same one, as LocalRead does. Empty input gives an empty list without an
// error, which callers must test for themselves.
ListData::ListData(std::span<const uint8_t> scrambled, std::span<uint8_t> out) {
  if (scrambled.empty()) return;
  if (out.size() < scrambled.size()) {
    Fail("list buffer too small");
    return;
  }
  Hash = SecretCode::Revert(scrambled, out);
  Parse(out.first(scrambled.size()));
}

ListData ListData::FromPlain(std::span<const uint8_t> plain) {
  ListData list;
  if (!plain.empty()) list.Parse(plain);
  return list;
}

uint64_t ListData::StoreSize() const {
  // The last item's end is the largest, because Parse refuses offsets that overlap or go
  // backwards.
  return ItemList.empty() ? 0 : ItemList.back().End();
}

// Drops whatever was parsed so far, so a refused list does not expose half of its content.
void ListData::Fail(std::string text) {
  error_ = std::move(text);
  GroupDatas.clear();
  ItemList.clear();
  Stream.reset();
}

void ListData::Parse(std::span<const uint8_t> plain) {
  Qv::BinaryReader r(plain);

  const int32_t g = r.GetInt();
  if (r.Error() || g != GROUP_SIZE) return Fail("list: group count " + std::to_string(g));
  GroupDatas.resize(GROUP_SIZE);
  for (auto& grp : GroupDatas) {
    if (!r.Has(kMinGroupBytes)) return Fail("list: groups cut short");
    grp.Size = r.GetInt();
    grp.Path = r.GetStringAscii();
    if (r.Error()) return Fail("list: groups cut short");
    if (grp.Size < 0 || grp.Size > MAX_GROUP_SLOTS)
      return Fail("list: group size " + std::to_string(grp.Size));
    if (!SafePath(grp.Path)) return Fail("list: unsafe group path");
  }

  const int32_t n = r.GetInt();
  // Bounds the count before the resize below: with 46 bytes left at most two items fit, so a count
  // of 3 is refused.
  if (r.Error() || n < 0 || static_cast<uint64_t>(n) > r.Remaining() / kMinItemBytes) {
    return Fail("list: item count " + std::to_string(n));
  }
  ItemList.resize(static_cast<size_t>(n));
  std::set<std::pair<int, int>> slots;
  std::array<int32_t, GROUP_SIZE> slots_needed{};
  uint64_t end = 0;
  for (int32_t i = 0; i < n; ++i) {
    Item& item = ItemList[static_cast<size_t>(i)];
    item.Name = r.GetStringAscii();
    item.Grp = r.GetShort();
    item.Id = r.GetInt();
    item.Pos = r.GetUInt();
    item.Size = r.GetInt();
    item.Hash = r.GetLong();
    // The position in the list doubles as the item's bit number in the install bitmap.
    item.Index = i;
    if (r.Error()) return Fail("list: items cut short");
    if (!SafeName(item.Name)) return Fail("list: unsafe item name");
    // Must come before the slot test, which uses the group as an index.
    if (!ValidGroup(item.Grp)) return Fail("list: item group " + std::to_string(item.Grp));
    if (item.Id < 0 || item.Id >= GroupDatas[static_cast<size_t>(item.Grp)].Size) {
      return Fail("list: item slot out of its group (" + item.Name + ")");
    }
    if (!slots.emplace(item.Grp, item.Id).second) return Fail("list: slot filled twice (" + item.Name + ")");
    if (item.Size < 0) return Fail("list: negative item size (" + item.Name + ")");
    // Ascending offsets without overlap: the carry-over walk and the sizing of data.bin rely on it.
    if (item.Pos < end) return Fail("list: items overlap or are out of order (" + item.Name + ")");
    end = item.End();
    if (end > MAX_STORE_BYTES) return Fail("list: store too large");
    int32_t& need = slots_needed[static_cast<size_t>(item.Grp)];
    // Cannot overflow, as Id is below a group size already capped at MAX_GROUP_SLOTS.
    need = std::max(need, item.Id + 1);
  }
  // A group is as large as its largest slot + 1 (empty slots are listed as items of size 0). A larger
  // declared size would only make every table of the group bigger, for nothing.
  for (size_t g = 0; g < GROUP_SIZE; ++g) {
    // A group declaring 5 slots whose largest Id is 3 needs only 4 and is refused. A size that is
    // too small has already failed the slot test, so the two are equal from here on.
    if (GroupDatas[g].Size > slots_needed[g]) {
      return Fail("list: group " + std::to_string(g) + " declares " + std::to_string(GroupDatas[g].Size) +
                  " slots for " + std::to_string(slots_needed[g]));
    }
  }

  // The stream section is optional; data ending here is a valid list with Stream left unset.
  if (r.AtEnd()) return;
  const int32_t s = r.GetInt();
  if (r.Error() || s < 0 || s > MAX_STREAMS || static_cast<uint64_t>(s) > r.Remaining() / kMinStreamBytes) {
    return Fail("list: stream count " + std::to_string(s));
  }
  auto stream = std::make_shared<ListStream>();
  stream->Items.resize(static_cast<size_t>(s));
  for (int32_t i = 0; i < s; ++i) {
    ItemStream& st = stream->Items[static_cast<size_t>(i)];
    st.Name = r.GetStringAscii();
    st.Size = r.GetInt();
    if (r.Error()) return Fail("list: streams cut short");
    stream->NameToNo.emplace(st.Name, i);
  }
  // Handed over only when every entry has been read.
  Stream = std::move(stream);
}

}  // namespace Asset
