#pragma once
// Asset::System: the registry of downloadable items. At start-up Init compares the server's list
// stamp with the local one, downloads a new list when they differ, carries over every stored item that
// did not change, rewrites the local files and builds the item tables; afterwards the per-frame task
// steps the readers and the installer.
//
// Local store: StoragePath = <given folder> + "/data/" holding hash.bin, list.bin, inst.bin, data.bin.
// Item names from the list only ever become parts of download addresses; items live inside data.bin.
// Main thread only (the set-up's workers run on the pool and hand their results over through flags).

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/asset/asset_group.h"
#include "data/asset/asset_install_data.h"
#include "platform/host/routine.h"

namespace Qv {
class Task;
}

namespace Asset {

class InitBehaviour;
class ListData;

class System {
 public:
  static constexpr const char* HASH_FILE = "hash.bin";
  static constexpr const char* LIST_FILE = "list.bin";
  static constexpr const char* INST_FILE = "inst.bin";
  static constexpr const char* DATA_FILE = "data.bin";

  static const std::string& ServerPath() { return server_path_; }
  static void SetServerPath(std::string path) { server_path_ = std::move(path); }
  // Set: folder + "/data", created if missing, kept with a trailing "/". Get: that path.
  static const std::string& StoragePath() { return storage_path_; }
  static void SetStoragePath(const std::string& folder);

  // The set-up as a per-frame routine (the start-up sequence hosts it and waits for its end); it ends
  // once the tables are active, or at once when active or already preparing.
  static Platform::Routine Init();
  // One set-up step; Init's routine calls it once per frame (tests may call it directly).
  static void Step();
  // Teardown before a restart (and at quit). Nothing when not active.
  static void OnDestroy();

  static bool Active() { return active_; }
  static bool Preparing() { return preparing_; }
  // Unused by the game; sets Active.
  static void SetActive() { active_ = true; }

  // The group's item array (index = Id); empty for an unknown group or before the tables exist.
  static const std::vector<Item>& GetItemGroup(Group grp);
  // A copy of one item; an empty item for an unknown group, slot or name.
  static Item GetItem(Group grp, int id);
  static Item GetItem(Group grp, std::string_view name);
  // Null for an unknown group or slot (no copy).
  static const Item* FindItem(Group grp, int id);
  // The Id of a name without extension; unknown names log "<name> is not exist" and give 0.
  static int GetItemId(Group grp, std::string_view name);
  // Whether the name is in the group.
  static bool HasItem(Group grp, std::string_view name);
  static const std::shared_ptr<ListStream>& ItemStream() { return item_stream_; }

  // Per frame while active: the readers, then the installer.
  static void Update();

  // What the set-up's table worker builds on the pool and the main thread then publishes.
  struct Tables {
    std::array<std::vector<Item>, GROUP_SIZE> items;
    std::array<std::map<std::string, int, std::less<>>, GROUP_SIZE> names;
    std::array<std::string, GROUP_SIZE> server_paths;
    std::shared_ptr<ListStream> stream;
  };
  // Pure: safe on any thread. Duplicate names within a group keep the first and log.
  static Tables BuildTables(const ListData& list, const std::string& server_path);
  // Main thread: takes the tables over, hands the bitmap and server paths to the installer and
  // registers the per-frame task.
  static void Publish(Tables tables, InstallData inst);

 private:
  static void Clear();

  static inline std::array<std::vector<Item>, GROUP_SIZE> item_;
  static inline std::array<std::map<std::string, int, std::less<>>, GROUP_SIZE> name2no_;
  static inline std::shared_ptr<ListStream> item_stream_;
  static inline std::string server_path_;
  static inline std::string storage_path_;
  static inline bool active_ = false;
  static inline bool preparing_ = false;
  static inline std::shared_ptr<Qv::Task> task_;
  static inline std::shared_ptr<InitBehaviour> behaviour_;
};

}  // namespace Asset
