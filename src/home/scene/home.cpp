/*
 * Runs the home scene with two variables: SubState names the page shown, and state_ what the scene
 * is waiting for. Start builds the layout, creates the pages and begins three chained server
 * calls; the last reply moves state_ from NONE to START. UpdateMain then goes through loading and
 * fade-in to MAIN, where taps are taken. A tapped page or panel keeps control until it is Done,
 * and its Result picks what follows. Leaving passes through FADE_OUT, and OnDestroy ends the life
 * token so that late replies are dropped.
 */
#include "home/scene/home.h"

#include <algorithm>

#include "data/ids/ae_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/sound/bgm_player.h"
#include "data/ui/popup_system.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_player.h"
#include "framework/core/scene_manager.h"
#include "framework/debug/qv_debug.h"
#include "framework/draw/atlas.h"
#include "home/banner/banner.h"
#include "home/common/canvas_scaler.h"
#include "home/common/home_master.h"
#include "home/header/header.h"
#include "home/lists/scroll_view_vertical_list_chara.h"
#include "home/pages/chara_combine.h"
#include "home/pages/chara_disp.h"
#include "home/pages/chara_select.h"
#include "home/pages/detail.h"
#include "home/pages/page_util.h"
#include "home/popups/chara_profile_window.h"
#include "home/scene/home_layout.h"
#include "home/scene/home_tutorial.h"
#include "home/ticker/ticker.h"
#include "home/webview/dialog_web_view.h"
#include "net/client/api.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_home.h"
#include "net/endpoints/api_present.h"
#include "net/endpoints/api_quest.h"
#include "net/user/chara_data.h"
#include "net/user/stage_data.h"
#include "net/user/tutorial_data.h"
#include "net/user/user_data.h"
#include "platform/device/open_url.h"
#include "platform/device/scroll_view.h"
#include "platform/gfx/texture.h"
#include "platform/host/scenes.h"
#include "run/status/player_status.h"

