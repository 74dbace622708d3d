/*
 * Runs one play session as a step machine. Start creates the objects and queues the loads;
 * UpdateMain then runs one step per call and draws. The steps go from loading through the fade and
 * countdown to play, and from a clear or a death to the result screen, which leads back to the
 * countdown or on to the next scene. A retry keeps the loaded objects and resets them in place, so
 * new per-run state needs a reset in RetryReset as well as in Start. DistanceLimiter shifts world
 * positions back when the runner gets far.
 */
#include "run/scene/main_game.h"

#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_bytes.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_chara.h"
#include "data/master/master_constants.h"
#include "data/master/master_constants_float.h"
#include "data/master/master_data.h"
#include "data/master/master_tutorial_item.h"
#include "data/sound/bgm_player.h"
#include "data/sound/voice_player.h"
#include "framework/ae/ae_player.h"
#include "framework/core/scene_manager.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "net/user/player_data.h"
#include "net/user/stage_data.h"
#include "net/user/user_data.h"
#include "platform/host/clock.h"
#include "platform/host/random.h"
#include "run/background/kelmo_bg.h"
#include "run/camera/g_camera.h"
#include "run/countdown/ready.h"
#include "run/course/box.h"
#include "run/effects/run_effects.h"
#include "run/hunter/option_hunter.h"
#include "run/objects/coin.h"
#include "run/objects/kui.h"
#include "run/objects/power.h"
#include "run/objects/slime.h"
#include "run/player/obj_player.h"
#include "run/scene/run_sound.h"
#include "run/scene/run_trace.h"
#include "run/scene/run_tutorial.h"
#include "run/shadow/shadow.h"
#include "run/skills/player_skill.h"
#include "run/status/player_status.h"
#include "run/status/player_status_edit.h"
#include "run/ui/in_game_ui.h"
#include "run/ui/pause.h"
#include "run/ui/retry.h"

namespace {

int ConstI(Id::CONSTANTS id) { return MasterData::Constants()->Item(id).value; }
float ConstF(Id::CONSTANTSFLOAT id) { return MasterData::ConstantsFloat()->Item(id).value; }

Id::Atlas FloorAtlas(MainGamePlayerData::TYPE type) {
  switch (type) {
    case MainGamePlayerData::TYPE::MIRELLE:
      return Id::Atlas::Stage_mirelle;
    case MainGamePlayerData::TYPE::NIMBA:
      return Id::Atlas::Stage_quasar3;
    default:
      return Id::Atlas::Stage_kelmo;
  }
}

}  // namespace

MainGame::MainGame() : stage_data_(std::make_unique<StageData>()) {}
MainGame::~MainGame() = default;

// Game time, scaled by slow_rate_. Timers that must run in real time read the clock directly, as
// DEAD_ACT does.
float MainGame::GetDeltaTime() { return Platform::GetClock().DeltaTime() * slow_rate_; }
// Game time counted in 60 Hz frames: 1/30 s gives 2, or 1 with slow_rate_ at 0.5.
float MainGame::GetFrame() { return GetDeltaTime() * 60.0f; }

void MainGame::ResetAdItem() { AdLimitCount = ConstI(Id::CONSTANTS::AD_ITEM_LIMITER); }

