/*
 * Runs the gacha scene as a state machine stepped by UpdateMain. Start requests the atlases and
 * players, and SetList asks the server for the gachas; the reply fills ResultData, from which
 * SetListSub builds elements_ and InitAe dresses the panels. A press goes through PushGachaButton
 * to a check window, then to a result window, after which the panels are rebuilt from ResultData.
 * The chosen gacha and button are kept in gacha_result_data_ and button_data_ across those popups.
 * State NONE parks the scene while a list request is open.
 */
#include "home/gacha/gacha.h"

#include <algorithm>

#include "data/banner/banner_tex.h"
#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_banner.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_chara.h"
#include "data/master/master_constants.h"
#include "data/master/master_data.h"
#include "data/ui/ae_scroll_layer.h"
#include "data/ui/popup_window.h"
#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_player.h"
#include "framework/core/scene_manager.h"
#include "framework/draw/atlas.h"
#include "home/gacha/gacha_ads.h"
#include "home/gacha/gacha_check_window.h"
#include "home/gacha/gacha_result_window.h"
#include "home/gacha/scene_ui.h"
#include "home/header/header.h"
#include "home/popups/home_text.h"
#include "home/popups/scroll_view_window.h"
#include "home/scene/home_tutorial.h"
#include "home/webview/dialog_web_view.h"
#include "net/client/web_utility.h"
#include "net/user/chara_data.h"
#include "net/user/player_data.h"
#include "net/user/tutorial_data.h"
#include "net/user/user_data.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"

namespace Home {

namespace {

using GS = AeId::GachaSelect;
using GA = AeId::GachaA;
using GC = AeId::GachaC;
using Cost = Id::GACHA_COST_TYPES;
using Type = Id::GACHA_TYPE;

// Panel kinds: A for the tutorial and premium gachas, B for gold, C for every other type.
int PanelKind(Type t) {
  // The number is also the index into used in ShownGachas, and a value below 2 means a panel with
  // both a single and an eleven button.
  if (t == Type::TUTORIAL || t == Type::PREMIUM) return 0;
  if (t == Type::GOLD) return 1;
  return 2;
}

bool TutorialGachaDone() {
  const TutorialData* t = UserData::Tutorial();
  // Absent tutorial data counts as not done, so SetList then asks for the tutorial list.
  return t != nullptr && t->Check(Id::TUTORIAL_FLAGS::FIRST_GACHA_END);
}

std::string PriceText(const Gacha::ButtonData* b) {
  // A gacha without this button gets an empty price; a price of 0 or less reads as free, and 300
  // reads "300".
  if (b == nullptr) return {};
  return b->prc <= 0 ? HomeText::Get(Id::SYSTEM_TEXT::GACHA_FREE) : std::to_string(b->prc);
}

// A new sprite layer of the button picture: grey and untappable when the button cannot be used.
std::shared_ptr<Qv::AeLayer> ButtonLayer(const std::shared_ptr<Qv::Atlas>& atlas, bool grey) {
  Qv::AeTexture tex(atlas, AtlasId::GachaSelect::GachaBotton);
  std::shared_ptr<Qv::AeLayer> l;
  if (grey)
    l = std::make_shared<AeLayerMono>(tex);
  else
    l = std::make_shared<Qv::AeLayerAtlas>(tex);
  l->Active = !grey;
  return l;
}

void Track(const char* event) {
  // The hook may be unset; the event is then dropped.
  if (GachaAds::Track) GachaAds::Track(event);
}

}  // namespace

void RegisterGachaScene() {
  Platform::Scenes::Register(Gacha::SCENE_NAME,
                             [] { Platform::SceneObject::Create(Gacha::SCENE_NAME)->Attach<Gacha>(); });
}

// Gachas of one kind share one player, so two of them could not be shown with different contents;
// ShownGachas lets only one of each kind through.
const std::shared_ptr<Qv::AePlayer>& Gacha::PanelAe(Id::GACHA_TYPE type) const {
  switch (PanelKind(type)) {
    case 0: return ae_premium_;
    case 1: return ae_gold_;
    default: return ae_ads_;
  }
}

void Gacha::BuildLayout() {
  SceneUi ui = SceneUi::Build(Owner());
  ScrollViewQvCoin = ui.scroll_view_qv_coin;
  AeScrollViewQvCoin = ui.ae_scroll_view_qv_coin;
}

void Gacha::Start() {
  // The first scene object to start holds instance_, and OnDestroy clears it only for that same
  // object.
  if (instance_ == nullptr) instance_ = this;
  BuildLayout();
  atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::GachaSelect);
  ae_ = Loader::AePlayer::LoadAsync(Id::Ae::GachaSelect, atlas_, false);
  ae_premium_ = Loader::AePlayer::LoadAsync(Id::Ae::GachaA, atlas_, false);
  ae_gold_ = Loader::AePlayer::LoadAsync(Id::Ae::GachaB, atlas_, false);
  ae_ads_ = Loader::AePlayer::LoadAsync(Id::Ae::GachaC, atlas_, false);
  atlas_dialog_ = Loader::Atlas::LoadAsync(Id::Atlas::Dialog);
  ae_gacha_check_ = Loader::AePlayer::LoadAsync(Id::Ae::GachaCheck, atlas_dialog_, false);
  atlas_box_ = Loader::Atlas::LoadAsync(Id::Atlas::GachaBox);
  ae_box_ = Loader::AePlayer::LoadAsync(Id::Ae::GachaBox, atlas_box_, false);
  ae_result_a_ = Loader::AePlayer::LoadAsync(Id::Ae::GachaResultA, atlas_dialog_, false);
  ae_result_b_ = Loader::AePlayer::LoadAsync(Id::Ae::GachaResultB, atlas_dialog_, false);
  atlas_chara_icon_ = Loader::Atlas::LoadAsync(Id::Atlas::CharaIcon);
  ae_chara_icons_.clear();
  // One icon player for each tile the result window can show, loaded here so that they are at hand
  // when it opens.
  for (int i = 0; i < Popup::GachaResultWindow::MAX_TILES; ++i)
    ae_chara_icons_.push_back(Loader::AePlayer::LoadAsync(Id::Ae::CharaIcon, atlas_chara_icon_, false));
  chara_atlas_dic_.clear();
  // Both hooks are needed, one to name the script and one to run it. tutorial_started_ makes
  // OnDestroy end only a tutorial begun here.
  if (!TutorialHooks::IsFirstEnd() && TutorialHooks::CurrentScript && TutorialHooks::StartScript) {
    TutorialHooks::Start(TutorialHooks::CurrentScript());
    tutorial_started_ = true;
  }
  SetList(State::START);
}

