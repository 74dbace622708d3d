#pragma once
// Development content of the loaders: the loading screen's Ae file and atlas (asset group items named
// "LoadScreen") and the package files "PkgAe/Connection", "PkgAtlas/Connection" and
// "PkgAtlas/Loading". Simple placeholder pictures; the layer, marker and sprite order is the one the
// game addresses through AeId::LoadScreen, AeId::Connection, AtlasId::LoadScreen and
// AtlasId::Connection.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/asset/asset_group.h"

namespace LoaderContent {

// Asset items.
std::vector<uint8_t> LoadScreenAtlas();
std::vector<uint8_t> LoadScreenAe();

// Package resources.
std::vector<uint8_t> LoadingAtlas();
std::vector<uint8_t> ConnectionAtlas();
std::vector<uint8_t> ConnectionAe();

// One file for the asset packs: its group, slot (the Id value), file name and plain bytes.
struct AssetFile {
  Asset::Group group;
  int32_t id;
  std::string name;
  std::vector<uint8_t> bytes;
};
std::vector<AssetFile> AssetFiles();

// Writes the package resources under `root` as <root>/PkgAe/Connection.bytes and so on; false when a
// file could not be written.
bool WritePackage(const std::string& root);

// Writes one package resource as <root>/<name>.bytes (name: "PkgAe/Connection" and so on), making its
// folder; false (and the reason in *error) when it is empty or cannot be written.
bool WritePackageFile(const std::string& root, std::string_view name, const std::vector<uint8_t>& bytes,
                      std::string* error = nullptr);

}  // namespace LoaderContent
