#include "app/start/user_entry.h"

#include "app/services/ads.h"
#include "app/services/ads_manager.h"
#include "app/services/event_tracker.h"
#include "app/services/push_notifier.h"
#include "app/start/error_message.h"
#include "app/tutorial/tutorial_events.h"
#include "app/start/game_manager.h"
#include "app/start/scenes.h"
#include "app/start/screen_util.h"
#include "app/start/start_up.h"
#include "app/start/user_update.h"
#include "data/asset/asset_system.h"
#include "data/settings/language_manager.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_wrapper.h"
#include "data/settings/save_load.h"
#include "data/settings/server_setting.h"
#include "data/sound/sound_system.h"
#include "data/ui/touch_effect.h"
#include "data/settings/user_text.h"
#include "framework/ae/ae_layer_particle.h"
#include "home/gacha/gacha_ads.h"
#include "home/header/header.h"
#include "framework/util/rand.h"
#include "framework/core/sys.h"
#include "net/client/network_system.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"
#include "net/wire/serializer.h"
#include "platform/host/scenes.h"

namespace UserEntry {
namespace {
bool initialized = false;
std::optional<uint32_t> fixed_seed;
// Bumped by every InitRestart and OnDestroyRestart: a routine of an older start-up (one that a restart
// overtook) stops at its next step instead of building services over the new ones.
uint64_t generation = 0;
}  // namespace

uint32_t SeedFromTicks(int64_t ticks) {
  return static_cast<uint32_t>(static_cast<uint64_t>(ticks));
}

void UseFixedSeed(std::optional<uint32_t> seed) {
  fixed_seed = seed;
}

bool Initialized() {
  return initialized;
}

void ConnectGachaServices() {
  Home::GachaAds::Play = [] { Ads::Play(Ads::AdsType::GACHA, 0); };
  Home::GachaAds::Update = &Ads::Update;
  Home::GachaAds::Finish = [] { return Ads::Finish; };
  Home::GachaAds::Success = [] { return Ads::Success; };
  // Every failure names its text; a failure without one reads as "not supported" rather than as text -1.
  Home::GachaAds::TextId = [] {
    return Ads::TextId >= 0 ? static_cast<Id::SYSTEM_TEXT>(Ads::TextId) : Id::SYSTEM_TEXT::ADS_NOT_SUPPORT;
  };
  Home::GachaAds::Track = [](const char* operation) { EventTracker::Track(operation); };
}

void DisconnectGachaServices() {
  Home::GachaAds::Reset();
}

void Init() {
  Ready = false;
  if (initialized) return;  // once per process; the system object persists
  initialized = true;

  ServerSetting::Create();
  UserUpdate::Create();
  GameManager::Init();
  SaveLoad::Create();
  UserText::Init();
  Popup::System::Init();
  ErrorMessage::Init();
  AdsManager::Init();
  RewardedVideoFlow::Install(&Ads::AsFlow());
  ConnectGachaServices();
  TouchEffect::Create();
  ScreenUtil::Init();
  Network::System::Init();
  // The player profile keeps the push tag in step with the setting from the login and the options.
  PlayerData::SetPushNotifier(&PushNotifier::ChangePushNotification);
  TutorialEvents::ClearTutorial = &EventTracker::ClearTutorial;

  if (fixed_seed) {
    // The framework's generator keeps a state in 1..2^31-2.
    Qv::Rand::SetStateForTest(Qv::Rand::SeedFromTicks(*fixed_seed));
    Qv::AeParticleRandom::Seed(*fixed_seed);
  } else {
    Qv::AeParticleRandom::Seed(SeedFromTicks(Qv::Rand::LocalTicksNow()));
  }

  // The record serializer's default: generated, built-in, attribute, then primitive-object resolvers.
  Network::Wire::RegisterDefaultResolver();

  // The boot scene's splash starts the sequence itself after its fade-in.
  if (Platform::Scenes::ActiveName() != App::START_SCENE) StartUp::Start();
}

void OnDestroy() {
  if (!initialized) return;
  OnDestroyRestart();
  PlayerData::SetPushNotifier(nullptr);
  TutorialEvents::ClearTutorial = nullptr;
  Network::System::OnDestroy();
  TouchEffect::OnDestroy();
  DisconnectGachaServices();
  RewardedVideoFlow::Install(nullptr);
  AdsManager::Destroy();
  ErrorMessage::OnDestroy();
  Popup::System::OnDestroy();
  UserText::OnDestroy();
  SaveLoad::Destroy();
  GameManager::OnDestroy();
  UserUpdate::Destroy();
  ServerSetting::Destroy();
  initialized = false;
  Ready = false;
}

Platform::Routine InitRestartCoroutine() {
  const uint64_t my_generation = generation;
  auto stale = [my_generation] { return my_generation != generation; };

  // Step 0: the asset registry, resumed once per frame until it is active. A set-up under way is driven
  // to its end even when a new start-up has overtaken this one (dropping it half way would leave the
  // registry preparing for ever); one that a teardown dropped is begun again only by a current routine.
  while (!Asset::System::Active()) {
    if (stale()) co_return;
    Platform::Routine assets = Asset::System::Init();
    while (assets.Resume()) co_await Platform::NextFrame{};
    if (!Asset::System::Active()) co_await Platform::NextFrame{};
  }
  if (stale()) co_return;
  // Step 1.
  Loader::System::Init();
  MasterData::Init();
  // Step 2: master data is never ready in the frame of its Init.
  while (!MasterData::Ready()) {
    co_await Platform::NextFrame{};
    if (stale()) co_return;
  }
  LoaderScreen::Init();
  // Step 3.
  while (!LoaderScreen::Ready()) {
    co_await Platform::NextFrame{};
    if (stale()) co_return;
  }
  UserData::Init();
  SoundSystem::Init();
  // Step 4.
  while (!SoundSystem::Ready()) {
    co_await Platform::NextFrame{};
    if (stale()) co_return;
  }
  LanguageManager::Init();
  EventTracker::Create();
  PushNotifier::Init();
  PopupWrapper::Init();
  Ready = true;
}

void InitRestart() {
  Ready = false;
  ++generation;
  Platform::StartRoutine(Qv::Sys::Instance, InitRestartCoroutine());
}

void OnDestroyRestart() {
  ++generation;
  Ready = false;
  if (Header* header = Header::Instance()) header->Destroy();
  PopupWrapper::OnDestroy();
  ScreenUtil::OnDestroy();
  EventTracker::Destroy();
  LanguageManager::OnDestroy();
  SoundSystem::OnDestroy();
  UserData::OnDestroy();
  LoaderScreen::OnDestory();
  MasterData::OnDestroy();
  Loader::System::OnDestroy();
  Asset::System::OnDestroy();
  Popup::System::ReStart();
}

void Install() {
  Qv::Sys::SetEntry({&Init, &OnDestroy});
}

}  // namespace UserEntry