void Gacha::OnDestroy() {
  for (auto& [id, atlas] : chara_atlas_dic_) {
    if (atlas) atlas->Delete();
  }
  chara_atlas_dic_.clear();
  ae_chara_icons_.clear();
  for (const auto& a : {atlas_chara_icon_, atlas_box_, atlas_dialog_, atlas_}) {
    if (a) a->Delete();
  }
  for (const auto& p : {ae_result_a_, ae_result_b_, ae_box_, ae_gacha_check_, ae_premium_, ae_gold_, ae_ads_, ae_}) {
    if (p) p->Delete();
  }
  popup_window_.reset();
  if (tutorial_started_) TutorialHooks::End();
  if (instance_ == this) instance_ = nullptr;
}

const Gacha::ButtonData* Gacha::GetGachaButtonResultData(const GachaData& gacha, GachaType type) {
  // The result points into gacha.btns and is null when no button has that count, so it is valid
  // only while that gacha is neither changed nor destroyed.
  const int want = type == GachaType::ONE ? 1 : 11;
  for (const ButtonData& b : gacha.btns) {
    if (b.cnt == want) return &b;
  }
  return nullptr;
}

Gacha::Possible Gacha::GetGachaPossible(const ButtonData* b) {
  if (b == nullptr) return Possible::CANNOT;
  const PlayerData* p = UserData::Player();
  if (p == nullptr) return Possible::CANNOT;
  // A currency shortfall is only noted at first, because a full box is reported ahead of it. The
  // order of precedence is CANNOT, BOX_FULL, SHORT_CURRENCY, OK.
  bool shortfall = false;
  switch (b->type) {
    case Cost::PAY_CURRENCY:
      shortfall = p->PayCurrency < b->prc;
      break;
    case Cost::CURRENCY:
      // Paid and free currency count together here: 100 paid and 250 free cover a price of 300,
      // while a PAY_CURRENCY button at that price would fall short. The sum is taken in 64 bits so
      // it cannot overflow.
      shortfall = int64_t{p->PayCurrency} + p->FreeCurrency < b->prc;
      break;
    case Cost::MONEY:
      // Too little credit gives CANNOT and not a shortfall, and CANNOT is the result for which
      // InitAe greys a button.
      if (p->Credit < b->prc) return Possible::CANNOT;
      break;
    default:
      // Other cost types have no price test; only a remaining wait blocks them.
      if (b->wait > 0) return Possible::CANNOT;
      break;
  }
  const int owned = UserData::Chara() != nullptr ? UserData::Chara()->Count() : 0;
  if (owned >= p->CharaMax) return Possible::BOX_FULL;
  return shortfall ? Possible::SHORT_CURRENCY : Possible::OK;
}

