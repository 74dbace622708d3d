#include "framework/core/sys.h"

#include "framework/core/define.h"
#include "framework/debug/debug_disp.h"
#include "framework/draw/fade.h"
#include "framework/draw/graphic.h"
#include "framework/draw/offscreen.h"
#include "framework/core/scene_manager.h"
#include "framework/sound/sound.h"
#include "framework/core/task.h"
#include "framework/input/touch.h"
#include "platform/host/clock.h"
#include "platform/host/host.h"

namespace Qv {
namespace {
Sys::Entry& AppEntry() {
  static Sys::Entry entry;
  return entry;
}
}  // namespace

void Sys::SetEntry(Entry entry) { AppEntry() = std::move(entry); }

void Sys::Create() {
  if (Object != nullptr && Platform::SceneObject::Alive(Object)) return;
  Platform::Host::SetTargetFrameRate(Define::FRAME_RATE);
  Platform::SceneObject* object = Platform::SceneObject::Create(OBJECT_NAME);
  object->KeepAcrossScenes();
  Object = object;
  object->Attach<Sys>();
}

int Sys::FramesOf(float delta) { return static_cast<int>((delta + 0.008333334f) * 60.0f); }

void Sys::OnAttach() {
  Instance = this;
  Graphic::Init();
  Fade::Init();
  Offscreen::Init();
  Owner()->Attach<AudioListener>();
  SceneManager::Init();
  Sound::Init();
  if (AppEntry().init) AppEntry().init();
}

void Sys::CountFrames() {
  const Platform::Clock& clock = Platform::GetClock();
  const float delta = clock.DeltaTime();
  if (clock.TimeScale() == 1.0f) {
    DeltaFrame = FramesOf(delta);
  } else {
    time_ += delta;
    DeltaFrame = 0;
    while (time_ >= 0.016666668f) {
      time_ -= 0.016666668f;
      ++DeltaFrame;
    }
  }
  UnscaledDeltaFrame = FramesOf(clock.UnscaledDeltaTime());
}

// Runs from the host after every scene object's own update (the system object is persistent, and
// persistent objects update last), so a scene started this frame is already marked running when the
// scene manager's task looks at it; the per-frame routines follow, then the cameras draw.
void Sys::Update() {
  CountFrames();
  Touch::Update();
  Graphic::Update();
  Task::Update();
  Offscreen::Update();
  DebugDisp::Submit();  // over the bars, and before the relayout that must see its glyphs
  Graphic::UpdateAfter();
  Bgm::Update();
  Se::Update();
  Voice::Update();
}

void Sys::OnDestroy() {
  if (Instance != this) return;
  Object = nullptr;
  if (AppEntry().on_destroy) AppEntry().on_destroy();
  SceneManager::OnDestroy();
  Sound::OnDestroy();
  Fade::OnDestroy();
  Graphic::OnDestroy();
  Instance = nullptr;
}

}  // namespace Qv
