#pragma once
// The host the drawing benchmarks share: hidden, at its default size, without vsync or frame pacing,
// with the framework's graphics on it.

#include "framework/draw/graphic.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"

namespace Bench {

// True when the renderer is up. Call once per process (the callers keep the answer).
inline bool StartGraphics() {
  Platform::HostConfig c;
  c.hidden = true;
  c.vsync = false;
  if (!Platform::Host::Init(c)) return false;
  Platform::Host::SetPacing(false);
  Qv::Graphic::Init();
  return Platform::Gfx::Ready();
}

}  // namespace Bench