bool Gacha::CheckPossibleAgain() const {
  for (const GachaData& g : ResultData.gachas) {
    if (g.type != gacha_result_data_.type) continue;
    const ButtonData* b = GetGachaButtonResultData(g, button_data_.cnt == 1 ? GachaType::ONE : GachaType::ELEVEN);
    // A full box or a currency shortfall still counts as possible here; the exact case is settled
    // when PushGachaButton runs. The answer comes from ResultData, so it follows the latest list
    // and not the button as it was pressed.
    return GetGachaPossible(b) != Possible::CANNOT;
  }
  return false;
}

std::vector<size_t> Gacha::ShownGachas(const std::vector<GachaData>& gachas) {
  std::vector<size_t> shown;
  bool used[3] = {false, false, false};
  // Keeps list order and returns indices: with three slots, the types PREMIUM, PREMIUM, GOLD, ADS
  // give 0, 2, 3.
  for (size_t i = 0; i < gachas.size() && shown.size() < PANEL_SLOTS; ++i) {
    const int kind = PanelKind(gachas[i].type);
    if (used[kind]) continue;  // one panel per kind: a second gacha of a kind has no place
    used[kind] = true;
    shown.push_back(i);
  }
  return shown;
}

int Gacha::WaitHours(int wait) {
  // Rounds to the nearest hour with a minimum of 1: 5399 gives 1, 5400 gives 2, and 600 would give
  // 0 but is shown as 1.
  const int hours = (wait + 1800) / 3600;
  return hours == 0 ? 1 : hours;
}

Gacha::AdLook Gacha::AdPanelLook(const ButtonData* one) {
  AdLook look;
  if (one == nullptr) return look;  // no button: no wait to read, none shown
  if (GetGachaPossible(one) == Possible::CANNOT) {
    look.time_left = true;
    look.hours = std::to_string(WaitHours(one->wait));
  } else {
    look.see_ads = true;
  }
  return look;
}

void Gacha::SetList(State next_state) {
  // Parks the scene and drops the old panels before the request, so nothing can be tapped until
  // the reply sets next_state.
  state_ = State::NONE;
  elements_.clear();
  if (TutorialGachaDone()) {
    auto api = Network::Api::Create<Network::ApiGachaList>(false);
    WebUtility::Connect<Network::ApiGachaList>(
        api, [this, next_state, life = life_.Take()](Network::ApiGachaList& a) {
          // The reply can arrive after the scene is gone, so the life token is tested before any
          // member is touched.
          if (!life) return;
          ResultData = a.Result();
          SetListSub(next_state);
        });
  } else {
    auto api = Network::Api::Create<Network::ApiTutorialGachaList>(false);
    WebUtility::Connect<Network::ApiTutorialGachaList>(
        api, [this, next_state, life = life_.Take()](Network::ApiTutorialGachaList& a) {
          if (!life) return;
          ResultData = a.Result();
          SetListSub(next_state);
        });
  }
}

