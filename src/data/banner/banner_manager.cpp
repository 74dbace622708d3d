/*
 * Tracks by file name which banner copies are current, in one static map. Update enters a name, or
 * drops its flag when the commit changes. SetLatest and SetStale ignore names the map lacks, so
 * Update or Load has to come first.
 */
#include "data/banner/banner_manager.h"

#include "data/asset/asset_system.h"
#include "platform/io/files.h"

void BannerManager::Update(const std::string& name, const std::string& commit) {
  auto it = dic_.find(name);
  if (it == dic_.end()) {
    dic_.emplace(name, BannerData{name, commit, false});
    return;
  }
  BannerData& d = it->second;
  // Compares with the old commit, so this must run before the next line overwrites it; swapped, a
  // changed commit would look unchanged.
  d.IsLatest = d.IsLatest && d.CommitId == commit && IsExist(name);
  d.CommitId = commit;
}

bool BannerManager::IsLatest(const std::string& name) {
  auto it = dic_.find(name);
  return it != dic_.end() && it->second.IsLatest;
}

void BannerManager::SetLatest(const std::string& name) {
  if (auto it = dic_.find(name); it != dic_.end()) it->second.IsLatest = true;
}

void BannerManager::SetStale(const std::string& name) {
  if (auto it = dic_.find(name); it != dic_.end()) it->second.IsLatest = false;
}

// The pointer leads into the map: Load and Clear invalidate it, while adding other names does not.
const BannerManager::BannerData* BannerManager::GetData(const std::string& name) {
  auto it = dic_.find(name);
  return it == dic_.end() ? nullptr : &it->second;
}

bool BannerManager::IsExist(const std::string& file) {
  const std::string plain = PlainFileName(file);
  return !plain.empty() && !Folder().empty() && Platform::Files::IsFile(LocalPath(plain));
}

void BannerManager::Load(const std::vector<BannerData>& list) {
  dic_.clear();
  for (const BannerData& d : list) {
    // The record is local, but its names still become paths.
    if (PlainFileName(d.Name) != d.Name) continue;
    dic_.insert_or_assign(d.Name, d);
  }
}

std::vector<BannerManager::BannerData> BannerManager::Save() {
  std::vector<BannerData> out;
  out.reserve(dic_.size());
  for (const auto& [name, d] : dic_) out.push_back(d);
  return out;
}

std::string BannerManager::Folder() {
  std::string root = Asset::System::StoragePath();
  if (!root.empty() && root.back() != '/') root += '/';
  return root + "Banner/";
}

std::string BannerManager::LocalPath(const std::string& file) {
  return Folder() + file;
}

// Cuts before it checks: "a/b/x.png" gives "x.png", and "a/" leaves nothing and gives an empty
// string.
std::string BannerManager::PlainFileName(std::string_view name) {
  const size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  if (name.empty() || name.size() > MAX_NAME || name == "." || name == "..") return {};
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the 0x20 test; the cast
    // lets UTF-8 names through.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\' || c == ':') return {};
  }
  return std::string(name);
}

bool BannerManager::PlainToken(std::string_view token) {
  if (token.empty() || token.size() > MAX_NAME || token.front() == '.') return false;
  for (const char c : token) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}
