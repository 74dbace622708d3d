/*
 * UpdateMain steps a small state machine. Start picks END when nothing is left to install and
 * START otherwise; START begins the two loads, LOAD waits for them and opens the yes/no window,
 * and the answer picks DOWNLOAD or END. The state is NONE while the window waits and again once
 * the next scene is requested, so no step runs then. The animation and gauge are optional
 * throughout, so the setters check them first.
 */
#include "app/restart/full_install.h"

#include <cstdio>

#include "app/title/login_panels.h"
#include "data/asset/asset_all_download.h"
#include "data/asset/asset_installer.h"
#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_pkg_ae_player.h"
#include "data/loader/loader_pkg_atlas.h"
#include "data/loader/loader_screen.h"
#include "data/settings/user_text.h"
#include "data/sound/bgm_player.h"
#include "data/ui/popup_wrapper.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_layer_gauge.h"
#include "framework/ae/ae_player.h"
#include "framework/core/scene_manager.h"
#include "framework/draw/atlas.h"
#include "platform/host/host.h"

namespace {
using L = AeId::Download;

// The length test rejects an animation too short to hold item L::Comment, so that SetComment never
// indexes past its end.
bool Loaded(const std::shared_ptr<Qv::AePlayer>& ae) {
  return ae && ae->Ready() && ae->Length() > L::Comment;
}
}  // namespace

std::string FullInstall::CountText(int pos, int max) {
  return LoginText::Format("{0}/{1}", std::to_string(pos), std::to_string(max));
}

std::string FullInstall::SizeText(int64_t bytes) {
  // For example, 1572864 bytes / 1048576 = 1.5, written "1.50".
  const float mib = static_cast<float>(bytes) / 1048576.0f;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(mib));
  return buf;
}

bool FullInstall::Ready() const {
  // A null pointer or a failed load counts as settled too; otherwise a missing package would hold
  // the scene in LOAD for ever.
  const bool atlas_settled = !dl_atlas_ || dl_atlas_->Ready() || dl_atlas_->Failed();
  const bool ae_settled = !dl_ae_ || dl_ae_->Ready() || dl_ae_->LoadFailed();
  return atlas_settled && ae_settled;
}

void FullInstall::Start() {
  BgmPlayer::Play(Id::Bgm::bgm_003, FADE_TIME, true);
  Platform::Host::SetScreenSaver(false);  // never sleep while this scene runs
  state_ = Asset::Installer::Check() ? State::END : State::START;
}

void FullInstall::OnDestroy() {
  if (dl_ae_) {
    // The animation was loaded with dl_atlas_, so it is released before the atlas.
    dl_ae_->Stop();
    dl_ae_->Delete();
  }
  dl_ae_.reset();
  if (dl_atlas_) dl_atlas_->Delete();
  dl_atlas_.reset();
  dl_.reset();
  gauge_.reset();
  Platform::Host::SetScreenSaver(true);
}

void FullInstall::SetCount(int pos, int max) {
  if (Loaded(dl_ae_)) dl_ae_->Item(L::Count)->SetString(CountText(pos, max));
  // With nothing to fetch the rate is 0 instead of a division by zero; 3 of 4 gives 0.75.
  if (gauge_) gauge_->SetRate(max > 0 ? static_cast<float>(pos) / static_cast<float>(max) : 0.0f);
}

void FullInstall::SetComment(const std::string& text) {
  if (Loaded(dl_ae_)) dl_ae_->Item(L::Comment)->SetString(text);
}

void FullInstall::UpdateMain() {
  switch (state_) {
    case State::START:
      dl_atlas_ = Loader::PkgAtlas::Load(Id::PkgAtlas::Download);
      dl_ae_ = Loader::PkgAePlayer::Load(Id::PkgAe::Download, dl_atlas_);
      state_ = State::LOAD;
      break;
    case State::LOAD:
      StepLoad();
      break;
    case State::DOWNLOAD:
      StepDownload();
      break;
    case State::END:
      // Waits for a running fade to end; NONE afterwards makes the scene request happen once.
      if (!LoaderScreen::IsBusy()) {
        Qv::SceneManager::LoadScene(NEXT_SCENE);
        state_ = State::NONE;
      }
      break;
    case State::NONE:
      break;
  }
  if (Loaded(dl_ae_)) dl_ae_->Disp();
}

void FullInstall::StepLoad() {
  if (!Ready()) return;
  dl_ = std::make_shared<Asset::AllDownload>();
  // A package without the download animation (a build fault, logged by the loader) still downloads.
  if (Loaded(dl_ae_)) {
    // The gauge is built from the animation's own bar item and then put in that item's slot.
    gauge_ = std::make_shared<QvUtil::AeLayerGauge>(*dl_ae_->Item(L::bar));
    dl_ae_->SetItem(L::bar, gauge_);
    dl_ae_->Play();
  }
  SetComment(UserText::FULLINSTALL_LOADING());
  SetCount(dl_->Pos(), dl_->Max());
  LoaderScreen::In(LoaderScreen::Mode::Screen, FADE_TIME);
  // Set before the window opens: LOAD would build another pass and window next frame, and a later
  // assignment could overwrite the player's answer.
  state_ = State::NONE;
  PopupWrapper::YesNoWindow(
      LoginText::Format(UserText::FULLINSTALL_CONFIRM(), SizeText(dl_->MaxSize())),
      [this] {
        // This first callback goes with the NO label and leaves; the second goes with YES and
        // starts the download.
        LoaderScreen::Out(LoaderScreen::Mode::Screen, FADE_TIME);
        state_ = State::END;
      },
      [this] { state_ = State::DOWNLOAD; }, UserText::NO(), UserText::YES());
}

void FullInstall::StepDownload() {
  dl_->Update();
  SetCount(dl_->Pos(), dl_->Max());
  if (!dl_->Done()) return;
  SetComment("");
  SetCount(dl_->Max(), dl_->Max());
  // SetCount gives a rate of 0 when Max() is 0, so the bar is filled explicitly.
  if (gauge_) gauge_->SetRate(1.0f);
  LoaderScreen::Out(LoaderScreen::Mode::Screen, FADE_TIME);
  state_ = State::END;
}
