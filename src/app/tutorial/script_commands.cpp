/*
 * Implements the commands of the tutorial scripts. Start takes a command's operands from the
 * script's reader, and a command that has to wait returns false from Update until its condition
 * holds. Jump and FlagCheck steer the script by moving the reader's position. Touch waits and the
 * veil are left to EventScript, window animations come from the running script's Resources, and
 * missing data is reported through Player::Fail. MakeCommands builds one object per command, so
 * state left in a member has to be set afresh in Start.
 */
#include "app/tutorial/script_commands.h"

#include "app/tutorial/event_script.h"
#include "app/tutorial/tutorial_events.h"
#include "app/tutorial/tutorial_manager.h"
#include "data/loader/loader_screen.h"
#include "data/master/master_data.h"
#include "data/master/master_text_system.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/ae/ae_texture.h"
#include "framework/core/scene_manager.h"
#include "framework/draw/atlas.h"
#include "framework/draw/fade.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"
#include "framework/util/binary_reader.h"
#include "net/client/network_system.h"
#include "net/user/user_data.h"
#include "data/ids/ae_id.h"
#include "platform/host/clock.h"

namespace Script {

namespace {

float ScaledDelta() { return Platform::GetClock().DeltaTime(); }

// Without user data a flag counts as not done, so FlagCheck does not jump.
bool FlagDone(int32_t flag) {
  const TutorialData* t = UserData::Tutorial();
  return t != nullptr && t->Check(static_cast<Id::TUTORIAL_FLAGS>(flag));
}

// Frames to fade seconds as the scripts were written against: integer division, so 59 frames or fewer
// are 0 s (an instant cut) and 90 frames are 1 s. The tutorial's timing depends on it; keep it.
float FadeSeconds(int32_t frames) { return static_cast<float>(frames / 60); }

}  // namespace

// --- Wait ---
void Wait::Start(Qv::BinaryReader& r) { time_ = static_cast<float>(r.GetInt()) * 0.016666668f; }
// Start has turned frames into seconds at 60 per second, keeping the fraction: 90 frames are 1.5 s
// here, whereas FadeSeconds makes them 1 s. A count of zero or less ends at the first update.
bool Wait::Update(Qv::BinaryReader&) {
  if (time_ <= 0.0f) return true;
  time_ -= ScaledDelta();
  return time_ <= 0.0f;
}

// --- Jump ---
void Jump::Start(Qv::BinaryReader& r) { r.SetPos(r.GetInt()); }

// --- TapWait ---
void TapWait::Start(Qv::BinaryReader&) { EventScript::Touch::Start(EventScript::eCheckType::Tap); }
// The touch task clears itself on the tap, but its flag stays set, so the tap is still seen here
// whichever of the two runs first.
bool TapWait::Update(Qv::BinaryReader&) { return EventScript::Touch::Tap(); }

// --- fades ---
void FadeIn::Start(Qv::BinaryReader& r) { Qv::Fade::In(FadeSeconds(r.GetInt())); }
void FadeOut::Start(Qv::BinaryReader& r) { Qv::Fade::Out(FadeSeconds(r.GetInt())); }
bool FadeWait::Update(Qv::BinaryReader&) { return !Qv::Fade::Check(); }

// --- ApiWait ---
void ApiWait::Start(Qv::BinaryReader&) {
  step_ = eStep::Start;
  // The count at the start tells requests made during this wait from earlier ones.
  mark_ = Network::System::RequestCount();
}
// Waits for a request to appear and then for the network to fall idle. A request that begins and
// ends between two updates is never seen as active, but the count gives it away: with mark_ at 7
// and the count at 8, an idle network ends the wait in this same call. With the count still at 7
// and nothing active, it goes on waiting.
bool ApiWait::Update(Qv::BinaryReader&) {
  if (step_ == eStep::Start && (Network::System::Active() || Network::System::RequestCount() > mark_)) {
    step_ = eStep::End;
  }
  if (step_ != eStep::End || Network::System::Active()) return false;
  step_ = eStep::None;
  return true;
}

// --- AeAreaTap ---
void AeAreaTap::Start(Qv::BinaryReader& r) {
  // The operands are read in separate statements because each read moves the reader, and C++ does
  // not fix the order in which the arguments of one call are evaluated.
  const auto ae = static_cast<Id::Ae>(r.GetInt());
  const auto atlas = static_cast<Id::Atlas>(r.GetInt());
  const std::string layer = r.GetStringUtf8();
  EventScript::TouchAe::Start(ae, atlas, layer, EventScript::eCheckType::Tap);
}
bool AeAreaTap::Update(Qv::BinaryReader&) { return EventScript::TouchAe::Tap(); }

// --- filter ---
void Clear::Start(Qv::BinaryReader&) { EventScript::Filter::End(); }
// Only hides the veil, keeping its task and animation for FilterOn, while Clear drops both.
void FilterOff::Start(Qv::BinaryReader&) { EventScript::Filter::Visible = false; }
void FilterOn::Start(Qv::BinaryReader&) {
  // Does nothing when the veil is already running, so the command serves both to create it and to
  // show it again.
  EventScript::Filter::Start();
  EventScript::Filter::Visible = true;
}

// --- scenes ---
void SceneChangeLoad::Start(Qv::BinaryReader& r) { Qv::SceneManager::LoadScene(r.GetStringUtf8()); }
void SceneChangeWait::Start(Qv::BinaryReader& r) { scene_name_ = r.GetStringUtf8(); }
// Compares with the current scene, so the wait ends at once when that scene is already there.
bool SceneChangeWait::Update(Qv::BinaryReader&) { return Qv::SceneManager::SceneName() == scene_name_; }
bool LoaderScreenWait::Update(Qv::BinaryReader&) { return !LoaderScreen::IsBusy(); }

// --- flags ---
void FlagCheck::Start(Qv::BinaryReader& r) {
  const int32_t flag = r.GetInt();
  // Read even when no jump follows, since otherwise the reader would stop at this operand instead
  // of the next command.
  const int32_t pos = r.GetInt();
  if (FlagDone(flag)) r.SetPos(pos);
}

void FlagComplete::Start(Qv::BinaryReader& r) {
  const int32_t flag = r.GetInt();
  // Numbers this execution so that late replies can be told apart. If the reply to run 3 arrives
  // while run 4 is waiting, 3 differs from 4 and check_flag_ stays false.
  ++run_;
  // Set first so that both early returns below let Update finish at once.
  check_flag_ = true;
  if (FlagDone(flag)) return;
  TutorialData* t = UserData::Tutorial();
  if (t == nullptr) return;  // no user data (tools): nothing to record
  // Closed before Complete is called, so a callback can open it again however soon it comes.
  check_flag_ = false;
  // Only the last entry of the first-run list ends the first run; back() needs that list to hold
  // at least one entry.
  const bool last = static_cast<Id::TUTORIAL_FLAGS>(flag) == TutorialManager::FirstDataList().back().FlagId;
  const uint64_t run = run_;
  t->Complete(
      static_cast<Id::TUTORIAL_FLAGS>(flag),
      [this, run, last] {
        // The server has it: the first run is over for good, whatever became of the script meanwhile.
        if (last) TutorialEvents::SendClearTutorial();
        if (run == run_) check_flag_ = true;
      },
      [this, run] {
        // This callback also releases the wait, but without sending the clear event.
        if (run == run_) check_flag_ = true;
      });
}
bool FlagComplete::Update(Qv::BinaryReader&) { return check_flag_; }

// --- windows ---
void TutorialText::Start(Qv::BinaryReader& r) {
  step_ = eStep::Start;
  time_ = 0.0f;
  text_id_ = static_cast<Id::SYSTEM_TEXT>(r.GetInt());
  Resources* res = Player::GetResources();
  // Outside a running script the pointer stays null, and Step reports that at its first call.
  ae_ = res != nullptr ? res->Load(Id::Ae::TutoWindow, Id::Atlas::Tutorial) : nullptr;
}

// TutorialDescription loads the same Ae file, so the layers may still be set for a picture. All
// three are therefore set here, not just the ones being shown.
bool TutorialText::Show() {
  const MasterTextSystem* texts = MasterData::TextSystem();
  if (texts == nullptr || !texts->Has(text_id_)) {
    Player::Fail("a tutorial window shows the text " + std::to_string(static_cast<int32_t>(text_id_)) +
                 ", which the text table lacks");
    return false;
  }
  ae_->Item(AeId::TutoWindow::Text)->Visible = true;
  ae_->Item(AeId::TutoWindow::Text)->SetString(std::string(texts->Item(text_id_)));
  ae_->Item(AeId::TutoWindow::TalkFrame)->Visible = true;
  ae_->Item(AeId::TutoWindow::ImagePos)->Visible = false;
  return true;
}

// Goes from Start, which fills the window, through Wait to Main, where a tap ends it. Until the
// animation is ready it returns false and step_ stays put. The window is drawn again in each
// update that gets to the end without a tap, so it disappears in the very frame it is answered.
bool TutorialText::Step() {
  if (!ae_) {
    Player::Fail("a tutorial window outside a running script");
    return false;
  }
  if (ae_->LoadFailed()) {
    Player::Fail("the tutorial window did not load: " + ae_->LoadError());
    return false;
  }
  if (!ae_->Ready()) return false;
  bool done = false;
  switch (step_) {
    case eStep::Start:
      // Item(ImagePos) needs a Length of at least ImagePos + 1, so this is tested before Show
      // touches the layers.
      if (ae_->Length() <= AeId::TutoWindow::ImagePos) {
        Player::Fail("the tutorial window has too few layers");
        return false;
      }
      if (!Show()) return false;
      ae_->Play();
      step_ = eStep::Wait;
      break;
    case eStep::Wait:
      time_ += ScaledDelta();
      // A tap in the first half second is taken as the end of the one before, not an answer.
      if (time_ > WaitTime) {
        // Listening begins only now, and Touch::Start clears the old flags, so an earlier tap
        // cannot close the window.
        EventScript::Touch::Start(EventScript::eCheckType::Tap);
        step_ = eStep::Main;
      }
      break;
    case eStep::Main:
      done = EventScript::Touch::Tap();
      break;
  }
  if (done) return true;
  // Drawn on the LOADER layer; MAIN is restored for the drawing that follows.
  Qv::Graphic::SetLayer(Qv::Layer::LOADER);
  ae_->Disp();
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  return false;
}

bool TutorialText::Update(Qv::BinaryReader&) { return Step(); }

// An index outside the list falls back to the first picture: -1 gives atlas_ids_[0], as does an
// index equal to the list's size. The list must not be empty.
int32_t TutorialDescription::AtlasIdOf(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(atlas_ids_.size())) return atlas_ids_[0];
  return atlas_ids_[static_cast<size_t>(index)];
}

