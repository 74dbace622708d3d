#pragma once
// The development server the boot tests start the game against: asset packs and master data laid out
// as the content builder lays them out, under the versions the version check announces (a client that
// builds its addresses from anything else finds nothing), and the game's addresses pointed at it.

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/master/master_data.h"
#include "platform/io/files.h"
#include "tools/content/app_title_content.h"
#include "tools/content/asset_pack_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/master_content.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"

namespace BootServer {

inline constexpr const char* kResourceVersion = "7";
inline constexpr const char* kMasterVersion = "3";

// Writes the packs (the loader's files, and the title's when asked) and the master data under `root`,
// once per root and process.
inline bool WriteContent(const std::string& root, bool with_title, std::string* error) {
  static std::set<std::string> written;
  if (written.count(root) != 0) return true;
  AssetPackContent::Pack pack;
  std::vector<std::vector<LoaderContent::AssetFile>> sets = {LoaderContent::AssetFiles()};
  if (with_title) sets.push_back(AppTitleContent::AssetFiles());
  for (const auto& files : sets) {
    for (const auto& f : files) pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
  }
  if (!AssetPackContent::WritePack(pack, root + "/resource/" + kResourceVersion + "/Android", error)) return false;
  const std::string master_dir = root + "/master/" + kMasterVersion;
  const std::vector<uint8_t> master = MasterContent::BuildFile(false);
  if (!Platform::Files::CreateDirectories(master_dir) ||
      !Platform::Files::AtomicWrite(master_dir + "/" + MasterData::MASTER_DATA_FILE, std::span<const uint8_t>(master))) {
    *error = "cannot write " + master_dir;
    return false;
  }
  if (!Platform::Files::CreateDirectories(root + "/banner")) {
    *error = "cannot write " + root + "/banner";
    return false;
  }
  written.insert(root);
  return true;
}

// A server over `root` on a free loopback port, with the game's addresses (the lookup service's too) and
// the PERSONAL environment of development builds pointed at it; null (and the reason) when it did not start.
inline std::unique_ptr<DevServer::Server> Start(const std::string& root, std::string* error) {
  DevServer::Options o;
  o.port = 0;
  o.content_root = root;
  o.resource_version = kResourceVersion;
  o.master_version = kMasterVersion;
  auto server = std::make_unique<DevServer::Server>(o);
  DevServer::RegisterAll(*server);
  if (!server->Start()) {
    *error = server->Error();
    return nullptr;
  }
  const std::string base = server->BaseUrl();
  // A release build has no environment switch: it asks the lookup service (this server too) first.
  setenv("UNKAI_PROJECT_MANAGER_URL", base.c_str(), 1);
  setenv("UNKAI_API_URL", base.c_str(), 1);
  setenv("UNKAI_RESOURCE_URL", (base + "resource/").c_str(), 1);
  setenv("UNKAI_MASTERDATA_URL", (base + "master/").c_str(), 1);
  setenv("UNKAI_SERVER_ENV", "PERSONAL", 1);
  return server;
}

// Stops the server and forgets the addresses Start set.
inline void Stop(std::unique_ptr<DevServer::Server>& server) {
  if (server) server->Stop();
  for (const char* v : {"UNKAI_PROJECT_MANAGER_URL", "UNKAI_API_URL", "UNKAI_RESOURCE_URL", "UNKAI_MASTERDATA_URL",
                        "UNKAI_SERVER_ENV"})
    unsetenv(v);
}

}  // namespace BootServer