void Gacha::SetListSub(State next_state) {
  for (const size_t i : ShownGachas(ResultData.gachas)) {
    const GachaData& g = ResultData.gachas[i];
    auto tex = Loader::Banner::LoadAsync(g.banner.value_or(""), g.oid.value_or(""));
    elements_.push_back({PanelAe(g.type), g, std::move(tex)});
  }
  // Set last, once elements_ is complete. START and AFTER_GACHA then wait for the banner loads
  // begun above.
  state_ = next_state;
}

// Rebuilds the panels without a request, so ResultData must already hold the list to show.
void Gacha::SetListGachaAfter(State next_state) {
  state_ = State::NONE;
  elements_.clear();
  SetListSub(next_state);
}

void Gacha::InitAe() {
  if (!ae_ || !ae_->Ready()) return;
  // The panel layers count downwards from Gacha1, so slot 2 is Gacha1 - 2. All are emptied first,
  // because a new list may fill fewer slots than the last one.
  for (int slot = 0; slot < PANEL_SLOTS; ++slot) ae_->Item(GS::Gacha1 - slot)->SetPlayer(nullptr);
  for (size_t i = 0; i < elements_.size() && i < PANEL_SLOTS; ++i) {
    Element& e = elements_[i];
    if (!e.Ae || !e.Ae->Ready()) continue;
    const ButtonData* one = GetGachaButtonResultData(e.Result, GachaType::ONE);
    const ButtonData* eleven = GetGachaButtonResultData(e.Result, GachaType::ELEVEN);
    const Possible p1 = GetGachaPossible(one), p11 = GetGachaPossible(eleven);
    auto picture = std::make_shared<Qv::AeLayerTexture>(e.Tex && e.Tex->Ready() ? e.Tex->Tex().Tex : nullptr);
    const int kind = PanelKind(e.Result.type);
    // The gold panel comes from a different file than the premium one but is addressed with the
    // same GachaA ids, so the layer numbers of the two files must agree.
    if (kind == 0 || kind == 1) {
      e.Ae->Item(GA::white)->SetString(PriceText(eleven));
      e.Ae->Item(GA::white2)->SetString(PriceText(one));
      e.Ae->SetItem(GA::GachaAd, picture);
      // Only gold buttons are swapped for a grey or normal layer. Tutorial and premium buttons
      // stay as they are and keep taking taps; PushGachaButton turns away what cannot be bought.
      if (kind == 1) {
        e.Ae->SetItem(GA::GachaBotton2, ButtonLayer(atlas_, p1 == Possible::CANNOT));
        e.Ae->SetItem(GA::GachaBotton, ButtonLayer(atlas_, p11 == Possible::CANNOT));
      }
    } else {
      e.Ae->SetItem(GC::GachaAd, picture);
      // The hours text is empty when the draw is available, which also clears what an earlier pass
      // left in the shared player.
      const AdLook look = AdPanelLook(one);
      e.Ae->Item(GC::SeeAds)->Visible = look.see_ads;
      e.Ae->Item(GC::TimeLeft)->Visible = look.time_left;
      e.Ae->Item(GC::red)->SetString(look.hours);
      e.Ae->SetItem(GC::GachaBotton, ButtonLayer(atlas_, p1 == Possible::CANNOT));
    }
    ae_->Item(GS::Gacha1 - static_cast<int>(i))->SetPlayer(e.Ae);
    e.Ae->Loop = true;
    e.Ae->Play();
  }
  ae_->Loop = true;
  ae_->Play();
}

