#pragma once
// Handles the Ae layers keep to what they draw: an atlas sprite by atlas and index (the atlas is kept
// alive by the handle, so a swapped-in sprite never dangles), and platform textures.

#include <memory>

#include "framework/atlas.h"
#include "framework/draw_object.h"

namespace Qv {

struct AeTexture {
  std::shared_ptr<const Atlas> atlas;
  int no = -1;

  AeTexture() = default;
  AeTexture(std::shared_ptr<const Atlas> a, int n) : atlas(std::move(a)), no(n) {}
  // True when it names a sprite of its atlas.
  explicit operator bool() const;
  // The sprite record, or null.
  const Atlas::Texture* Get() const;
  bool operator==(const AeTexture& o) const { return atlas == o.atlas && no == o.no; }
};

}  // namespace Qv
