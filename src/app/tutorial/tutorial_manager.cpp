/*
 * Works out from the completed tutorial flags which step the first run is at, picks the script a
 * scene should start for it, and lets script commands query or pause a run. FirstEnd scans the
 * step table and leaves the step it found in data_, which SceneScript and the run hooks read, so
 * that step is only as fresh as the last scan. RegisterHooks hands these calls to the home and run
 * scenes as lambdas.
 */
#include "app/tutorial/tutorial_manager.h"

#include "app/tutorial/script_player.h"
#include "framework/core/scene_manager.h"
#include "home/scene/home_tutorial.h"
#include "net/user/user_data.h"
#include "platform/host/object.h"
#include "run/scene/main_game.h"
#include "run/scene/run_tutorial.h"

namespace {

// With no tutorial data every flag reads as open, so FirstEnd then selects the first step.
bool Complete(Id::TUTORIAL_FLAGS flag) {
  const TutorialData* t = UserData::Tutorial();
  return t != nullptr && t->Check(flag);
}

}  // namespace

const std::array<TutorialManager::FirstData, TutorialManager::STEP_COUNT>& TutorialManager::FirstDataList() {
  using F = Id::TUTORIAL_FLAGS;
  using B = Id::Bytes;
  static const std::array<FirstData, STEP_COUNT> list = {
      FirstData(F::FIRST_HOME_END, B::Tutorial_Script01_Home01, B::Tutorial_Script01_Home01, "Home"),
      FirstData(F::FIRST_GACHA_END, B::Tutorial_Script02_Gacha01, B::Tutorial_Script01_Home01, "Gacha"),
      FirstData(F::SECOND_HOME_END, B::Tutorial_Script03_Home02, B::Tutorial_Script03_Home02, "Home"),
      FirstData(F::GAME_END, B::Tutorial_Script04_InGame01, B::Tutorial_Script03_Home02, "MainGame"),
      FirstData(F::THIRD_HOME_END, B::Tutorial_Script05_Home03, B::Tutorial_Script05_Home03, "Home"),
      FirstData(F::SECOND_GACHA_END, B::Tutorial_Script06_Gacha02, B::Tutorial_Script05_Home03, "Gacha"),
      FirstData(F::LAST_HOME_END, B::Tutorial_Script07_Home04, B::Tutorial_Script07_Home04, "Home"),
  };
  return list;
}

bool TutorialManager::FirstEnd() {
  const auto& list = FirstDataList();
  // The last flag alone decides the end; open flags earlier in the list no longer matter once it
  // is complete.
  if (Complete(list.back().FlagId)) return true;
  for (const FirstData& step : list) {
    if (Complete(step.FlagId)) continue;
    // With FIRST_HOME_END and FIRST_GACHA_END complete and SECOND_HOME_END open, this points at
    // the third entry. The list is static, so the pointer stays valid.
    data_ = &step;
    return false;
  }
  data_ = &list.back();  // not reached: the last flag is open here
  return false;
}

Id::Bytes TutorialManager::SceneScript(const std::string& scene_name) {
  // This call must come first: when it returns false it has set data_, which the lines below
  // dereference unchecked.
  if (FirstEnd()) return Id::Bytes::UNDEFINE;
  // During GAME_END, Home gets Tutorial_Script03_Home02 here, while MainGame falls through to
  // Tutorial_Script04_InGame01.
  if (scene_name == "Home") return data_->ScriptId2;
  if (scene_name == data_->SceneName) return data_->ScriptId1;
  return Id::Bytes::UNDEFINE;
}

MainGame* TutorialMainGame::GetMainGame() {
  Platform::SceneObject* root = Platform::ObjectWorld::FindByPath(MainGame::SCENE_NAME);
  return root != nullptr ? root->Attached<MainGame>() : nullptr;
}

uint64_t TutorialMainGame::GetDist() {
  const MainGame* run = GetMainGame();
  return run != nullptr ? run->GetDist() : 0;
}

void TutorialMainGame::SetPause(bool pause) {
  if (MainGame* run = GetMainGame()) run->SetPause(pause);
}

bool TutorialMainGame::IsPause() {
  const MainGame* run = GetMainGame();
  return run != nullptr && run->IsPause();
}

bool TutorialMainGame::IsResult() {
  const MainGame* run = GetMainGame();
  return run != nullptr && run->IsResult();
}

namespace Tutorial {

void RegisterHooks() {
  Home::TutorialHooks::FirstEnd = [] { return TutorialManager::FirstEnd(); };
  // The script of the scene that asks: the home's step script, or the step's own scene's.
  Home::TutorialHooks::CurrentScript = [] { return TutorialManager::SceneScript(Qv::SceneManager::SceneName()); };
  Home::TutorialHooks::StartScript = [](Id::Bytes id) {
    if (id != Id::Bytes::UNDEFINE) Script::Player::Start(id);
  };
  Home::TutorialHooks::EndScript = [] { Script::Player::End(); };
  RunTutorial::Set({
      .first_end = [] { return TutorialManager::FirstEnd(); },
      .scene_name = [] { return TutorialManager::Data() != nullptr ? TutorialManager::Data()->SceneName : std::string(); },
      .start_script = [] {
        // Reads the step left by the last FirstEnd without rescanning the flags; while Data is
        // still null nothing starts.
        if (const TutorialManager::FirstData* d = TutorialManager::Data()) Script::Player::Start(d->ScriptId1);
      },
      .end_script = [] { Script::Player::End(); },
  });
}

}  // namespace Tutorial