// Reads the gacha from gacha_result_data_, so callers must set that first. Every path sets state_:
// back to MAIN, or on to one of the popup states.
void Gacha::PushGachaButton(GachaType type) {
  const ButtonData* b = GetGachaButtonResultData(gacha_result_data_, type);
  const Possible p = GetGachaPossible(b);
  // A missing button also yields CANNOT, so b is not null below this point.
  if (p == Possible::SHORT_CURRENCY || p == Possible::CANNOT) {
    state_ = State::MAIN;
    return;
  }
  // Copied because b points into gacha_result_data_, which UpdateMain overwrites while it goes
  // through the panels.
  button_data_ = *b;
  Popup::PlayDecision();
  if (p == Possible::BOX_FULL) {
    // Not null here, since BOX_FULL is returned only after the player data was found.
    const PlayerData* player = UserData::Player();
    int max_max = 0;
    if (const MasterConstants* c = MasterData::Constants()) max_max = c->Item(Id::CONSTANTS::MAX_CHARA_MAX).value;
    // The text depends on whether the box can still grow: with a limit of 300, a CharaMax of 300
    // takes GACHA_CHARA_OVER2 and 250 takes GACHA_CHARA_OVER.
    const Id::SYSTEM_TEXT id =
        player->CharaMax >= max_max ? Id::SYSTEM_TEXT::GACHA_CHARA_OVER2 : Id::SYSTEM_TEXT::GACHA_CHARA_OVER;
    const int owned = UserData::Chara() != nullptr ? UserData::Chara()->Count() : 0;
    popup_window_ = Popup::System::Open<Popup::OkWindow>(
        HomeText::Format(HomeText::Get(id), {std::to_string(owned), std::to_string(player->CharaMax)}));
    state_ = State::WAIT_POPUP;
    return;
  }
  popup_window_ = Popup::System::Open<Popup::GachaCheckWindow>(gacha_result_data_, button_data_, ae_gacha_check_,
                                                               atlas_box_, ae_box_);
  // Stays false while the check window is open; UpdateMain sets it to true when that window is
  // done.
  EndGachaPlay = false;
  state_ = State::WAIT_GACHA_CHECK;
}

void Gacha::OpenProbability() {
  Popup::PlayDecision();
  // The gacha's id is appended directly, so the URL_GACHA text must end where the number belongs.
  DialogWebView::OpenWebView(HomeText::Get(Id::SYSTEM_TEXT::URL_GACHA) + std::to_string(gacha_result_data_.id),
                             nullptr);
}

void Gacha::AfterGacha(const Network::Api::CommonReceiveResultData& receive, const GachaData& gacha,
                       const ButtonData& button) {
  // Must be filled before the check window reports a successful draw, because UpdateMain then
  // takes both the result layout and the tiles from it.
  CharaResultDatas = receive.charas;
  // Applied before the loop below, so that the owned characters it reads reflect what was just
  // received.
  UserData::CommonReceive(receive);
  if (const MasterChara* table = MasterData::Chara(); table != nullptr && UserData::Chara() != nullptr) {
    for (const CharaData& c : UserData::Chara()->Values()) {
      const Id::Atlas atlas = table->Item(c.CharaId).atlas;
      // Each atlas is requested once and stays in the map until OnDestroy deletes it; later draws
      // load only those not yet held.
      if (chara_atlas_dic_.count(atlas) == 0) chara_atlas_dic_[atlas] = Loader::Atlas::LoadAsync(atlas);
    }
  }
  switch (gacha.type) {
    case Type::ADS: Track("AdGacha"); break;
    case Type::GOLD: Track(button.cnt == 1 ? "GoldGacha1" : "GoldGacha11"); break;
    case Type::PREMIUM: Track(button.cnt == 1 ? "PayGacha1" : "PayGacha11"); break;
    default: break;
  }
}

void Gacha::UpdateHeader() {
  if (Header* h = Header::Instance()) h->UpdateAeString();
}

