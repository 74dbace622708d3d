/*
 * Lets the player page through the open stages, pick one and confirm it, then moves on to the run
 * or back to Home. Start queues the loads and asks the server for the stage ids; the reply splits
 * them into two lists and sets START, and UpdateMain then waits for the loader before it builds
 * the page. From there UpdateMain is a state machine: a tap in MAIN starts a fade, a page turn or
 * a popup, and a later frame sees it finish and moves on. The chosen stage travels in
 * StageData::StageId, which ButtonTap writes and StageSelectWindow reads for its title, so it must
 * be set before the popup opens.
 */
#include "home/stage/stage_select.h"

#include <algorithm>
#include <cstdio>

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_chara.h"
#include "data/master/master_data.h"
#include "data/master/master_skill.h"
#include "data/master/master_stages.h"
#include "data/sound/se_player.h"
#include "framework/ae/ae_player.h"
#include "framework/core/scene_manager.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "home/gacha/scene_ui.h"
#include "home/header/header.h"
#include "home/icon/chara_icon.h"
#include "home/pages/page_util.h"
#include "home/popups/chara_profile_window.h"
#include "home/popups/home_text.h"
#include "home/popups/scroll_view_window.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_stage.h"
#include "net/user/chara_data.h"
#include "net/user/stage_data.h"
#include "net/user/user_data.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "run/status/player_status.h"

