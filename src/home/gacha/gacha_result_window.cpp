/*
 * Shows the drawn characters as tiles and records whether the player wants to draw again. The
 * constructor pairs each result with one of the icon players it is given. Once the layout is
 * ready, START puts those players into its layers and installs a live or grey retry button, and
 * MAIN waits for a tap. End and Delete both empty the icon list, so the later clean-up in the
 * destructor finds nothing left to destroy.
 */
#include "home/gacha/gacha_result_window.h"

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/master/master_chara.h"
#include "data/master/master_data.h"
#include "data/ui/ae_scroll_layer.h"
#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "home/gacha/gacha.h"
#include "home/icon/chara_icon.h"
#include "home/popups/scroll_view_window.h"
#include "net/user/chara_data.h"

namespace Popup {

namespace {
constexpr int kMarkerGachaResultA = 2;
constexpr int kMarkerGachaResultB = 5;
}  // namespace

GachaResultWindow::GachaResultWindow(Token t, std::vector<Network::Api::CommonCharaResultData> datas,
                                     std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                                     std::vector<std::shared_ptr<Qv::AePlayer>> ae_chara_icons,
                                     std::map<Id::Atlas, std::shared_ptr<Qv::Atlas>> chara_atlas_dic)
    : BaseWindow(t), atlas_(std::move(atlas)), ae_(std::move(ae)), chara_result_datas_(std::move(datas)) {
  // More characters than the layout has slots are not shown (they are owned all the same).
  if (chara_result_datas_.size() > MAX_TILES) chara_result_datas_.resize(MAX_TILES);
  const MasterChara* table = MasterData::Chara();
  // The marker follows the number of results after the cut to MAX_TILES: exactly one takes A, any
  // other count B.
  const int marker = chara_result_datas_.size() == 1 ? kMarkerGachaResultA : kMarkerGachaResultB;
  // The shorter list sets the limit, so no two icons share a player.
  for (size_t i = 0; i < chara_result_datas_.size() && i < ae_chara_icons.size(); ++i) {
    const CharaData data(chara_result_datas_[i]);
    std::shared_ptr<Qv::Atlas> chara_atlas;
    // Without the table, or without a loaded atlas for the character, the icon is built with a
    // null atlas.
    if (table != nullptr) {
      const auto it = chara_atlas_dic.find(table->Item(data.CharaId).atlas);
      if (it != chara_atlas_dic.end()) chara_atlas = it->second;
    }
    chara_icons_.push_back(std::make_shared<CharaIcon>(nullptr, ae_chara_icons[i], chara_atlas,
                                                       CharaIcon::Mark::NONE, data, marker, true));
  }
}

GachaResultWindow::~GachaResultWindow() {
  for (auto& icon : chara_icons_) icon->Destroy();
}

void GachaResultWindow::Update() {
  using A = AeId::GachaResultA;
  switch (state_) {
    case State::START: {
      if (!ReadyToStart(ae_)) return;
      Home::Gacha* scene = Home::Gacha::Instance();
      again_ = scene != nullptr && scene->CheckPossibleAgain();
      // The single layer is used only if the layout is short as well; one icon in a longer layout
      // takes the first slot of the B numbering.
      const bool single = chara_icons_.size() == 1 && ae_->Length() <= A::CharaIcon + 1;
      for (size_t k = 0; k < chara_icons_.size(); ++k) {
        // The B slots run downwards: tile 0 is at CharaIcon, tile 3 at CharaIcon - 3. A tile whose
        // layer falls outside the layout is skipped and not started.
        const int layer = single ? A::CharaIcon : AeId::GachaResultB::CharaIcon - static_cast<int>(k);
        if (layer < 0 || layer >= ae_->Length()) continue;
        chara_icons_[k]->Start();
        ae_->Item(layer)->SetPlayer(chara_icons_[k]->Ae());
      }
      // The layer's own picture is the fallback if the dialog atlas is missing or too short to
      // hold the retry sprite.
      Qv::AeTexture retry = ae_->Item(A::ButtonRetry)->Texture();
      if (atlas_ && atlas_->Length() > AtlasId::Dialog::ButtonRetry) retry = Qv::AeTexture(atlas_, AtlasId::Dialog::ButtonRetry);
      std::shared_ptr<Qv::AeLayer> button;
      if (again_)
        button = std::make_shared<Qv::AeLayerAtlas>(retry);
      else
        button = std::make_shared<AeLayerMono>(retry);
      // MAIN looks only at Tap() on this layer, so the layer itself has to carry whether "again"
      // is allowed.
      button->Active = again_;
      ae_->SetItem(A::ButtonRetry, button);
      ae_->Loop = true;
      ae_->Play();
      state_ = State::MAIN;
      break;
    }
    case State::MAIN:
      if (ae_->Item(A::ButtonClose)->Tap()) {
        PlayDecision();
        result_ = false;
        End();
      } else if (ae_->Item(A::ButtonRetry)->Tap()) {
        result_ = true;
        End();
      }
      break;
    case State::NONE:
      break;
  }
}

void GachaResultWindow::End() {
  for (auto& icon : chara_icons_) {
    // The players are stopped before Destroy, while the icons can still be asked for them.
    if (icon->Ae()) icon->Ae()->Stop();
    icon->Destroy();
  }
  chara_icons_.clear();
  if (ae_) ae_->Stop();
  ae_.reset();
  SetDone(true);
  state_ = State::NONE;
}

void GachaResultWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::FRONT));
}

void GachaResultWindow::Delete() {
  for (auto& icon : chara_icons_) icon->Destroy();
  chara_icons_.clear();
  atlas_.reset();
  ae_.reset();
}

}  // namespace Popup
