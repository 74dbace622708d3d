#include "net/client/connection_icon_view.h"

#include "data/loader/loader_pkg_ae_player.h"
#include "data/loader/loader_pkg_atlas.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"

namespace Network {

void ConnectionIconView::Load() {
  Unload();
  atlas_ = Loader::PkgAtlas::Load(Id::PkgAtlas::Connection);
  ae_ = Loader::PkgAePlayer::Load(Id::PkgAe::Connection, atlas_);
  // Missing package files leave a player that never becomes ready; it is then simply not drawn.
  if (ae_ && ae_->Ready()) ae_->Play();
}

void ConnectionIconView::Unload() {
  if (ae_) ae_->Delete();
  ae_.reset();
  if (atlas_) atlas_->Delete();
  atlas_.reset();
}

void ConnectionIconView::Draw() {
  if (!ae_ || !ae_->Ready()) return;
  Qv::Graphic::SetLayer(Qv::Layer::LOADER);
  ae_->Disp();
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}

}  // namespace Network