namespace Home {

namespace {

using L = AeId::StageSelect;
using E = AeId::StageName;
constexpr int kMarkerStageSelect = 7;

// A null player counts as not ready, so callers need no null check of their own.
bool Ready(const std::shared_ptr<Qv::AePlayer>& ae) {
  return ae && ae->Ready();
}

// Reads an unsigned number of 1..max_digits digits at `i`.
bool Number(std::string_view s, size_t& i, int max_digits, int& out) {
  // The start index is kept to limit the digits read and to tell whether there were any. The limit
  // also keeps `out` far from overflow; digits beyond it stay unread at `i`, where the caller's
  // separator check rejects them.
  const size_t start = i;
  out = 0;
  while (i < s.size() && i - start < static_cast<size_t>(max_digits) && s[i] >= '0' && s[i] <= '9')
    out = out * 10 + (s[i++] - '0');
  return i > start;
}

// `month` must be 1..12, as it indexes the table unchecked; GetDate tests that range before it
// calls. Century years are leap years only when divisible by 400: February has 29 days in 2000 but
// 28 in 1900.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

void RegisterStageSelectScene() {
  Platform::Scenes::Register(StageSelect::SCENE_NAME, [] {
    Platform::SceneObject::Create(StageSelect::SCENE_NAME)->Attach<StageSelect>();
  });
}

// Number of pages for display, rounded up and at least 1: 0 and 4 entries give 1, 5 entries give
// 2, 9 give 3.
int StageSelect::GetPageMax(int count) {
  return count <= 0 ? 1 : (count - 1) / BUTTON_MAX + 1;
}

// Here `max` is the index of the last page, not the page count of GetPageMax. Stepping past either
// end wraps: with max 2, page 2 plus 1 gives 0 and page 0 minus 1 gives 2.
int StageSelect::GetPage(int now, int add, int max) {
  const int page = now + add;
  if (page < 0) return max;
  if (page > max) return 0;
  return page;
}

// Turns a server date into year/month/day with padded fields and drops any time of day: "2018-2-3
// 10:00:00" becomes "2018/02/03". Input that does not parse yields the fixed text "1900/1/1", so
// the caller always has something to show.
std::string StageSelect::GetDate(std::string_view date) {
  size_t i = 0;
  int y = 0, m = 0, d = 0;
  // The year needs exactly four digits, while month and day may have one or two. Each ++i steps
  // over the separator just checked, and the && chain keeps the order, so date[i] is read only
  // after i was found to be inside the text. "20180/1/1" fails because a digit stands where the
  // separator belongs.
  const bool ok = Number(date, i, 4, y) && i == 4 && i < date.size() && (date[i] == '-' || date[i] == '/') &&
                  Number(date, ++i, 2, m) && i < date.size() && (date[i] == '-' || date[i] == '/') &&
                  Number(date, ++i, 2, d) && (i == date.size() || date[i] == ' ' || date[i] == 'T');
  // A day the month does not have (2018/2/30) is no date either.
  if (!ok || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return "1900/1/1";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, d);
  return buf;
}

// Both outputs are emptied first, so without master data the scene shows two empty lists instead
// of old entries.
void StageSelect::Split(const std::vector<int32_t>& ids, std::vector<SortBuf>& ranking,
                        std::vector<SortBuf>& challenge) {
  ranking.clear();
  challenge.clear();
  const MasterStages* stages = MasterData::Stages();
  if (stages == nullptr) return;
  for (const int32_t id : ids) {
    const MasterStages::Items& row = stages->Item(id);
    if (row.id != id) continue;  // a stage the master data lacks is left out (the lookup logged it)
    if (row.stage_type == 1)
      challenge.push_back({id, row.sort_id});
    else if (row.stage_type == 2)
      ranking.push_back({id, row.sort_id});
  }
  // std::sort is not stable, so entries with equal sort_id have no guaranteed order between them.
  const auto by_sort = [](const SortBuf& a, const SortBuf& b) { return a.sort_id < b.sort_id; };
  std::sort(ranking.begin(), ranking.end(), by_sort);
  std::sort(challenge.begin(), challenge.end(), by_sort);
}

void StageSelect::Start() {
  // Reset before GetList is called: the reply moves the state to START, and until then UpdateMain
  // does nothing.
  state_ = State::NONE;
  const SceneUi ui = SceneUi::Build(Owner());
  ScrollViewQvCoin = ui.scroll_view_qv_coin;
  AeScrollViewQvCoin = ui.ae_scroll_view_qv_coin;
  Header::Create();
  atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::StageSelect);
  ae_ = Loader::AePlayer::LoadAsync(Id::Ae::StageSelect, atlas_, false);
  // Each visible slot needs its own player, as the four entries of a list show different texts at
  // the same time. Pages reuse these players; SetEntries only rewrites their texts.
  for (int i = 0; i < BUTTON_MAX; ++i) {
    ae_ranking_[i] = Loader::AePlayer::LoadAsync(Id::Ae::StageName, atlas_, false);
    ae_challenge_[i] = Loader::AePlayer::LoadAsync(Id::Ae::StageName, atlas_, false);
  }
  atlas_dialog_ = Loader::Atlas::LoadAsync(Id::Atlas::Dialog);
  ae_stagestart_ = Loader::AePlayer::LoadAsync(Id::Ae::StageStart, atlas_dialog_, false);
  GetList();
  if (const MasterChara* table = MasterData::Chara())
    atlas_chara_ = Loader::Atlas::LoadAsync(table->Item(PlayerStatus::CharaId).atlas);
  atlas_chara_icon_ = Loader::Atlas::LoadAsync(Id::Atlas::CharaIcon);
  ae_chara_icon_ = Loader::AePlayer::LoadAsync(Id::Ae::CharaIcon, atlas_chara_icon_, false);
  ae_chara_profile_ = Loader::AePlayer::LoadAsync(Id::Ae::CharaProfile, atlas_dialog_, false);
  // A second player of the tile's animation, so that the profile window can use one while the tile
  // keeps its own.
  ae_chara_icon_profile_ = Loader::AePlayer::LoadAsync(Id::Ae::CharaIcon, atlas_chara_icon_, false);
}

void StageSelect::OnDestroy() {
  if (chara_icon_) chara_icon_->Destroy();
  chara_icon_.reset();
  // Players are deleted before the atlases they were loaded with. The null checks cover a scene
  // that ends before everything was requested.
  for (const auto& p : {ae_chara_icon_profile_, ae_chara_profile_, ae_stagestart_, ae_}) {
    if (p) p->Delete();
  }
  for (int i = 0; i < BUTTON_MAX; ++i) {
    if (ae_ranking_[i]) ae_ranking_[i]->Delete();
    if (ae_challenge_[i]) ae_challenge_[i]->Delete();
  }
  for (const auto& a : {atlas_chara_icon_, atlas_chara_, atlas_, atlas_dialog_}) {
    if (a) a->Delete();
  }
  m_Win.reset();
}

void StageSelect::GetList() {
  ranking_.clear();
  challenge_.clear();
  auto api = Network::Api::Create<Network::ApiStageList>(false);
  // The reply may come after the scene is gone. The captured token is therefore tested before any
  // member is touched through `this`.
  WebUtility::Connect<Network::ApiStageList>(api, [this, life = life_.Take()](Network::ApiStageList& a) {
    if (!life) return;
    Split(a.Result().stage_ids, ranking_, challenge_);
    state_ = State::START;
  });
}

// Fills the four slots of one list from entry page * 4 onwards: page 1 shows entries 4 to 7. Slots
// past the end of the list are hidden and made inactive, so a last page with one entry offers one
// button.
void StageSelect::SetEntries(bool challenge, int page) {
  const auto& list = challenge ? challenge_ : ranking_;
  const int* tbl = challenge ? challenge_index_tbl_ : ranking_index_tbl_;
  auto* entries = challenge ? ae_challenge_ : ae_ranking_;
  const MasterStages* stages = MasterData::Stages();
  for (int i = 0; i < BUTTON_MAX; ++i) {
    const int index = page * BUTTON_MAX + i;
    const std::shared_ptr<Qv::AePlayer>& e = entries[i];
    Qv::AeLayer* slot = ae_->Item(tbl[i]);
    if (!Ready(e)) continue;
    if (index < static_cast<int>(list.size()) && stages != nullptr) {
      const MasterStages::Items& row = stages->Item(list[static_cast<size_t>(index)].id);
      if (challenge) {
        e->Item(E::Challenge)->SetString(row.title);
      } else if (row.start_at.rfind("0000", 0) == 0) {
        e->Item(E::Ranking)->SetString("");
        e->Item(E::Challenge)->SetString(row.title);
        e->Item(E::Time2)->SetString("");
        e->Item(E::Time)->SetString("");
      } else {
        e->Item(E::Ranking)->SetString(row.title);
        e->Item(E::Challenge)->SetString("");
        e->Item(E::Time2)->SetString(GetDate(row.start_at) + "～");
        e->Item(E::Time)->SetString(GetDate(row.finish_at));
      }
      e->Loop = false;
      e->Play(E::In, E::Loop);
      e->Visible = true;
      slot->Active = true;
    } else {
      e->Visible = false;
      slot->Active = false;
    }
  }
  // The label counts from 1 and reads the stored page, not the `page` argument, so callers must
  // update the page member before they call.
  ae_->Item(challenge ? L::Green2 : L::Purple2)->SetString(std::to_string((challenge ? challenge_page_ : ranking_page_) + 1));
}

void StageSelect::SetRanking(int page) {
  SetEntries(false, page);
}

void StageSelect::SetChallenge(int page) {
  SetEntries(true, page);
}

// Runs once the loads are done, since it reaches into the layers of ae_. The entry players are put
// into their slots before the first pages are filled.
void StageSelect::Init() {
  if (chara_icon_) ae_->Item(L::CharaIcon)->SetPlayer(chara_icon_->Ae());
  const CharaData* chara = HomePage::Owned(PlayerStatus::CharaUId);
  if (chara != nullptr && MasterData::Skill() != nullptr)
    ae_->Item(L::White)->SetString(MasterData::Skill()->Item(chara->SkillId).name);
  for (int i = 0; i < BUTTON_MAX; ++i) {
    ae_->Item(ranking_index_tbl_[i])->SetPlayer(ae_ranking_[i]);
    ae_->Item(challenge_index_tbl_[i])->SetPlayer(ae_challenge_[i]);
  }
  SetRanking(0);
  SetChallenge(0);
  ae_->Item(L::Purple)->SetString(std::to_string(GetPageMax(static_cast<int>(ranking_.size()))));
  ae_->Item(L::Green)->SetString(std::to_string(GetPageMax(static_cast<int>(challenge_.size()))));
  // With four entries or fewer there is a single page, so the arrows of that list are hidden and
  // inactive. ArrowLeft2 and ArrowRight2 belong to the ranking list, ArrowLeft and ArrowRight to
  // the challenge list.
  const bool ranking_arrows = ranking_.size() > BUTTON_MAX, challenge_arrows = challenge_.size() > BUTTON_MAX;
  for (int l : {L::ArrowLeft2, L::ArrowRight2}) ae_->Item(l)->Visible = ae_->Item(l)->Active = ranking_arrows;
  for (int l : {L::ArrowLeft, L::ArrowRight}) ae_->Item(l)->Visible = ae_->Item(l)->Active = challenge_arrows;
}

// First half of a page turn: it stores the direction and plays the Out animation on the entries in
// view. The page itself changes later, in ButtonUpdate, so the old texts stay while they animate
// out.
void StageSelect::ChangeButton(bool challenge, int add) {
  SePlayer::Play(Id::Se::se003_select, 1, 1, false);
  change_add_ = add;
  for (const auto& e : challenge ? ae_challenge_ : ae_ranking_) {
    if (!Ready(e) || !e->Visible) continue;
    e->Loop = false;
    e->Play(E::Out);
  }
}

// Second half of a page turn. (size - 1) / 4 is the last page index: 9 entries give 2. For an
// empty list, -1 / 4 truncates to 0, so the page stays 0.
void StageSelect::ButtonUpdate(bool challenge, int add) {
  if (challenge) {
    challenge_page_ = GetPage(challenge_page_, add, (static_cast<int>(challenge_.size()) - 1) / BUTTON_MAX);
    SetChallenge(challenge_page_);
  } else {
    ranking_page_ = GetPage(ranking_page_, add, (static_cast<int>(ranking_.size()) - 1) / BUTTON_MAX);
    SetRanking(ranking_page_);
  }
}

// Returns true only when a tapped slot maps to an entry, and then StageData::StageId holds its id.
// Slot 2 on page 1 is entry 6. Ranking slots are tested first, so they win if both lists report a
// tap in the same frame.
bool StageSelect::ButtonTap() {
  for (int slot = 0; slot < BUTTON_MAX; ++slot) {
    if (!ae_->Item(ranking_index_tbl_[slot])->Tap()) continue;
    const size_t index = static_cast<size_t>(ranking_page_ * BUTTON_MAX + slot);
    if (index >= ranking_.size()) return false;
    StageData::StageId = ranking_[index].id;
    return true;
  }
  for (int slot = 0; slot < BUTTON_MAX; ++slot) {
    if (!ae_->Item(challenge_index_tbl_[slot])->Tap()) continue;
    const size_t index = static_cast<size_t>(challenge_page_ * BUTTON_MAX + slot);
    if (index >= challenge_.size()) return false;
    StageData::StageId = challenge_[index].id;
    return true;
  }
  return false;
}

void StageSelect::OpenPopup() {
  m_Win = Popup::System::Open<Popup::StageSelectWindow>(ae_stagestart_);
}

void StageSelect::UpdateMain() {
  switch (state_) {
    case State::START: {
      // The server reply and the loads finish independently; the state covers the first and this
      // check the second.
      if (Loader::System::Loading()) break;
      const CharaData* chara = HomePage::Owned(PlayerStatus::CharaUId);
      // Without an owned record for the selected character there is no tile, which is why later
      // uses of chara_icon_ test it.
      if (chara != nullptr) {
        chara_icon_ = std::make_shared<CharaIcon>(atlas_chara_icon_, ae_chara_icon_, atlas_chara_,
                                                  CharaIcon::Mark::NEW_LOCK, *chara, kMarkerStageSelect, true);
        chara_icon_->Start();
      }
      if (Header* h = Header::Instance()) h->Open(ScrollViewQvCoin, AeScrollViewQvCoin);
      Init();
      ae_->Loop = true;
      ae_->Play();
      LoaderScreen::In(LoaderScreen::Mode::Screen, 0.5f);
      state_ = State::FADE_IN;
      break;
    }
    case State::FADE_IN:
      if (!LoaderScreen::IsBusy()) state_ = State::MAIN;
      break;
    case State::MAIN:
      // The chain handles at most one tap per frame, and the header comes before the page below
      // it.
      if (Header* h = Header::Instance(); h != nullptr && h->Tap()) {
        state_ = State::HEADER;
      } else if (ae_->Item(L::HomeBack)->Tap()) {
        Popup::PlayDecision();
        LoaderScreen::Out(LoaderScreen::Mode::Screen, 1.0f);
        state_ = State::FADE_OUT;
      } else if (ae_->Item(L::ArrowLeft2)->Tap()) {
        ChangeButton(false, -1);
        state_ = State::CHANGE_RANKING;
      } else if (ae_->Item(L::ArrowRight2)->Tap()) {
        ChangeButton(false, +1);
        state_ = State::CHANGE_RANKING;
      } else if (ae_->Item(L::ArrowLeft)->Tap()) {
        ChangeButton(true, -1);
        state_ = State::CHANGE_CHALLENGE;
      } else if (ae_->Item(L::ArrowRight)->Tap()) {
        ChangeButton(true, +1);
        state_ = State::CHANGE_CHALLENGE;
      } else if (ButtonTap()) {
        Popup::PlayDecision();
        OpenPopup();
        state_ = State::WAIT_STAGE_SELECT_WINDOW;
      } else if (chara_icon_ && chara_icon_->Tap() == CharaIcon::TapType::LONG_TAP) {
        Popup::PlayDecision();
        m_Win = Popup::System::Open<Popup::CharaProfileWindow>(PlayerStatus::CharaUId, atlas_dialog_,
                                                               ae_chara_profile_, atlas_chara_icon_,
                                                               ae_chara_icon_profile_, atlas_chara_);
        state_ = State::WAIT_CHARA_PROFILE_WINDOW;
      }
      break;
    case State::HEADER:
      if (Header* h = Header::Instance(); h == nullptr || h->Done()) state_ = State::MAIN;
      break;
    case State::CHANGE_RANKING:
      // The first entry stands for its whole list, because slots are filled from the front. If it
      // is not ready or not visible there is no animation to wait for, and the page changes at
      // once.
      if (!Ready(ae_ranking_[0]) || ae_ranking_[0]->EndFrame || !ae_ranking_[0]->Visible) {
        ButtonUpdate(false, change_add_);
        state_ = State::MAIN;
      }
      break;
    case State::CHANGE_CHALLENGE:
      if (!Ready(ae_challenge_[0]) || ae_challenge_[0]->EndFrame || !ae_challenge_[0]->Visible) {
        ButtonUpdate(true, change_add_);
        state_ = State::MAIN;
      }
      break;
    case State::WAIT_STAGE_SELECT_WINDOW:
      if (m_Win && m_Win->Done()) {
        auto win = std::dynamic_pointer_cast<Popup::StageSelectWindow>(m_Win);
        // Only a confirmed start leaves for the run; stopping returns to MAIN with lists and pages
        // as they were.
        if (win && win->Result()) {
          LoaderScreen::Out(LoaderScreen::Mode::Screen, 1.0f);
          state_ = State::FADE_OUT_GAME;
        } else {
          state_ = State::MAIN;
        }
        m_Win.reset();
      }
      break;
    case State::WAIT_CHARA_PROFILE_WINDOW:
      if (m_Win && m_Win->Done()) {
        if (chara_icon_) {
          // The lock may have changed: the tile reads its record again.
          if (const CharaData* c = HomePage::Owned(PlayerStatus::CharaUId))
            chara_icon_->ChageCharaData(*c, atlas_chara_);
        }
        state_ = State::MAIN;
        m_Win.reset();
      }
      break;
    case State::FADE_OUT:
      if (!LoaderScreen::IsBusy()) {
        Qv::SceneManager::LoadScene("Home");
        // NONE keeps the next frame from requesting the scene again.
        state_ = State::NONE;
      }
      break;
    case State::FADE_OUT_GAME:
      if (!LoaderScreen::IsBusy()) {
        // The header is destroyed on the way into the run, while the way back to Home leaves it in
        // place.
        if (Header* h = Header::Instance()) h->Destroy();
        Qv::SceneManager::LoadScene("MainGame");
        state_ = State::NONE;
      }
      break;
    case State::NONE:
      break;
  }
  // This switch sees the state left by the first one, so the page is already drawn in the frame
  // that goes from START to FADE_IN. While the header or a popup has control, the page is not
  // drawn from here.
  switch (state_) {
    case State::FADE_IN:
    case State::MAIN:
    case State::CHANGE_RANKING:
    case State::CHANGE_CHALLENGE:
    case State::FADE_OUT:
    case State::FADE_OUT_GAME:
      if (Ready(ae_)) ae_->Disp();
      break;
    default:
      break;
  }
}

}  // namespace Home