void MainGame::Start() {
  // 1. caps from the master constants
  DISTANCE_MAX = MasterData::Constants()->GetULong(Id::CONSTANTS::GAME_MAX_LENGTH_HI);
  PLAY_TIME_MAX = static_cast<float>(ConstI(Id::CONSTANTS::GAME_PLAY_TIME));
  AD_POWER_MAX = ConstI(Id::CONSTANTS::AD_POWER_MAX);
  slow_rate_ = 1.0f;
  ResetAdItem();

  // 2.
  mStep = STEP::INIT;
  stage_clear_flag_ = false;
  retry_disp_ = false;
  // Without user data any distance above 0 counts as a record.
  best_score_ = UserData::Player() != nullptr ? UserData::Player()->MaxDistance : 0;

  // 3. the character
  const int chara_no = PlayerStatus::CharaId;
  player_data_ = MainGamePlayerData::GetPlayerData(chara_no);
  kui_colRect_ = MainGamePlayerData::GetColRect(chara_no);
  item_colRect_ = MainGamePlayerData::GetColRectItem(chara_no);
  box_colRect_ = MainGamePlayerData::GetColRectBox(chara_no);
  atk_colRect_ = MainGamePlayerData::GetColRectAttack(chara_no);
  // The editor is optional, so a scene without an owner or attachment still starts.
  status_edit_ = Owner() != nullptr ? Owner()->Attached<PlayerStatusEdit>() : nullptr;
  if (status_edit_ != nullptr) {
    status_edit_->Init(chara_no);
    status_edit_->UpdateBaseSpeed(chara_no);
  }

  // 4. atlases
  stage_atlas_ = Loader::Atlas::LoadAsync(FloorAtlas(player_data_.Type));
  kui_atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::Kui);
  chara_atlas_ = Loader::Atlas::LoadAsync(player_data_.AtlasId);
  ingameui_atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::InGameUI);

  // 5.
  ingameui_ = std::make_unique<InGameUI>();
  ingameui_->Create(ingameui_atlas_);
  pause_ae_ = Loader::AePlayer::LoadAsync(Id::Ae::Pause, ingameui_atlas_, false);

  // 6.
  bg_ = std::make_unique<KelmoBg>();
  bg_->Create();
  // Stays ahead of ObjPlayer::init, which reads StageData::SLane for the start height.
  stage_data_->Init();

  // 7.
  const auto type = player_data_.Type;
  _player = std::make_unique<ObjPlayer>();
  _player->init(type);
  _shadow = std::make_unique<Shadow>();
  _shadow->Create(type);
  _sacrifice = std::make_unique<Sacrifice>();
  _sacrifice->Create();
  player_skill_ = std::make_unique<PlayerSkill>(PlayerStatus::Skill, PlayerStatus::SkillLevel);

  // 8.
  skill_ef_ = std::make_unique<SkillEF>();
  skill_ef_->Create();
  jump_ef_ = std::make_unique<JumpEF>();
  jump_ef_->Create();
  coin_ = std::make_unique<Coin>();
  coin_->Create();
  coinfall_ = std::make_unique<CoinFall>();
  coinfall_->Create();
  power_ = std::make_unique<Power>();
  power_->Create();
  kui_ = std::make_unique<Kui>();
  kui_->Create(kui_atlas_);
  kuianime_ = std::make_unique<KuiAnime>();
  kuianime_->Create(static_cast<int>(type));
  slime_ = std::make_unique<Slime>();
  slime_->Create();
  optionhunter_ = std::make_unique<OptionHunter>();
  optionhunter_->Create();
  snatchshadow_ = std::make_unique<SnatchShadow>();
  snatchshadow_->Create(type);
  effect_ = std::make_unique<InGameEF>();
  effect_->Create();
  adcoinpop_ = std::make_unique<AdCoinPop>();
  adcoinpop_->Create(ingameui_atlas_);
  retry_ = std::make_unique<Retry>();
  retry_->Create();
  ready_ = std::make_unique<Ready>();
  ready_->Create();
  pause_ = std::make_unique<Pause>();
  pause_->Create();
  stageclear_ = std::make_unique<StageClear>();
  stageclear_->Create();
  box_ = std::make_unique<Box>();
  box_->Create();
  FirstBox();

  // 9.
  _stage_camera = std::make_unique<GCamera>();
  _stage_camera->init(*_player);
  camera_setting_.SpeedMin = ConstF(Id::CONSTANTSFLOAT::CAMERA_SPEED_MIN);
  camera_setting_.SpeedMax = ConstF(Id::CONSTANTSFLOAT::CAMERA_SPEED_MAX);
  camera_setting_.CameraZMin = ConstF(Id::CONSTANTSFLOAT::CAMERA_ZMIN);
  camera_setting_.CameraZMax = ConstF(Id::CONSTANTSFLOAT::CAMERA_ZMAX);
  camera_setting_.CameraChangeRate = ConstF(Id::CONSTANTSFLOAT::CAMERA_CHANGE_RATE);

  // 10.
  DefalutShadow();

  // 11.
  if (auto* layer = Qv::Graphic::GetLayer(Qv::Layer::MAIN); layer != nullptr && layer->Camera() != nullptr)
    main_layer_pos_ = layer->Camera()->Position();
  // The layer camera's own position is saved above first, because OnDestroy puts it back.
  UpdateMainLayer(true);

  // 12. The reader is dropped at once: the loader completes the read on its own, and LOAD waits for it
  // with every other load.
  Loader::Bytes::LoadAsync(Id::Bytes::Tutorial_Script04_InGame01);
  // Set last: UpdateMain and OnDestroy do nothing until then, so neither meets an object that
  // isn't there yet.
  started_ = true;
}

