/*
 * Plays a short animation where finger 0 goes down, taking players in turn from a preloaded ring.
 * Create loads the atlas and the players that share it and registers the drawing task; the
 * component's per-frame update starts the next player, and the task draws them on the LOADER
 * layer. OnDestroy releases it all, so Create can run again.
 */
#include "data/ui/touch_effect.h"

#include "data/loader/loader_pkg_ae_player.h"
#include "data/loader/loader_pkg_atlas.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "framework/core/task.h"
#include "framework/input/touch.h"

Qv::Task& TouchEffect::DispTask() {
  static Qv::Task task;
  return task;
}

void TouchEffect::Create() {
  OnDestroy();  // a second Create would otherwise leave two components starting ripples
  object_ = Platform::SceneObject::Create(OBJECT_NAME);
  object_->KeepAcrossScenes();
  object_->Attach<Behaviour>();
  index_ = 0;
  atlas_ = Loader::PkgAtlas::Load(Id::PkgAtlas::TouchEffect);
  for (auto& ae : ae_) ae = Loader::PkgAePlayer::Load(Id::PkgAe::TouchEffect, atlas_);
  DispTask().Set([] { Disp(); }, Qv::USER_TAP_EFFECT);
}

void TouchEffect::OnDestroy() {
  DispTask().Clear();
  for (auto& ae : ae_) {
    if (ae) {
      ae->Stop();
      ae->Delete();
    }
    ae.reset();
  }
  if (atlas_) atlas_->Delete();
  atlas_.reset();
  // An object that is already gone is only forgotten, not destroyed a second time.
  if (object_ != nullptr && Platform::SceneObject::Alive(object_)) Platform::SceneObject::Destroy(object_);
  object_ = nullptr;
}

void TouchEffect::Behaviour::Update() {
  TouchEffect::Update();
}

void TouchEffect::Update() {
  // The gate is forced open for this check and put back at the end, or later readers would see
  // input enabled.
  const bool gate = Qv::Touch::Enable;
  Qv::Touch::Enable = true;
  if (Qv::Touch::Edge(0)) {
    const auto& ae = ae_[static_cast<size_t>(index_)];
    if (ae && ae->Ready()) {
      ae->X = Qv::Touch::X(0);
      ae->Y = Qv::Touch::Y(0);
      ae->Loop = false;
      ae->UnscaleTime = true;
      ae->Play();
    }
    // The slot moves on even when its player was not ready: 0, 1, 2, 3, then 0 again.
    index_ = (index_ + 1) % SIZE;
  }
  Qv::Touch::Enable = gate;
}

void TouchEffect::Disp() {
  for (const auto& ae : ae_) {
    Qv::Graphic::SetLayer(Qv::Layer::LOADER);
    if (ae) ae->Disp();
    Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  }
}
