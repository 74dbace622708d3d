// The reader's lookup over real atlases.
#include "framework/ae/ae_reader.h"
#include "framework/draw/atlas.h"

namespace Qv {

int AeAtlasLookup::AtlasCount() const {
  return static_cast<int>(atlases_.size());
}

// A null atlas entry finds nothing but keeps its slot, so the indices of later atlases do not
// shift.
int AeAtlasLookup::Find(int atlas, const std::string& name) const {
  const auto& a = atlases_[atlas];
  return a ? a->GetTextureNo(name) : -1;
}

int AeAtlasLookup::Length(int atlas) const {
  const auto& a = atlases_[atlas];
  return a ? a->Length() : 0;
}

AeReadResult AeReader::Read(std::span<const uint8_t> bytes,
                            const std::vector<std::shared_ptr<Atlas>>& atlases) {
  AeReadResult r = Read(bytes, AeAtlasLookup(atlases));
  // Sprite refs hold indices into this list, so the model keeps it in the same order.
  if (r.Ok()) r.model->atlases = atlases;
  return r;
}

}  // namespace Qv