void MainGame::OnDestroy() {
  if (!started_) return;
  // Cleared at once, so a second call does nothing.
  started_ = false;
  _stage_camera.reset();
  box_->Delete();
  stageclear_->Delete();
  pause_->Delete();
  ready_->Delete();
  retry_->Delete();
  adcoinpop_->Delete();
  effect_->Delete();
  snatchshadow_->Delete();
  optionhunter_->Delete();
  slime_->Delete();
  kuianime_.reset();
  kui_->Delete();
  power_->Delete();
  coinfall_->Delete();
  coin_->Delete();
  jump_ef_->Delete();
  skill_ef_->Delete();
  _sacrifice->Delete();
  _shadow->Delete();
  bg_->Delete();
  if (pause_ae_) pause_ae_->Delete();
  pause_ae_.reset();
  ingameui_->Delete();
  // The atlases are released after the objects that were created from them.
  stage_atlas_.reset();
  kui_atlas_.reset();
  chara_atlas_.reset();
  ingameui_atlas_.reset();
  if (auto* layer = Qv::Graphic::GetLayer(Qv::Layer::MAIN); layer != nullptr && layer->Camera() != nullptr)
    layer->Camera()->SetPosition(main_layer_pos_);
  if (const auto& end = RunTutorial::Get().end_script) end();
  // Static, so a slow-down still active would outlast this scene.
  slow_rate_ = 1.0f;
}

// Start calls this after creating box_, RetryReset after clearing it; the other way round the
// clear would take the first box away.
void MainGame::FirstBox() { box_->Init(0.0f, -512.0f, 10.0f, 3.0f, box_->getBuf()); }

void MainGame::DefalutShadow() {
  // Half the level, rounded down: level 5 gives 2 shadows.
  const int n = static_cast<int>(static_cast<float>(PlayerStatus::ShadowLevel) * 0.5f);
  for (int i = 0; i < n; ++i) _shadow->AddShadow();
}

uint64_t MainGame::GetDist() const {
  if (!_player) return 0;
  // Two pixels count as one unit, and the fraction is cut off below: x = 301 with xx = 500 gives
  // 150 + 500 = 650.
  const float half = _player->x * 64.0f / 128.0f;
  // A body left of the origin (only after a LEFT push at the very start) counts as 0.
  const uint64_t whole = half > 0.0f ? static_cast<uint64_t>(half) : 0;
  const uint64_t d = whole + _player->xx;
  return d > DISTANCE_MAX ? DISTANCE_MAX : d;
}

void MainGame::SetPause(bool pause) {
  if (pause_) pause_->SetPause(pause);
}

bool MainGame::IsPause() const { return pause_ ? pause_->IsPause() : false; }

// Needs the camera, which exists only from Start to OnDestroy.
Platform::Vector2 MainGame::CameraPos() const { return _stage_camera->_camera_pos; }