namespace Popup {

StageSelectWindow::StageSelectWindow(Token t, std::shared_ptr<Qv::AePlayer> ae) : BaseWindow(t), ae_(std::move(ae)) {}

void StageSelectWindow::Opened() {
  System::SetLIFO(true);
  state_ = State::START;
}

void StageSelectWindow::Update() {
  using L = AeId::StageStart;
  switch (state_) {
    case State::START: {
      // Stays in START and tries again next frame until the animation can be used.
      if (!ReadyToStart(ae_)) return;
      std::string title;
      if (const MasterStages* stages = MasterData::Stages()) title = stages->Item(StageData::StageId).title;
      ae_->Item(L::StageStartText)
          ->SetString(Home::HomeText::Format(Home::HomeText::Get(Id::SYSTEM_TEXT::POPUP_STAGESTART), {title}));
      ae_->Loop = true;
      ae_->Play();
      state_ = State::MAIN;
      break;
    }
    case State::MAIN: {
      const bool run = ae_->Item(L::ButtonRun)->Tap();
      // Stop is not asked when run was tapped, so run wins if both are hit in one frame.
      const bool stop = !run && ae_->Item(L::ButtonStop)->Tap();
      if (!run && !stop) return;
      result_ = run;
      if (run)
        PlayDecision();
      else
        PlayCancel();
      // result_ is set before the window reports done, because the scene reads Result() as soon as
      // it sees Done(). END then stops further taps from changing the answer.
      SetDone(true);
      state_ = State::END;
      break;
    }
    default:
      break;
  }
}

void StageSelectWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::FRONT));
}

// Drops only the window's reference. The player belongs to the scene, which passes it to the next
// popup again and deletes it in OnDestroy.
void StageSelectWindow::Delete() {
  ae_.reset();
}

}  // namespace Popup
