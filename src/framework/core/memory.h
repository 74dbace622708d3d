#pragma once

namespace Qv {

// Releases resources nothing references any more; run on every scene activation. Memory here is owned,
// not collected, so this is one purge of the platform's caches (textures, clips, package data).
class Memory {
 public:
  static void Clear();
};

}  // namespace Qv
