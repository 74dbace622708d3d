#pragma once
// Reads an Ae file into an AeModel. Files come from asset packs and the package, so every count, index
// and length is bounded; a bad file gives an error text and no model, never a read outside the bytes.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/ae/ae_model.h"

namespace Qv {

class BinaryReader;

// Sprite names are resolved against an ordered list of atlases; the first atlas holding a name wins.
class AeSpriteLookup {
 public:
  virtual ~AeSpriteLookup() = default;
  virtual int AtlasCount() const = 0;
  // Index of the sprite of that name in atlas `atlas`, or -1.
  virtual int Find(int atlas, const std::string& name) const = 0;
  // Number of sprites of atlas `atlas` (bounds the animation and digit runs).
  virtual int Length(int atlas) const = 0;
};

// A lookup with no atlases: files that name no sprite read normally.
class AeNoSprites final : public AeSpriteLookup {
 public:
  int AtlasCount() const override { return 0; }
  int Find(int, const std::string&) const override { return -1; }
  int Length(int) const override { return 0; }
};

// Lookup over the game's atlases (they must be Ready).
class AeAtlasLookup final : public AeSpriteLookup {
 public:
  explicit AeAtlasLookup(const std::vector<std::shared_ptr<Atlas>>& atlases) : atlases_(atlases) {}
  int AtlasCount() const override;
  int Find(int atlas, const std::string& name) const override;
  int Length(int atlas) const override;

 private:
  const std::vector<std::shared_ptr<Atlas>>& atlases_;
};

struct AeReadResult {
  std::shared_ptr<AeModel> model;  // null on failure
  std::string error;               // why the file was refused
  bool Ok() const { return model != nullptr; }
};

class AeReader {
 public:
  static constexpr const char* VERSION = "Qv1.21 ";

  // Reads from the reader's position. The model's `atlases` is left empty; callers that resolve against
  // real atlases store them there.
  static AeReadResult Read(BinaryReader& reader, const AeSpriteLookup& sprites);
  static AeReadResult Read(std::span<const uint8_t> bytes, const AeSpriteLookup& sprites);
  // Reads against the atlases and keeps them in the model.
  static AeReadResult Read(std::span<const uint8_t> bytes,
                           const std::vector<std::shared_ptr<Atlas>>& atlases);
};

}  // namespace Qv
