// The first-run tutorial's progress from the completed flags, and the script each scene starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tutorial/tutorial_manager.h"
#include "net/user/user_data.h"

namespace {

// Checks that the completed tutorial flags decide which step is current and which script a scene
// starts. The tests write a flag list into the user data, then ask TutorialManager for the step or
// the scene's script. Where both are used, FirstEnd is called before Data, since a finished
// tutorial leaves the earlier step standing. That progress is static and outlives a test, so SetUp
// resets it along with fresh user data.
class TutorialManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserData::Init();
    TutorialManager::ResetForTest();
  }
  void TearDown() override { UserData::OnDestroy(); }
  // The list is emptied first, so a case sees its own flags and none from the case before it.
  static void Flags(const std::vector<int32_t>& flags) {
    UserData::Tutorial()->FlagIdList.clear();
    UserData::Tutorial()->SetData(flags);
  }
};

TEST_F(TutorialManagerTest, StepFollowsTheFirstOpenFlag) {
  struct Case {
    std::vector<int32_t> flags;
    int step;  // -1: finished
  };
  // The step is the index of the first table entry whose flag is open: {103, 203, 302} completes
  // entries 0 to 2, so step 3 is current.
  const Case cases[] = {
      {{}, 0},
      {{101, 102}, 0},                      // flags outside the table do not move the step
      {{103}, 1},
      {{103, 203, 302}, 3},
      {{103, 203, 302, 405, 502, 602}, 6},
      {{203, 302}, 0},                      // a gap makes the earlier step current
      {{803}, -1},                          // the last flag ends it, whatever else
      {{103, 203, 302, 405, 502, 602, 803}, -1},
  };
  for (const Case& c : cases) {
    Flags(c.flags);
    const bool end = TutorialManager::FirstEnd();
    EXPECT_EQ(end, c.step < 0) << ::testing::PrintToString(c.flags);
    // A finished tutorial has no current step to compare, so the -1 rows check FirstEnd alone.
    if (c.step >= 0) {
      EXPECT_EQ(TutorialManager::Data(), &TutorialManager::FirstDataList()[static_cast<size_t>(c.step)]);
    }
  }
}

TEST_F(TutorialManagerTest, FinishedKeepsTheLastStep) {
  Flags({103});
  ASSERT_FALSE(TutorialManager::FirstEnd());
  // Compared by address below: finishing must neither clear the step nor move it.
  const auto* step = TutorialManager::Data();
  Flags({803});
  EXPECT_TRUE(TutorialManager::FirstEnd());
  EXPECT_EQ(TutorialManager::Data(), step);
}

TEST_F(TutorialManagerTest, EachSceneStartsItsScript) {
  using B = Id::Bytes;
  struct Case {
    std::vector<int32_t> flags;
    const char* scene;
    B script;
  };
  // Scene and step decide together: after 103, 203 and 302, Home and MainGame each have a script
  // of their own, while a scene with no part in the step gets UNDEFINE.
  const Case cases[] = {
      {{}, "Home", B::Tutorial_Script01_Home01},
      {{}, "Gacha", B::UNDEFINE},
      {{103}, "Home", B::Tutorial_Script01_Home01},
      {{103}, "Gacha", B::Tutorial_Script02_Gacha01},
      {{103}, "MainGame", B::UNDEFINE},
      {{103, 203, 302}, "Home", B::Tutorial_Script03_Home02},
      {{103, 203, 302}, "MainGame", B::Tutorial_Script04_InGame01},
      {{103, 203, 302, 405}, "Home", B::Tutorial_Script05_Home03},
      {{103, 203, 302, 405, 502}, "Gacha", B::Tutorial_Script06_Gacha02},
      {{103, 203, 302, 405, 502, 602}, "Home", B::Tutorial_Script07_Home04},
      {{803}, "Home", B::UNDEFINE},
      {{803}, "Gacha", B::UNDEFINE},
  };
  for (const Case& c : cases) {
    Flags(c.flags);
    EXPECT_EQ(TutorialManager::SceneScript(c.scene), c.script) << c.scene << " " << ::testing::PrintToString(c.flags);
  }
}

TEST_F(TutorialManagerTest, NoUserDataCountsAsNew) {
  // TearDown destroys the user data a second time, so that call has to cope with it being gone.
  UserData::OnDestroy();
  EXPECT_FALSE(TutorialManager::FirstEnd());
  EXPECT_EQ(TutorialManager::Data()->FlagId, Id::TUTORIAL_FLAGS::FIRST_HOME_END);
}

TEST(TutorialMainGameTest, OutsideTheRunEverythingIsZero) {
  EXPECT_EQ(TutorialMainGame::GetMainGame(), nullptr);
  EXPECT_EQ(TutorialMainGame::GetDist(), 0u);
  EXPECT_FALSE(TutorialMainGame::IsResult());
  EXPECT_FALSE(TutorialMainGame::IsPause());
  // Nothing is checked after this call; it only has to return when there is no run to pause.
  TutorialMainGame::SetPause(true);
}

}  // namespace
