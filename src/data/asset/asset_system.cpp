/*
 * Holds the tables that map a group plus an id or name to an item, and runs their life from set-up
 * to teardown. Init steps the set-up behaviour once per frame. BuildTables turns a parsed list
 * into separate tables, and Publish moves them into the static ones and registers the task that
 * calls Update. A name lookup goes through name2no_ to an id, which then indexes item_. OnDestroy
 * takes it all down again.
 */
#include "data/asset/asset_system.h"

#include <algorithm>
#include <array>

#include "data/asset/asset_init_behaviour.h"
#include "data/asset/asset_installer.h"
#include "data/asset/asset_list_data.h"
#include "data/asset/asset_reader.h"
#include "data/asset/asset_storage.h"
#include "framework/debug/qv_debug.h"
#include "framework/core/task.h"

namespace Asset {

namespace {
const std::vector<Item> kNoItems;
// Bumped by every teardown so a set-up routine of an earlier start ends instead of stepping a new one.
int g_generation = 0;

// Cuts at the last dot only: "a.b.png" becomes "a.b".
std::string_view WithoutExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}
}  // namespace

void System::SetStoragePath(const std::string& folder) {
  // Trailing slashes go first, so "/x/y//" gives "/x/y/data/".
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  path += "/data";
  Storage::CreateDirectory(path);
  storage_path_ = path + "/";
}

Platform::Routine System::Init() {
  if (active_ || preparing_) co_return;
  preparing_ = true;
  Installer::Init();
  behaviour_ = std::make_shared<InitBehaviour>();
  // Remembered across the suspensions below: if a teardown and a new Init happen between two
  // frames, preparing_ is true again, and only the changed number tells this routine to end.
  const int generation = g_generation;
  while (!active_ && generation == g_generation) {
    Step();
    if (active_) break;
    co_await Platform::NextFrame{};
  }
}

void System::Step() {
  if (behaviour_) behaviour_->Step();
}

System::Tables System::BuildTables(const ListData& list, const std::string& server_path) {
  Tables t;
  // Each table holds the slots its items fill (largest id + 1), never more than the list declares.
  std::array<size_t, GROUP_SIZE> needed{};
  for (const Item& item : list.ItemList) {
    if (!ValidGroup(item.Grp) || item.Id < 0) continue;
    auto& n = needed[static_cast<size_t>(item.Grp)];
    n = std::max(n, static_cast<size_t>(item.Id) + 1);
  }
  for (size_t g = 0; g < GROUP_SIZE; ++g) {
    if (g < list.GroupDatas.size()) {
      const size_t declared = static_cast<size_t>(std::max(list.GroupDatas[g].Size, 0));
      // A group declaring 100 slots whose largest id is 6 gets 7. Ids that no item fills keep a
      // default Item.
      t.items[g].resize(std::min(declared, needed[g]));
      t.server_paths[g] = server_path + ListData::EncodeUrlPart(list.GroupDatas[g].Path, true);
    } else {
      t.server_paths[g] = server_path;
    }
  }
  for (const Item& item : list.ItemList) {
    // The parse has already bounded group and slot; checked again because tables index by them.
    if (!ValidGroup(item.Grp)) continue;
    auto& slots = t.items[static_cast<size_t>(item.Grp)];
    if (item.Id < 0 || static_cast<size_t>(item.Id) >= slots.size()) continue;
    slots[static_cast<size_t>(item.Id)] = item;
    // emplace keeps the existing entry, so the name leads to the first item, while the later one
    // stays reachable by its own id.
    const auto [it, added] =
        t.names[static_cast<size_t>(item.Grp)].emplace(WithoutExtension(item.Name), item.Id);
    if (!added) Qv::QvDebug::LogWarning(item.Name + " is listed twice in its group; the first is used");
  }
  t.stream = list.Stream;
  return t;
}

// The tables and the installer are filled before active_ is set, since Update does nothing until
// then and Init's loop ends on it.
void System::Publish(Tables tables, InstallData inst) {
  item_ = std::move(tables.items);
  name2no_ = std::move(tables.names);
  item_stream_ = std::move(tables.stream);
  Installer::SetUp(std::move(inst), std::move(tables.server_paths));
  task_ = std::make_shared<Qv::Task>([] { System::Update(); }, Qv::QV_SCENE_MAIN);
  active_ = true;
  preparing_ = false;
}

void System::Update() {
  if (!active_) return;
  Reader::Manager::Update();
  Installer::Update();
}

void System::Clear() {
  for (auto& g : item_) g.clear();
  for (auto& m : name2no_) m.clear();
  item_stream_.reset();
}

// Handles both a set-up still in progress and a published registry. The generation is bumped even
// when neither applies, which ends an Init routine still suspended.
void System::OnDestroy() {
  ++g_generation;
  if (preparing_) {
    // A teardown during the set-up: drop it (its workers own their data) so the next Init starts anew.
    behaviour_.reset();
    preparing_ = false;
    Installer::Release();
  }
  if (!active_) return;
  Installer::Release();
  // Deletes the readers but not their objects; their owners may still hold them, and later reads
  // on them do nothing.
  Reader::Manager::Release();
  task_.reset();
  active_ = false;
  behaviour_.reset();
  Clear();
}

const std::vector<Item>& System::GetItemGroup(Group grp) {
  const int g = static_cast<int>(grp);
  return ValidGroup(g) ? item_[static_cast<size_t>(g)] : kNoItems;
}

// The pointer leads into item_ and is valid only until the tables are cleared or replaced, so copy
// the item to keep it. A slot inside the table that no item fills gives a default Item, not null.
const Item* System::FindItem(Group grp, int id) {
  const auto& items = GetItemGroup(grp);
  if (id < 0 || static_cast<size_t>(id) >= items.size()) return nullptr;
  return &items[static_cast<size_t>(id)];
}

Item System::GetItem(Group grp, int id) {
  const Item* item = FindItem(grp, id);
  return item ? *item : Item{};
}

Item System::GetItem(Group grp, std::string_view name) {
  // Asking HasItem first avoids both the log line and the 0 that GetItemId gives for an unknown
  // name, which would return the item in slot 0.
  if (!HasItem(grp, name)) return Item{};
  return GetItem(grp, GetItemId(grp, name));
}

bool System::HasItem(Group grp, std::string_view name) {
  const int g = static_cast<int>(grp);
  return ValidGroup(g) &&
         name2no_[static_cast<size_t>(g)].find(name) != name2no_[static_cast<size_t>(g)].end();
}

int System::GetItemId(Group grp, std::string_view name) {
  const int g = static_cast<int>(grp);
  if (ValidGroup(g)) {
    const auto& m = name2no_[static_cast<size_t>(g)];
    if (auto it = m.find(name); it != m.end()) return it->second;
  }
  Qv::QvDebug::Log(std::string(name) + " is not exist");
  return 0;
}

}  // namespace Asset
