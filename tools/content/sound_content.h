#pragma once
// Development sounds: one short generated clip for every music, effect and voice id the game names,
// Ogg Vorbis encoded here with libvorbis. Each clip opens on its own pitch (BaseHz) so a person hears
// which one played and a test can tell them apart from the samples; the bytes are the same on every
// build (fixed stream serial, no comments beyond the encoder's vendor string).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/asset/asset_group.h"
#include "tools/content/loader_content.h"

namespace SoundContent {

// Sample rate of the generated clips (the mixer converts to the device's).
inline constexpr int kRate = 22050;

struct Named {
  int32_t id;
  const char* name;  // the item's file name without extension
};
// The ids of a sound group (Bgm, Se or Voice) with their names; empty for other groups.
std::span<const Named> Ids(Asset::Group group);

// Pitch of the first note of an item's clip; no two items of the three groups share one.
float BaseHz(Asset::Group group, int32_t id);

// Mono samples (-1..1) at kRate as an Ogg Vorbis file; empty when the encoder refuses.
std::vector<uint8_t> EncodeOgg(std::span<const float> mono, uint32_t serial);

// The clip of one item: music a phrase of a few seconds that loops cleanly, effects under a second,
// voices a short warbling "syllable" pattern.
std::vector<uint8_t> Clip(Asset::Group group, int32_t id);

// Every clip of the three groups, for the asset packs ("<name>.ogg").
std::vector<LoaderContent::AssetFile> AssetFiles();

}  // namespace SoundContent