// The switch works on a copy of mStep, so a change made in a case takes effect on the next call;
// the draw at the end already sees the new step.
void MainGame::UpdateMain() {
  if (!started_) return;
  shifts_this_frame_ = 0;
  const STEP step = mStep;
  switch (step) {
    case STEP::INIT:
      LoaderScreen::Out(LoaderScreen::Mode::Screen, 0.0f);
      mStep = STEP::LOAD;
      break;
    case STEP::LOAD:
      if (Loader::System::Loading()) break;
      Load();
      mStep = STEP::FIN;
      break;
    case STEP::FIN:
      // Waits for the fade started in Load or RetryReset.
      if (LoaderScreen::IsBusy()) break;
      ready_->Start();
      mStep = STEP::READY;
      break;
    case STEP::READY:
      if (!ready_->IsEnd()) break;
      // StartGameMusic also moves mStep to GAME.
      StartGameMusic();
      break;
    case STEP::GAME:
      // A load still running holds the game itself, while drawing goes on.
      if (!Loader::System::Loading()) GameFrame();
      break;
    case STEP::STAGE_CLEAR:
      if (!stageclear_->IsEnd()) break;
      HandOver(true);
      mStep = STEP::GAMESTATE_END;
      break;
    case STEP::DEAD_ACT:
      _sacrifice->updateAll(_player->y);
      // Real time, so slow motion doesn't prolong the wait after a death.
      dead_time_ -= Platform::GetClock().DeltaTime();
      if (dead_time_ > 0.0f) break;
      HandOver(false);
      mStep = STEP::GAMESTATE_END;
      break;
    case STEP::GAMESTATE_END:
      retry_->Update(true);
      if (retry_->IsRetry()) {
        LoaderScreen::Out(LoaderScreen::Mode::Screen, 1.0f);
        mStep = STEP::RETRY_FOUT;
      } else if (retry_->IsEnd()) {
        LoaderScreen::Out(LoaderScreen::Mode::Screen, 1.0f);
        mStep = STEP::FOUT;
      }
      break;
    case STEP::RETRY_FOUT:
      retry_->Update(false);
      if (LoaderScreen::IsBusy()) break;
      RetryReset();
      break;
    case STEP::FOUT:
      retry_->Update(false);
      if (!LoaderScreen::IsBusy()) mStep = STEP::QUIT;
      break;
    case STEP::QUIT:
      Qv::SceneManager::LoadScene(mNextScene);
      // Keeps the scene request from being repeated on the next call.
      mStep = STEP::NONE;
      break;
    case STEP::NONE:
      break;
  }
  // Drawing starts with the call that finishes Load, when the queued assets have arrived.
  if (mStep != STEP::INIT && mStep != STEP::LOAD) DrawFrame();
}

void MainGame::Load() {
  // The frame count is read only after loading; UpdateNimba picks its airborne frames by it.
  if (chara_atlas_) _player->SetCharaAtlasCount(chara_atlas_->Length());
  ingameui_->Play(StageData::IsTutorial());
  adcoinpop_->PrepareGlyphs();
  LoaderScreen::In(LoaderScreen::Mode::Screen, 0.5f);
  if (StageData::IsTutorial()) PlaceTutorialItems();
  BgmPlayer::Stop(0.0f);
}

void MainGame::PlaceTutorialItems() {
  for (const auto& item : MasterData::TutorialItem()->ItemList()) {
    switch (item.item_type) {
      case Id::ITEM_TYPE::SHADOW:
        power_->AddPower(item.xpos, item.ypos, false);
        break;
      case Id::ITEM_TYPE::SKILL:
        // Passing true makes it type 1 without a random draw.
        power_->AddPower(item.xpos, item.ypos, true);
        break;
      case Id::ITEM_TYPE::KUI_WATER:
      case Id::ITEM_TYPE::KUI_WIND:
        TutorialKuiAdd(item.xpos, item.ypos);
        break;
      case Id::ITEM_TYPE::COIN:
        coin_->AddCoin(item.xpos, item.ypos);
        break;
      default:
        break;
    }
  }
}

void MainGame::StartGameMusic() {
  // Draws up to 89 play bgm_002, higher ones bgm_102.
  const int r = Platform::Random::Range(0, 99);
  BgmPlayer::Play(r <= 89 ? Id::Bgm::bgm_002 : Id::Bgm::bgm_102, 0.5f, true);
  const auto& chara = MasterData::Chara()->Item(PlayerStatus::CharaId);
  VoicePlayer::Play(chara.voice_2, 0.0f);
  mStep = STEP::GAME;
  const auto& hooks = RunTutorial::Get();
  // The hooks are tested before use because each may be unset; the script starts only when
  // first_end reports false and the scene name matches.
  if (hooks.first_end && hooks.scene_name && hooks.start_script && !hooks.first_end() &&
      Qv::SceneManager::SceneName() == hooks.scene_name())
    hooks.start_script();
}