void TutorialDescription::Start(Qv::BinaryReader& r) {
  step_ = eStep::Start;
  time_ = 0.0f;
  // The operand is a position in atlas_ids_, not the picture's number in the atlas.
  atlas_id_ = AtlasIdOf(r.GetInt());
  Resources* res = Player::GetResources();
  atlas_ = res != nullptr ? res->GetAtlas(Id::Atlas::Tutorial) : nullptr;
  ae_ = res != nullptr ? res->Load(Id::Ae::TutoWindow, Id::Atlas::Tutorial) : nullptr;
}

bool TutorialDescription::Show() {
  // The order matters: Length is asked only of an atlas that exists and is ready. The largest
  // valid picture number is Length - 1.
  if (!atlas_ || !atlas_->Ready() || atlas_id_ >= atlas_->Length()) {
    Player::Fail("the tutorial atlas lacks the picture " + std::to_string(atlas_id_));
    return false;
  }
  ae_->Item(AeId::TutoWindow::Text)->Visible = false;
  ae_->Item(AeId::TutoWindow::TalkFrame)->Visible = false;
  Qv::AeLayer* image = ae_->Item(AeId::TutoWindow::ImagePos);
  image->Visible = true;
  image->SetTexture(Qv::AeTexture(atlas_, atlas_id_));
  return true;
}

