#pragma once
// Handles the Ae layers keep to what they draw: an atlas sprite by atlas and index (the atlas is kept
// alive by the handle, so a swapped-in sprite never dangles), and platform textures.

#include <memory>

#include "framework/draw/atlas.h"
#include "framework/draw/draw_object.h"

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

// A frame animation over `size` consecutive sprites from `no`, each shown for `frame` draws, shared by
// the 2D and 3D animated sprite layers. It counts the layer's draws (not timeline frames) and holds
// while the player is paused.
struct AeSpriteCycle {
  AeSpriteCycle(std::shared_ptr<const Atlas> a, int first, int count, int frames)
      : atlas(std::move(a)), no(first), size(count < 1 ? 1 : count), frame(frames) {
    Reset();  // a new animation starts as if reset
  }
  void Reset() {
    now = 0;
    now_frame = frame;
  }
  // Points `tex` at the current sprite, then counts this draw.
  void Step(AeTexture& tex, bool paused) {
    if (tex.atlas != atlas || tex.no != no + now) tex = AeTexture(atlas, no + now);
    if (paused) return;
    if (now_frame-- <= 1) {
      now_frame = frame;
      if (++now >= size) now = 0;
    }
  }

  std::shared_ptr<const Atlas> atlas;
  int no = 0, size = 1, frame = 1;
  int now = 0, now_frame = 1;
};

}  // namespace Qv
