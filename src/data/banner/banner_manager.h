#pragma once
// BannerManager: the index of banner copies kept under the asset store's folder "Banner". Per file
// name it remembers the last commit id the server named and whether the local copy holds that image.
// The index travels with the local settings record (SaveValue::BannerLog): Load when the record is
// read, Save for the list to store before each save of the record. Main thread only.
//
// Names and commit ids come from the server. Only plain file names (no folders, no "..") and plain
// tokens ever reach a path or an address: see PlainFileName and PlainToken.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class BannerManager {
 public:
  struct BannerData {
    std::string Name;       // file name
    std::string CommitId;   // the server's version of the image
    bool IsLatest = false;  // the local copy holds the image of CommitId
    bool operator==(const BannerData&) const = default;
  };

  static constexpr size_t MAX_NAME = 128;

  // Records the commit the server names now: an unknown name is added as not latest; a known one stays
  // latest only if it was, the commit is unchanged and the local copy still exists.
  static void Update(const std::string& name, const std::string& commit);
  static bool IsLatest(const std::string& name);
  static void SetLatest(const std::string& name);
  // Marks the copy as not holding its commit's image (a copy that could not be read).
  static void SetStale(const std::string& name);
  // Null for an unknown name.
  static const BannerData* GetData(const std::string& name);
  // The local copy of the file exists.
  static bool IsExist(const std::string& file);

  // Replaces the index with the list (a later record of a name replaces an earlier one). Records
  // whose name is not a plain file name are dropped.
  static void Load(const std::vector<BannerData>& list);
  // Every record, for the settings record.
  static std::vector<BannerData> Save();
  static void Clear() { dic_.clear(); }

  // Where copies live: Asset::System::StoragePath() + "Banner/" (both empty while no store is set).
  static std::string Folder();
  static std::string LocalPath(const std::string& file);

  // The last path part of a server-given name, or empty when nothing safe is left (empty, ".", "..",
  // control characters, backslashes, longer than MAX_NAME).
  static std::string PlainFileName(std::string_view name);
  // Letters, digits, '-', '_' and '.', not starting with '.', at most MAX_NAME long.
  static bool PlainToken(std::string_view token);

 private:
  static inline std::map<std::string, BannerData, std::less<>> dic_;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BannerManager::BannerData, Name, CommitId, IsLatest)