// --- TutorialGachaTap ---
void TutorialGachaTap::Start(Qv::BinaryReader& r) {
  const auto ae = static_cast<Id::Ae>(r.GetInt());
  const auto atlas = static_cast<Id::Atlas>(r.GetInt());
  step_ = eStep::Start;
  // The layer name is fixed, so the script supplies just the two ids and no string.
  EventScript::TouchAe::Start(ae, atlas, "Button", EventScript::eCheckType::Tap);
  EventScript::TouchAe::SetActive(false);  // shown, not checking, until its text is in
}
// Holds the tap check back until the animation is ready, because SetString does nothing before
// that. The update that fills in the text returns false, and taps count from a later one.
bool TutorialGachaTap::Update(Qv::BinaryReader&) {
  if (step_ == eStep::Start) {
    if (!EventScript::TouchAe::Ready()) return false;
    EventScript::TouchAe::SetActive(true);
    const MasterTextSystem* texts = MasterData::TextSystem();
    if (texts != nullptr) {
      EventScript::TouchAe::SetString("Text", std::string(texts->Item(Id::SYSTEM_TEXT::GACHA_FREE)));
    }
    step_ = eStep::Main;
    return false;
  }
  return step_ == eStep::Main && EventScript::TouchAe::Tap();
}

// --- run checkpoints ---
bool MainGameCheckPoint::Reached(int32_t point, float d, bool result, int dist) {
  // Each distance threshold is the position less dist, halved. For example, a position of 1000
  // with a dist of 200 gives 400, and since the comparison is strict, 400 is not enough but 401
  // is.
  const float half = static_cast<float>(dist);
  switch (static_cast<ScriptCheckPoint>(point)) {
    case ScriptCheckPoint::Point01: return d > (TutorialMainGame::POS_POWER - half) * 0.5f;
    case ScriptCheckPoint::Point02: return d > (TutorialMainGame::POS_ADPOWER - half) * 0.5f;
    case ScriptCheckPoint::Point03: return d > (TutorialMainGame::POS_KUI - half) * 0.5f;
    // The threshold of Point03 moved 2500 further on; the offset is added after the halving.
    case ScriptCheckPoint::Point04: return d > (TutorialMainGame::POS_KUI - half) * 0.5f + 2500.0f;
    case ScriptCheckPoint::Point05: return result;
    // An unknown point is never reached, so the script would stay at this command.
    default: return false;
  }
}
void MainGameCheckPoint::Start(Qv::BinaryReader& r) { point_ = r.GetInt(); }
bool MainGameCheckPoint::Update(Qv::BinaryReader&) {
  // Set in each update, because touch is normally off while a script runs.
  Qv::Touch::Enable = true;  // the run is played during the wait
  return Reached(point_, static_cast<float>(TutorialMainGame::GetDist()), TutorialMainGame::IsResult(), Dist);
}