void MainGame::HandOver(bool clear) {
  const uint64_t d = GetDist();
  retry_disp_ = true;
  const int uid = UserData::Player() != nullptr ? UserData::Player()->SelectCharaUID : 0;
  // The tutorial flag is passed on only with a clear, so a death in the tutorial is reported as an
  // ordinary one.
  const bool tutorial = clear && StageData::IsTutorial();
  // Whole seconds, cut off: 83.9 becomes 83.
  const int seconds = static_cast<int>(play_time_);
  if (RunTrace::On())
    RunTrace::Event("result uid=%d dist=%llu coin=%d time=%d clear=%d tutorial=%d", uid,
                    static_cast<unsigned long long>(d), Coin::GetScore(), seconds, clear ? 1 : 0, tutorial ? 1 : 0);
  retry_->StartRetry(uid, d, Coin::GetScore(), seconds, clear, tutorial);
  // Equalling the best distance isn't a record.
  if (d > best_score_) {
    best_score_ = d;
    retry_->StartHiscore();
    RunSound::Se(Id::Se::me001_new_record);
  } else {
    RunSound::Se(Id::Se::me002_result);
  }
}

// Resets the run in place instead of rebuilding the scene. The player comes before the camera,
// which is initialised from it, and the clears come before FirstBox and DefalutShadow, which put
// new objects into the emptied pools.
void MainGame::RetryReset() {
  retry_disp_ = stage_clear_flag_ = super_jump_landinng_ = false;
  _player->init(player_data_.Type);
  _stage_camera->init(*_player);
  Coin::ClearScore();
  _shadow->Clear();
  _sacrifice->Clear();
  coin_->Clear();
  coinfall_->Clear();
  power_->Clear();
  kui_->Clear();
  kuianime_->Clear();
  slime_->Clear();
  optionhunter_->Retry();
  snatchshadow_->Clear();
  box_->Clear();
  FirstBox();
  last_block_y = 3840.0f;
  player_skill_->Clear();
  skill_ef_->Clear();
  jump_ef_->Clear();
  bg_->Clear();
  play_time_ = 0;
  sacrifice_count_ = 0;
  ResetAdItem();
  DefalutShadow();
  UpdateMainLayer(true);
  TouchClear();
  LoaderScreen::In(LoaderScreen::Mode::Screen, 0.5f);
  // Back to FIN rather than LOAD: the assets are still loaded, so only the fade-in and countdown
  // repeat.
  mStep = STEP::FIN;
}

// Keeps x small, because floats lose fine steps as they grow. Whatever is placed relative to the
// runner by world x must move by the same d in the same call, or it would jump against the rest.
// One call shifts at most once.
void MainGame::DistanceLimiter() {
  if (_player->x < WORLD_SHIFT) return;
  const float d = WORLD_SHIFT;
  // GetDist counts x * 64 / 128, so this must stay half of WORLD_SHIFT: a 1000 px shift takes 500
  // units away through x, and they are given back here.
  _player->xx += 500;
  if (_player->xx > DISTANCE_MAX) _player->xx = DISTANCE_MAX;
  _player->x -= d;
  // HitCheck compares this with the box limits; left behind, it could make a box look as if it
  // were met from the right.
  _player->_b_pos.x -= d;
  _stage_camera->_camera_pos.x -= d;
  // The trail is in world coordinates too; unshifted, the shadows that follow it would run far
  // ahead.
  for (auto& p : _player->shadow_pos_) p.x -= d;
  _shadow->ShiftX(d);
  _sacrifice->ShiftX(d);
  for (auto& b : box_->boxbuf_) {
    if (b.isActive) b.x -= d;
  }
  for (auto& c : coin_->coinbuf_) {
    if (c.isActive) c.x -= d;
  }
  for (auto& c : coinfall_->coinbuf_) {
    if (!c.isActive) continue;
    // The previous x moves too, or this frame's bounce test would use a midpoint 500 px away.
    c.x -= d;
    c.bx -= d;
  }
  for (auto& p : power_->powerbuf_) {
    // Free slots are skipped, as Set writes a new position on reuse.
    if (p.isActive) p.x -= d;
  }
  for (auto& k : kui_->kuibuf_) {
    if (k.isActive) k.x -= d;
  }
  for (auto& k : kuianime_->kuibuf_) {
    if (!k.isActive) continue;
    k.x -= d;
    // Both ends of the flight are world positions and shift with it.
    k.start_x -= d;
    k.end_x -= d;
  }
  // These shift their own slots; the slimes also move their patrol bounds.
  slime_->DistanceLimiter(d);
  effect_->DistanceLimiter(d);
  jump_ef_->DistanceLimiter(d);
  ++shifts_this_frame_;
  if (RunTrace::On()) RunTrace::Event("shift xx=%llu", static_cast<unsigned long long>(_player->xx));
}