namespace Home {

namespace {

using Platform::SceneObject;
using Platform::UiRect;

// A scroll view object with its content under `parent`.
Platform::ScrollView* MakeScrollView(SceneObject* parent, const char* name, SceneObject** obj_out,
                                     UiRect** content_out) {
  SceneObject* obj = SceneObject::Create(name, parent);
  obj->Attach<UiRect>();
  auto* sv = obj->Attach<Platform::ScrollView>();
  SceneObject* content = SceneObject::Create("Content", obj);
  auto* rect = content->Attach<UiRect>();
  sv->Content = rect;
  *obj_out = obj;
  *content_out = rect;
  return sv;
}

AeScrollView* MakeAeScrollView(SceneObject* parent, const char* name, SceneObject** obj_out) {
  UiRect* content = nullptr;
  // The content rect is shared by the scroll view and the AeScrollRect attached below, so elements
  // put under Parent move with the scrolling.
  MakeScrollView(parent, name, obj_out, &content);
  content->ChildLayout = UiRect::Layout::VERTICAL;
  auto* view = (*obj_out)->Attach<AeScrollView>();
  view->Parent = content->Owner()->Attach<AeScrollRect>();
  return view;
}

template <class List>
List* MakeCharaList(SceneObject* parent, const char* name, const Qv::TexturePtr& mask) {
  SceneObject* obj = nullptr;
  UiRect* content = nullptr;
  Platform::ScrollView* sv = MakeScrollView(parent, name, &obj, &content);
  auto* list = obj->Attach<List>();
  list->ScrollRect = sv;
  list->ElementSize = HomeLayout::kTileSize;
  list->MaxRawNum = HomeLayout::kTilesPerLine;
  list->Spacing = HomeLayout::kTileSpacing;
  list->MaskTex = mask;
  UiRect* view = obj->Attached<UiRect>();
  view->Size = {HomeLayout::kListW, HomeLayout::kListH};
  // Position is the centre, while the layout constants give a corner: a list at x 20 with width
  // 600 is placed at 320.
  view->Position = {HomeLayout::kListX + HomeLayout::kListW / 2, HomeLayout::kListY + HomeLayout::kListH / 2};
  content->Size = {HomeLayout::kListW, HomeLayout::kListH};
  // A fixed number of line objects is made up front and handed to the list as its pool, however
  // many characters are owned.
  for (int i = 0; i < HomeLayout::kPoolLines; ++i) {
    SceneObject* line = SceneObject::Create("Line" + std::to_string(i), content->Owner());
    line->Attach<UiRect>()->Size = {HomeLayout::kListW, HomeLayout::kTileSize.y};
    list->LineObject.push_back(line);
  }
  return list;
}

}  // namespace

// Ties the scene name to a factory, so that loading the scene creates a new object with a Home on
// it.
void RegisterHomeScene() {
  Platform::Scenes::Register(Home::SCENE_NAME,
                             [] { Platform::SceneObject::Create(Home::SCENE_NAME)->Attach<Home>(); });
}

Home::Home() = default;

Home::~Home() {
  OnDestroy();
}

bool Home::BannerSceneAllowed(const std::string& name) {
  // A banner names its scene from the server: only the menus that need no hand-over may be reached.
  return name == "Gacha" || name == "StageSelect";
}

void Home::BuildLayout() {
  SceneObject* root = Owner();
  SceneObject* canvas = SceneObject::Create("HomeCanvas", root);
  canvas->Attach<Platform::UiCanvas>();
  canvas->Attach<ScrollViewCanvas>();
  canvas->Attach<CanvasScalerSetting>();
  // An event system may already exist, and a second one is not made.
  if (Platform::UiEventSystem::Current() == nullptr)
    SceneObject::Create("EventSystem", root)->Attach<Platform::UiEventSystem>();

  // One white texel block: the mask shape of the list areas.
  std::vector<uint8_t> white(4 * 4 * 4, 0xFF);
  mask_tex_ = Platform::Texture::FromRgba(4, 4, white);

  AeScrollViewQvCoin = MakeAeScrollView(canvas, "ScrollViewQvCoin", &ScrollViewQvCoin);
  SceneObject* banner_obj = nullptr;
  AeScrollViewBanner = MakeAeScrollView(canvas, "ScrollViewBanner", &banner_obj);
  CharaIconListSelect = MakeCharaList<ScrollViewVerticalListSelect>(canvas, "CharaIconListSelect", mask_tex_);
  CharaIconListCombine = MakeCharaList<ScrollViewVerticalListCombine>(canvas, "CharaIconListCombine", mask_tex_);
}

// Null comes back both for a character without a master row and for an atlas that LoadCharaAtlas
// has not entered in the dictionary.
std::shared_ptr<Qv::Atlas> Home::CharaAtlasOf(int32_t chara_id) const {
  const MasterChara::Items* row = HomeMaster::Chara(chara_id);
  if (row == nullptr) return nullptr;
  const auto it = CharaAtlasDic.find(row->atlas);
  return it != CharaAtlasDic.end() ? it->second : nullptr;
}

std::shared_ptr<Popup::BaseWindow> Home::OpenCharaProfile(int32_t uid) const {
  const CharaData* c = HomePage::Owned(uid);
  // A character that isn't owned still opens the window, with a null character atlas.
  return Popup::System::Open<Popup::CharaProfileWindow>(uid, AtlasDialog, AeCharaProfile, AtlasCharaIcon,
                                                        AeCharaIcon,
                                                        c != nullptr ? CharaAtlasOf(c->CharaId) : nullptr);
}

void Home::Start() {
  // The layout comes first: the scroll views and lists must exist before the pages and replies
  // that use them.
  BuildLayout();
  const PlayerData* player = UserData::Player();
  SelectCharaUid = player != nullptr ? player->SelectCharaUID : 0;

  Atlas = Loader::Atlas::LoadAsync(Id::Atlas::Home);
  CharaAtlasDic.clear();
  LoadCharaAtlas();
  AtlasCharaIcon = Loader::Atlas::LoadAsync(Id::Atlas::CharaIcon);
  AtlasDialog = Loader::Atlas::LoadAsync(Id::Atlas::Dialog);

  detail_ = std::make_unique<Detail>(this);
  chara_disp_ = std::make_unique<CharaDisp>(this);
  chara_disp_->Open();
  chara_select_ = std::make_unique<CharaSelect>(this);
  chara_combine_ = std::make_unique<CharaCombine>(this);
  Header::Create();
  // The ticker gets the address of TickerStr, so the home reply refills that same vector.
  ticker_ = std::make_unique<Ticker>(&TickerStr);
  banner_ = std::make_unique<Banner>();

  AeCharaProfile = Loader::AePlayer::LoadAsync(Id::Ae::CharaProfile, AtlasDialog, false);
  AeCharaIcon = Loader::AePlayer::LoadAsync(Id::Ae::CharaIcon, AtlasCharaIcon, false);

  SubState = HomeSubState::CHARA_DISP;
  state_ = State::NONE;
  // Comes after the pages and banner are created, because the first reply uses banner_ and
  // chara_disp_.
  StartCalls();
  // Runs only while the first tutorial is unfinished and a script source has been set.
  if (!TutorialHooks::IsFirstEnd() && TutorialHooks::CurrentScript) TutorialHooks::Start(TutorialHooks::CurrentScript());
}

void Home::StartCalls() {
  // One watch is taken and copied into all three callbacks, so ending life_ once stops the whole
  // chain.
  const Qv::LifeToken::Watch life = life_.Take();
  auto home_load = Network::Api::Create<Network::ApiHomeLoad>(false);
  WebUtility::Connect<Network::ApiHomeLoad>(home_load, [this, life](Network::ApiHomeLoad& api) {
    if (!life) return;
    const auto& r = api.Result();
    TickerStr.clear();
    // A ticker without text becomes an empty string, so the number of entries matches the reply.
    for (const auto& t : r.tickers) TickerStr.push_back(t.text.value_or(std::string()));
    banner_->Load(chara_disp_->Ae(), Atlas, r.banners, AeScrollViewBanner);
    Ranking = r.ranking;
    // Each call starts inside the reply before it, so the three run one after another and the
    // scene opens with both badges known.
    auto presents = Network::Api::Create<Network::ApiUserPresentList>(false);
    WebUtility::Connect<Network::ApiUserPresentList>(presents, [this, life](Network::ApiUserPresentList& p) {
      if (!life) return;
      const auto& boxes = p.Result().present_boxes;
      // One present not yet received is enough to light the badge; an empty list leaves it off.
      NoticeBadge = std::any_of(boxes.begin(), boxes.end(), [](const auto& b) { return !b.rcvd; });
      auto quests = Network::Api::Create<Network::ApiQuestList>(false);
      WebUtility::Connect<Network::ApiQuestList>(quests, [this, life](Network::ApiQuestList& q) {
        if (!life) return;
        const auto& list = q.Result().quests;
        // Only quests in STATE_CLEAR light the badge.
        QuestBadge = std::any_of(list.begin(), list.end(), [](const auto& e) {
          return e.state == Network::ApiQuestList::QuestState::STATE_CLEAR;
        });
        // The single way out of the first NONE: until this reply arrives UpdateMain keeps drawing
        // but takes no taps.
        state_ = State::START;
      });
    });
  });
}

// Adds the atlases of the owned characters and removes none, so a repeated call loads just those
// still lacking.
void Home::LoadCharaAtlas() {
  const CharaDataList* list = UserData::Chara();
  if (list == nullptr) return;
  for (const CharaData& c : list->Values()) {
    const MasterChara::Items* row = HomeMaster::Chara(c.CharaId);
    // A character without a master row is logged and skipped, so the others still load.
    if (row == nullptr) {
      HomeMaster::LogMissingChara(c.UID, c.CharaId);
      continue;
    }
    // Characters can share an atlas. The check comes before LoadAsync because emplace would
    // evaluate the load even when the key exists.
    if (CharaAtlasDic.count(row->atlas) == 0) CharaAtlasDic.emplace(row->atlas, Loader::Atlas::LoadAsync(row->atlas));
  }
}

void Home::OpenCharaDisp() {
  chara_disp_->Open();
}
void Home::OpenCharaSelect() {
  chara_select_->Open();
}
void Home::OpenCharaCombine() {
  chara_combine_->Open();
}
void Home::ChangeCharaSelect() {
  chara_select_->ChangeChara();
}
void Home::ChangeCharaCombine() {
  chara_combine_->ChangeChara();
}
void Home::ChangeDetail(bool decisive_button_enable) {
  detail_->Change(true, decisive_button_enable);
}

void Home::SetListsActive(bool select, bool combine) {
  // Either list pointer may be null, as OnDestroy clears both.
  if (CharaIconListSelect != nullptr) CharaIconListSelect->Owner()->SetActive(select);
  if (CharaIconListCombine != nullptr) CharaIconListCombine->Owner()->SetActive(combine);
}

void Home::ToCharaSelect() {
  // The three To methods follow one pattern: bring the page in, switch SubState so that updates
  // and drawing go to it, adjust the detail panel, then wait in the page's own state until it is
  // Done.
  chara_select_->In();
  SubState = HomeSubState::CHARA_SELECT;
  ChangeDetail(false);
  state_ = State::CHARA_SELECT;
}

void Home::ToCharaCombine() {
  chara_combine_->In();
  SubState = HomeSubState::CHARA_COMBINED;
  ChangeDetail(false);
  state_ = State::CHARA_COMBINE;
  // The combine tutorial starts on every entry to this page until its MIX_END flag is set.
  const TutorialData* tutorial = UserData::Tutorial();
  if (tutorial != nullptr && !tutorial->Check(Id::TUTORIAL_FLAGS::MIX_END))
    TutorialHooks::Start(Id::Bytes::Tutorial_Script08_CharaCombine);
}

void Home::ToCharaDisp() {
  chara_disp_->In(true);
  SubState = HomeSubState::CHARA_DISP;
  // The main page is the one that passes true for the panel's decisive button; the two list pages
  // pass false.
  ChangeDetail(true);
  state_ = State::CHARA_DISP;
}

void Home::ChangeScene(const std::string& next_scene) {
  // Only the fade begins here. The scene name is kept until UpdateMain sees the fade finished and
  // loads it.
  LoaderScreen::Out(LoaderScreen::Mode::Screen, FADE_TIME);
  next_scene_ = next_scene;
  state_ = State::FADE_OUT;
}

void Home::BannerFunc(const Network::ApiHomeLoad::BannerData& banner) {
  HomePage::Decision();
  // A banner without a value acts on an empty string, which the scene check refuses.
  const std::string value = banner.value.value_or(std::string());
  switch (static_cast<Id::FUNCTION_TYPE>(banner.function_type)) {
    case Id::FUNCTION_TYPE::JUMP_SCENE:
      if (BannerSceneAllowed(value))
        ChangeScene(value);
      else
        Qv::QvDebug::LogWarning("home: a banner names the scene \"" + value + "\", which it may not open");
      break;
    case Id::FUNCTION_TYPE::WEB_VIEW:
      DialogWebView::OpenWebView(value, nullptr);
      break;
    case Id::FUNCTION_TYPE::OPEN_URL:
      Platform::OpenUrl::Open(value);
      break;
    // Function types not handled here do nothing beyond the decision call above.
    default:
      break;
  }
}

void Home::StepStart() {
  // The server chain can finish before the files do, so this step repeats until the loader is
  // idle; the calls below need loaded animations.
  if (Loader::System::Loading()) return;
  detail_->Start();
  chara_disp_->In(false);
  if (Header* header = Header::Instance()) header->Open(ScrollViewQvCoin, AeScrollViewQvCoin);
  ticker_->Start();
  banner_->Start();
  BgmPlayer::Play(Id::Bgm::bgm_001, FADE_TIME, true);
  LoaderScreen::In(LoaderScreen::Mode::Screen, FADE_TIME);
  // Taps wait until the fade is over, as StepMain runs only in MAIN.
  state_ = State::FADE_IN;
}

void Home::StepMain() {
  Header* header = Header::Instance();
  if (header != nullptr && header->Tap()) {
    // The lists are hidden while the header has control; UpdateMain shows the current page's list
    // again when the header is done.
    SetListsActive(false, false);
    state_ = State::HEADER;
  }
  if (detail_->Tap()) {
    state_ = State::CHARA_DETAIL;
    return;
  }
  // A tap taken by the header stops here, so the banner and the page beneath don't react to it as
  // well.
  if (state_ == State::HEADER) return;
  // Banner taps count only while the main page (which carries the strip) is shown: elsewhere the quads
  // of its last drawing lie under the list pages.
  if (SubState == HomeSubState::CHARA_DISP) {
    if (const auto banner = banner_->TapBanner()) {
      BannerFunc(*banner);
      return;
    }
  }
  switch (SubState) {
    case HomeSubState::CHARA_DISP:
      // When a page takes a tap, state_ moves to that page's state, where UpdateMain waits for its
      // result.
      if (chara_disp_->Tap()) state_ = State::CHARA_DISP;
      break;
    case HomeSubState::CHARA_SELECT:
      if (chara_select_->Tap()) state_ = State::CHARA_SELECT;
      break;
    default:
      if (chara_combine_->Tap()) state_ = State::CHARA_COMBINE;
      break;
  }
}

void Home::HandOver() {
  // The selected character's levels and skill go to the run's static hand-over.
  if (const CharaData* c = HomePage::Owned(SelectCharaUid)) {
    PlayerStatus::CharaUId = SelectCharaUid;
    PlayerStatus::CharaId = c->CharaId;
    PlayerStatus::ShadowLevel = c->LvBranch;
    PlayerStatus::SpeedLevel = c->LvMaxSpeed;
    PlayerStatus::JumpLevel = c->LvJump;
    PlayerStatus::FlightLevel = c->LvFlight;
    PlayerStatus::Skill = static_cast<RunSkill::SKILL>(c->SkillId);
    PlayerStatus::SkillLevel = c->LvSkill;
  }
  // During the first tutorial the stage menu is skipped: the tutorial stage is set, the header
  // removed and the target replaced by the game scene.
  if (!TutorialHooks::IsFirstEnd()) {
    StageData::StageId = StageData::TUTORIAL_STAGE_ID;
    if (Header* header = Header::Instance()) header->Destroy();
    next_scene_ = "MainGame";
  }
}

void Home::UpdateMain() {
  // After OnDestroy the pages and atlases are gone, so a late update must not reach them.
  if (ended_) return;
  detail_->Update();
  switch (SubState) {
    // The shown page is updated before the state switch, so its Done and Result are fresh when
    // they are read below.
    case HomeSubState::CHARA_DISP: chara_disp_->Update(); break;
    case HomeSubState::CHARA_SELECT: chara_select_->Update(); break;
    default: chara_combine_->Update(); break;
  }
  ticker_->Update();
  // The strip catches drags only while its page is shown.
  banner_->SetTouchEnabled(SubState == HomeSubState::CHARA_DISP);
  banner_->Update();

  switch (state_) {
    case State::NONE:
      break;
    case State::START:
      StepStart();
      break;
    case State::FADE_IN:
      if (!LoaderScreen::IsBusy()) state_ = State::MAIN;
      break;
    case State::MAIN:
      StepMain();
      break;
    case State::HEADER:
      if (Header::Instance() == nullptr || Header::Instance()->Done()) {
        SetListsActive(SubState == HomeSubState::CHARA_SELECT, SubState == HomeSubState::CHARA_COMBINED);
        // Only the select page makes this extra check on returning from the header.
        if (SubState == HomeSubState::CHARA_SELECT) chara_select_->CharaExtensionCheck();
        state_ = State::MAIN;
      }
      break;
    case State::CHARA_DETAIL:
      if (detail_->Done()) {
        const int result = detail_->Result();
        // From the detail panel, 1 starts a combination, 0 returns to the page, and any other
        // result leaves for the stage menu.
        if (result == 1) {
          chara_combine_->StartCombine();
          state_ = State::CHARA_COMBINE;
        } else if (result == 0) {
          state_ = State::MAIN;
        } else {
          LoaderScreen::Out(LoaderScreen::Mode::Screen, FADE_TIME);
          next_scene_ = "StageSelect";
          state_ = State::FADE_OUT;
        }
      }
      break;
    case State::CHARA_DISP:
      if (chara_disp_->Done()) {
        const int result = chara_disp_->Result();
        // Results 1 and 2 open the select and combine pages, 3 or more leaves for Gacha, and the
        // rest return to MAIN.
        if (result == 1) {
          ToCharaSelect();
        } else if (result == 2) {
          ToCharaCombine();
        } else if (result >= 3) {
          LoaderScreen::Out(LoaderScreen::Mode::Screen, FADE_TIME);
          next_scene_ = "Gacha";
          state_ = State::FADE_OUT;
        } else {
          state_ = State::MAIN;
        }
      }
      break;
    case State::CHARA_SELECT:
      if (chara_select_->Done()) {
        const int result = chara_select_->Result();
        // 2 goes across to the other list page and 1 back to the main page; the combine case below
        // mirrors this.
        if (result == 2)
          ToCharaCombine();
        else if (result == 1)
          ToCharaDisp();
        else
          state_ = State::MAIN;
      }
      break;
    case State::CHARA_COMBINE:
      if (chara_combine_->Done()) {
        const int result = chara_combine_->Result();
        if (result == 2)
          ToCharaSelect();
        else if (result == 1)
          ToCharaDisp();
        else
          state_ = State::MAIN;
      }
      break;
    case State::FADE_OUT:
      if (!LoaderScreen::IsBusy()) {
        // Must run before LoadScene, since it fills the values for the run and may replace
        // next_scene_ with "MainGame".
        if (next_scene_ == "StageSelect") HandOver();
        Qv::SceneManager::LoadScene(next_scene_);
        // NONE keeps the load from being asked for again on the next update.
        state_ = State::NONE;
      }
      break;
  }
  // Drawing comes last, so a page switched to in this update is already the one drawn.
  Draw();
}

void Home::Draw() {
  // The detail panel is submitted first, then the current page, then the ticker.
  detail_->Disp();
  switch (SubState) {
    case HomeSubState::CHARA_SELECT: chara_select_->Disp(); break;
    case HomeSubState::CHARA_DISP: chara_disp_->Disp(); break;
    default: chara_combine_->Disp(); break;
  }
  ticker_->Disp();
}

void Home::OnDestroy() {
  // The destructor calls this too, so the flag makes a second call do nothing.
  if (ended_) return;
  ended_ = true;
  // Ended before anything is released, so a reply arriving later returns before it touches the
  // pages.
  life_.End();
  HomePage::Delete(AeCharaIcon);
  HomePage::Delete(AeCharaProfile);
  if (ticker_) ticker_->Destroy();
  // The pages are destroyed while the atlases still exist; those are deleted below.
  if (chara_combine_) chara_combine_->Destroy();
  if (chara_select_) chara_select_->Destroy();
  if (chara_disp_) chara_disp_->Destroy();
  if (detail_) detail_->Destroy();
  for (auto* atlas : {&AtlasDialog, &AtlasCharaIcon}) {
    if (*atlas) (*atlas)->Delete();
    atlas->reset();
  }
  for (auto& [id, atlas] : CharaAtlasDic) {
    // An entry can hold a null pointer, so each is tested before Delete.
    if (atlas) atlas->Delete();
  }
  CharaAtlasDic.clear();
  if (Atlas) Atlas->Delete();
  Atlas.reset();
  if (banner_) banner_->Destroy();
  TutorialHooks::End();
  // The lists' pools go with their objects; the pages' tile lists hold no pool players after Close.
  CharaIconListSelect = nullptr;
  CharaIconListCombine = nullptr;
}

}  // namespace Home