void MainGamePause::Start(Qv::BinaryReader&) { TutorialMainGame::SetPause(true); }
void MainGameResume::Start(Qv::BinaryReader&) { TutorialMainGame::SetPause(false); }

void GachaCheckPoint::Start(Qv::BinaryReader& r) {
  point_ = r.GetInt();
  // Touch is opened once here, not in each update as in MainGameCheckPoint.
  Qv::Touch::Enable = true;
}
bool GachaCheckPoint::Update(Qv::BinaryReader&) {
  if (static_cast<ScriptCheckPoint>(point_) != ScriptCheckPoint::Point01) return false;
  // An unset hook and a hook that returns no value both end up as nullopt and fail the script.
  // False means the play is still going on, and true ends the wait.
  const std::optional<bool> end = GachaEndPlay ? GachaEndPlay() : std::nullopt;
  if (!end) {
    Player::Fail("a gacha checkpoint outside the gacha scene");
    return false;
  }
  return *end;
}

// The array holds no names, so a command is known by its position: Wait is 0, FadeIn is 3,
// GachaCheckPoint is 23. Inserting or moving an entry shifts the ones after it. The size is fixed
// too: a shorter list would still compile and leave null pointers at the end.
std::array<std::unique_ptr<CommandBase>, 24> MakeCommands() {
  return {std::make_unique<Wait>(),
          std::make_unique<Jump>(),
          std::make_unique<TapWait>(),
          std::make_unique<FadeIn>(),
          std::make_unique<FadeOut>(),
          std::make_unique<FadeWait>(),
          std::make_unique<ApiWait>(),
          std::make_unique<AeAreaTap>(),
          std::make_unique<Clear>(),
          std::make_unique<SceneChangeLoad>(),
          std::make_unique<SceneChangeWait>(),
          std::make_unique<LoaderScreenWait>(),
          std::make_unique<FlagSet>(),
          std::make_unique<FlagCheck>(),
          std::make_unique<FlagComplete>(),
          std::make_unique<TutorialText>(),
          std::make_unique<TutorialDescription>(),
          std::make_unique<TutorialGachaTap>(),
          std::make_unique<FilterOff>(),
          std::make_unique<FilterOn>(),
          std::make_unique<MainGameCheckPoint>(),
          std::make_unique<MainGamePause>(),
          std::make_unique<MainGameResume>(),
          std::make_unique<GachaCheckPoint>()};
}

}  // namespace Script
