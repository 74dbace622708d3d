#include "app/start/game_manager.h"

#include "framework/draw/graphic.h"
#include "platform/gfx/gfx.h"
#include "platform/device/system_bars.h"

void GameManager::Init() {
  Platform::SystemBars::SetFullScreen();
  // Multi-touch needs no switch here: the platform input always tracks every finger.
  Qv::Graphic::CreateLayer(Qv::Layer::LOADER, LOADER_DEPTH, Platform::CLEAR_NOTHING, true);
  initialized_ = true;
}

void GameManager::OnDestroy() {
  if (!initialized_) return;
  initialized_ = false;
  Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
}
