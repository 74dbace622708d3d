// unkai_content: writes the development content.
//   unkai_content --package DIR     the generated package resources (Ae files and atlases the game ships)
//   unkai_content --server DIR      what the development server serves: asset packs, master data, banners
//                 [--resver V] [--masterver M]   (by default the resource version follows the packs'
//                 content and the master version is "1"; resource/version names the resource version
//                 for the server to announce)
//                 [--art-png DIR]  also every atlas as a PNG in DIR, to look at the art
//                 [--name-tags 1]  the sprite's name as a small tag in a corner of every picture
// Both may be given in one run.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/io/files.h"
#include "tools/content/app_boot_content.h"
#include "tools/content/app_entry_content.h"
#include "tools/content/app_restart_content.h"
#include "tools/content/app_title_content.h"
#include "tools/content/asset_pack_content.h"
#include "tools/content/banner_content.h"
#include "tools/content/home2_content.h"
#include "tools/content/run_content.h"
#include "tools/content/home_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/master_content.h"
#include "tools/content/particle_content.h"
#include "tools/content/placeholder_art.h"
#include "tools/content/run2_content.h"
#include "tools/content/tutorial_content.h"
#include "tools/content/sound_content.h"
#include "tools/content/ui_content.h"

namespace {

bool WritePackage(const std::string& dir) {
  std::string error;
  if (!UiContent::WritePackage(dir, &error)) {
    std::fprintf(stderr, "package: %s\n", error.c_str());
    return false;
  }
  if (!AppBootContent::WritePackage(dir, &error)) {
    std::fprintf(stderr, "package: %s\n", error.c_str());
    return false;
  }
  if (!ParticleContent::WritePackage(dir, &error)) {
    std::fprintf(stderr, "package: %s\n", error.c_str());
    return false;
  }
  if (!AppRestartContent::WritePackage(dir, &error)) {
    std::fprintf(stderr, "package: %s\n", error.c_str());
    return false;
  }
  return LoaderContent::WritePackage(dir) && AppEntryContent::WritePackage(dir);
}

// <dir>/resource/<resver>/Android/ holds the asset packs, <dir>/resource/version the resource version,
// <dir>/master/<masterver>/ the master data. An empty resver is the one of the packs' stamp.
bool WriteServer(const std::string& dir, std::string resver, const std::string& masterver) {
  AssetPackContent::Pack pack;
  for (const auto& files : {LoaderContent::AssetFiles(), AppTitleContent::AssetFiles(), Home2Content::AssetFiles(),
                            Run2Content::AssetFiles(), RunContent::AssetFiles(),
                            HomeContent::AssetFiles(), SoundContent::AssetFiles()}) {
    for (const auto& f : files) pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
  }
  std::string error;
  for (const auto& f : TutorialContent::AssetFiles(&error))
    pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
  if (!error.empty()) {
    std::fprintf(stderr, "tutorial scripts: %s", error.c_str());
    return false;
  }
  if (resver.empty()) resver = AssetPackContent::VersionOf(AssetPackContent::StampOf(pack));
  if (!AssetPackContent::WritePack(pack, dir + "/resource/" + resver + "/Android", &error)) {
    std::fprintf(stderr, "asset packs: %s\n", error.c_str());
    return false;
  }
  if (!Platform::Files::AtomicWrite(dir + "/resource/version", std::string_view(resver + "\n"))) {
    std::fprintf(stderr, "asset packs: cannot write %s/resource/version\n", dir.c_str());
    return false;
  }
  const std::string master_dir = dir + "/master/" + masterver;
  const std::vector<uint8_t> master =
      MasterContent::EncodeFile(MasterContent::BuildJson({.scale = 1, .run_rows = true}), false);
  if (!Platform::Files::CreateDirectories(master_dir) ||
      !Platform::Files::AtomicWrite(master_dir + "/MasterData.bin", std::span<const uint8_t>(master))) {
    std::fprintf(stderr, "master data: cannot write %s\n", master_dir.c_str());
    return false;
  }
  if (!BannerContent::Write(dir + "/banner", &error)) {
    std::fprintf(stderr, "banners: %s\n", error.c_str());
    return false;
  }
  return Home2Content::WriteServer(dir);
}

}  // namespace

int main(int argc, char** argv) {
  std::string package, server, resver, masterver = "1";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--package") == 0) {
      package = argv[i + 1];
    } else if (std::strcmp(argv[i], "--server") == 0) {
      server = argv[i + 1];
    } else if (std::strcmp(argv[i], "--resver") == 0) {
      resver = argv[i + 1];
    } else if (std::strcmp(argv[i], "--masterver") == 0) {
      masterver = argv[i + 1];
    } else if (std::strcmp(argv[i], "--art-png") == 0) {
      if (!Platform::Files::CreateDirectories(argv[i + 1])) {
        std::fprintf(stderr, "cannot make %s\n", argv[i + 1]);
        return 1;
      }
      PlaceholderArt::SetPngDir(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--name-tags") == 0) {
      PlaceholderArt::SetNameTags(std::strcmp(argv[i + 1], "0") != 0);
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (package.empty() && server.empty()) {
    std::fprintf(stderr, "usage: unkai_content [--package DIR] [--server DIR [--resver V] [--masterver M]]\n");
    return 2;
  }
  if (!package.empty() && !WritePackage(package)) return 1;
  if (!server.empty() && !WriteServer(server, resver, masterver)) return 1;
  return 0;
}