void Gacha::UpdateMain() {
  switch (state_) {
    case State::START:
      if (Loader::System::Loading()) break;
      if (Header* h = Header::Instance()) h->Open(ScrollViewQvCoin, AeScrollViewQvCoin);
      InitAe();
      LoaderScreen::In(LoaderScreen::Mode::Screen, 0.5f);
      state_ = State::FADE_IN;
      break;
    case State::FADE_IN:
      if (!LoaderScreen::IsBusy()) state_ = State::MAIN;
      break;
    case State::MAIN: {
      // The header is tested first, then the back button, then the panels, so one frame acts on
      // only one of them.
      if (Header* h = Header::Instance(); h != nullptr && h->Tap()) {
        state_ = State::HEADER;
        break;
      }
      if (ae_ && ae_->Ready() && ae_->Item(GS::HomeBack)->Tap()) {
        Popup::PlayDecision();
        LoaderScreen::Out(LoaderScreen::Mode::Screen, 0.5f);
        state_ = State::FADE_OUT;
        break;
      }
      for (const Element& e : elements_) {
        if (!e.Ae || !e.Ae->Ready()) continue;
        // Set before the tap tests because PushGachaButton and OpenProbability read it. Without a
        // tap it ends up holding the last ready panel, so outside a popup it does not name a
        // choice.
        gacha_result_data_ = e.Result;
        if (PanelKind(e.Result.type) < 2) {
          // On these panels GachaBotton2 is the single draw and GachaBotton the eleven; on the
          // other kind GachaBotton is the single draw.
          if (e.Ae->Item(GA::GachaBotton2)->Tap()) {
            PushGachaButton(GachaType::ONE);
            break;
          }
          if (e.Ae->Item(GA::GachaBotton)->Tap()) {
            PushGachaButton(GachaType::ELEVEN);
            break;
          }
          if (e.Ae->Item(GA::PercentageBotton)->Tap()) {
            OpenProbability();
            break;
          }
        } else {
          if (e.Ae->Item(GC::GachaBotton)->Tap()) {
            PushGachaButton(GachaType::ONE);
            break;
          }
          if (e.Ae->Item(GC::PercentageBotton)->Tap()) {
            OpenProbability();
            break;
          }
        }
      }
      break;
    }
    case State::HEADER:
      // A missing header counts as finished, so the scene cannot get stuck in this state.
      if (Header* h = Header::Instance(); h == nullptr || h->Done()) state_ = State::MAIN;
      break;
    case State::FADE_OUT:
      if (!LoaderScreen::IsBusy()) {
        Qv::SceneManager::LoadScene("Home");
        // Keeps later frames from asking for the scene change again.
        state_ = State::NONE;
      }
      break;
    case State::WAIT_GACHA_CHECK: {
      if (!popup_window_ || !popup_window_->Done()) break;
      EndGachaPlay = true;
      auto check = std::dynamic_pointer_cast<Popup::GachaCheckWindow>(popup_window_);
      // A window closed without a draw returns to MAIN with the panels as they were, since there
      // is no new list to show.
      if (check && check->Result()) {
        // The layout follows what came back, not the button's count.
        const auto& ae = SingleResultLayout(CharaResultDatas.size()) ? ae_result_a_ : ae_result_b_;
        popup_window_ = Popup::System::Open<Popup::GachaResultWindow>(CharaResultDatas, atlas_dialog_, ae,
                                                                      ae_chara_icons_, chara_atlas_dic_);
        state_ = State::WAIT_GACHA_RESULT;
      } else {
        state_ = State::MAIN;
      }
      break;
    }
    case State::WAIT_GACHA_RESULT: {
      if (!popup_window_ || !popup_window_->Done()) break;
      auto result = std::dynamic_pointer_cast<Popup::GachaResultWindow>(popup_window_);
      // Kept in a member because the wish to draw again is acted on only in AFTER_GACHA, once the
      // banners have loaded.
      gacha_check_window_result_ = result && result->Result();
      SetListGachaAfter(State::AFTER_GACHA);
      break;
    }
    case State::AFTER_GACHA: {
      // The fresh list's banners must be in before it is shown.
      if (Loader::System::Loading()) break;
      InitAe();
      if (!gacha_check_window_result_) {
        state_ = State::MAIN;
        break;
      }
      // Both values are copied first: the loop overwrites gacha_result_data_, and PushGachaButton
      // overwrites button_data_.
      const Type type = gacha_result_data_.type;
      const int count = button_data_.cnt;
      // The fallback when the new list no longer has a gacha of that type; PushGachaButton
      // replaces it when one is found.
      state_ = State::MAIN;
      for (const Element& e : elements_) {
        gacha_result_data_ = e.Result;
        if (e.Result.type != type) continue;
        // A repeat goes through the same checks as a press, against the new list's button. If the
        // currency no longer suffices, the scene simply stays in MAIN.
        PushGachaButton(count != 1 ? GachaType::ELEVEN : GachaType::ONE);
        break;
      }
      break;
    }
    case State::WAIT_POPUP:
      if (popup_window_ && popup_window_->Done()) state_ = State::MAIN;
      break;
    case State::NONE:
      break;
  }
  // Drawn after the state step and in every state, so the panels stay visible behind popups and
  // during fades.
  if (ae_ && ae_->Ready() && ae_->Active) ae_->Disp();
}

}  // namespace Home
