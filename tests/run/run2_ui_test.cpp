// The pause menu and the HUD on their real development layouts, with fingers where a player puts them.

#include <gtest/gtest.h>

#include <memory>

#include "data/ids/ae_id.h"
#include "data/popup_test_support.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "run/run2_test_support.h"
#include "run/ui/in_game_ui.h"
#include "run/ui/pause.h"
#include "tools/content/run2_content.h"

namespace {

using Run2Test::Trace;

// The bytes of one development file.
std::vector<uint8_t> File(Asset::Group group, int32_t id) {
  // The first file matching both group and id is copied out; with no match the result is empty,
  // and the callers check Ready() on what they build from it.
  for (auto& f : Run2Content::AssetFiles())
    if (f.group == group && f.id == id) return f.bytes;
  return {};
}

// Builds the real atlas once per test, lets a test make animations on it by id, and taps layout
// boxes through the injected fingers of the base fixture.
class Run2UiTest : public UiTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    atlas_ = Qv::Atlas::Create(File(Asset::Group::Atlas, static_cast<int32_t>(Id::Atlas::InGameUI)));
    // Fatal on purpose: GoogleTest then skips the test body, which would have no atlas to draw on.
    ASSERT_TRUE(atlas_ && atlas_->Ready());
  }
  std::shared_ptr<Qv::AePlayer> Ae(Id::Ae id) {
    auto ae = Qv::AePlayer::Create(File(Asset::Group::Ae, static_cast<int32_t>(id)), atlas_, false);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(ae && ae->Ready());
    return ae;
  }
  // Fingers down this frame and up the next, each at a box's centre; then `step` runs.
  void TapBoxes(std::initializer_list<UiContent::Box> boxes, const std::function<void()>& step) {
    // Fingers are numbered from 1 in list order, and the count restarts for the release so that
    // each up matches its own down.
    int src = 1;
    for (const auto& b : boxes) Down(b.CenterX(), b.CenterY(), src++);
    Frame();
    // The step runs in the press frame and again in the release frame, so the tested code sees
    // both edges whichever one it answers to.
    step();
    src = 1;
    for (const auto& b : boxes) Up(b.CenterX(), b.CenterY(), src++);
    Frame();
    step();
  }
  std::shared_ptr<Qv::Atlas> atlas_;
};

TEST_F(Run2UiTest, PauseOpensClosesAndEnds) {
  Trace trace;
  auto ae = Ae(Id::Ae::Pause);
  Pause pause;
  pause.Create();
  pause.Update(ae.get(), false);
  EXPECT_FALSE(pause.IsPause());
  pause.Update(ae.get(), true);
  EXPECT_EQ(pause.Step(), Pause::STEP::PAUSE);
  EXPECT_TRUE(ae->Active) << "the window plays";
  EXPECT_EQ(trace.Count(Trace::Se(Id::Se::se004_pause)), 1);
  ae->UpdatePos();

  // The HUD's pause button again closes it like Back.
  pause.Update(ae.get(), true);
  EXPECT_EQ(pause.Step(), Pause::STEP::NONE);
  EXPECT_FALSE(ae->Active);
  EXPECT_EQ(trace.Count(Trace::Se(Id::Se::se001_decision)), 1);

  pause.Update(ae.get(), true);
  // Reopening is followed by a position update, so the tap meets the buttons where the layout puts
  // them.
  ae->UpdatePos();
  TapBoxes({Run2Content::kPauseBack}, [&] { pause.Update(ae.get(), false); });
  EXPECT_EQ(pause.Step(), Pause::STEP::NONE);
  // The trace keeps counting through the whole test: one sound from the HUD button's close, one
  // from Back.
  EXPECT_EQ(trace.Count(Trace::Se(Id::Se::se001_decision)), 2);

  pause.Update(ae.get(), true);
  ae->UpdatePos();
  // Update runs twice in this tap, yet the cancel sound below is counted once, so ending must not
  // be triggered again by the second call.
  TapBoxes({Run2Content::kPauseEnd}, [&] { pause.Update(ae.get(), false); });
  EXPECT_TRUE(pause.IsEnd());
  EXPECT_TRUE(pause.IsPause()) << "still paused while ending";
  EXPECT_EQ(trace.Count(Trace::Se(Id::Se::se002_cancel)), 1);
  // The same argument that closed the menu before has no effect in END; only PauseEnd() leaves it.
  pause.Update(ae.get(), true);
  EXPECT_TRUE(pause.IsEnd()) << "END waits for the scene";
  pause.PauseEnd();
  EXPECT_FALSE(pause.IsPause());
}

TEST_F(Run2UiTest, BackWinsOverEndInOneFrame) {
  auto ae = Ae(Id::Ae::Pause);
  Pause pause;
  pause.Create();
  pause.Update(ae.get(), true);
  ae->UpdatePos();
  // End is listed first and so gets the lower finger number; Back must win regardless of that
  // order.
  TapBoxes({Run2Content::kPauseEnd, Run2Content::kPauseBack}, [&] { pause.Update(ae.get(), false); });
  EXPECT_EQ(pause.Step(), Pause::STEP::NONE);
}

TEST_F(Run2UiTest, AHiddenButtonDoesNotAnswer) {
  auto ae = Ae(Id::Ae::Pause);
  Pause pause;
  pause.Create();
  pause.Update(ae.get(), true);
  ae->UpdatePos();
  ae->Item(AeId::Pause::EndButton)->Active = false;
  TapBoxes({Run2Content::kPauseEnd}, [&] { pause.Update(ae.get(), false); });
  EXPECT_EQ(pause.Step(), Pause::STEP::PAUSE);
}

TEST_F(Run2UiTest, SilentPauseClosesWithTheDecisionSound) {
  Trace trace;
  auto ae = Ae(Id::Ae::Pause);
  Pause pause;
  pause.Create();
  // Pauses without the window or a sound; the HUD button's edge must still be able to close it.
  pause.SetPause(true);
  EXPECT_TRUE(pause.IsPause());
  EXPECT_FALSE(ae->Active);
  EXPECT_TRUE(trace.lines.empty());
  pause.Update(ae.get(), true);
  EXPECT_FALSE(pause.IsPause());
  EXPECT_EQ(trace.Count(Trace::Se(Id::Se::se001_decision)), 1);
}

class HudTest : public Run2UiTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the atlas that both the HUD and its animations are built on.
    Run2UiTest::SetUp();
    hud.Create(atlas_);
    hud.SetAnimations(Ae(Id::Ae::InGameUI), Ae(Id::Ae::ChargeMax));
  }
  InGameUI hud;
};

TEST_F(HudTest, FlashOnceEachTimeTheSkillBecomesUsable) {
  hud.Play(false);
  int flashes = 0;
  // Usable rises twice, at index 1 and at index 5 after the drop at index 4; the repeated true
  // values must not flash again.
  const bool use[] = {false, true, true, true, false, true, true};
  for (bool u : use) {
    const bool before = hud.ChargeMax();
    hud.SetRate(0.0f, 1.0f, u);
    flashes += !before && hud.ChargeMax() ? 1 : 0;
    EXPECT_EQ(hud.Ae()->Item(AeId::InGameUI::InactivePower)->Visible, !u);
  }
  EXPECT_EQ(flashes, 2);
  EXPECT_TRUE(hud.ChargeMaxAe()->Active);
}

TEST_F(HudTest, CircleDrainsWithTheEffectAndBarFillsWithTheRecharge) {
  hud.Play(false);
  struct Case {
    // The circle shows 1 - duration_rate and the bar shows cool_rate, both kept within 0..1: 0.25
    // gives a circle of 0.75, while -3 and 7 both end at 1.
    float duration_rate, cool_rate;
    bool use;
    float circle, bar;
  } cases[] = {
      {0.0f, 1.0f, true, 1.0f, 1.0f},   // usable: full circle
      {0.25f, 1.0f, false, 0.75f, 1.0f},  // effect running: drains
      {1.0f, 0.4f, false, 0.0f, 0.4f},    // recharging: empty circle, bar at progress
      {-3.0f, 7.0f, false, 1.0f, 1.0f},   // out of range: clamped
  };
  for (const Case& c : cases) {
    hud.SetRate(c.duration_rate, c.cool_rate, c.use);
    EXPECT_FLOAT_EQ(hud.CircleRate(), c.circle);
    EXPECT_FLOAT_EQ(hud.BarRate(), c.bar);
  }
}

TEST_F(HudTest, TutorialRunHasNoPauseButton) {
  hud.Play(true);
  hud.Ae()->UpdatePos();
  const UiContent::Box b = Run2Content::kPauseButton;
  // Pressed exactly where the button sits in a normal run, so hiding it must also stop it from
  // answering.
  Down(b.CenterX(), b.CenterY());
  Frame();
  EXPECT_FALSE(hud.Edge(AeId::InGameUI::PauseButton, 0));
  EXPECT_FALSE(hud.Ae()->Item(AeId::InGameUI::PauseButton)->Visible);
  Up(b.CenterX(), b.CenterY());
  Frame();
}

TEST_F(HudTest, NormalRunPauseButtonAnswersItsEdge) {
  const UiContent::Box b = Run2Content::kPauseButton;
  hud.Play(false);
  hud.Ae()->UpdatePos();
  Down(b.CenterX(), b.CenterY());
  Frame();
  EXPECT_TRUE(hud.Edge(AeId::InGameUI::PauseButton, 0));
  Up(b.CenterX(), b.CenterY());
  Frame();
}

TEST_F(HudTest, TextsAreOnlyRewrittenWhenTheyChange) {
  hud.Play(false);
  // Taken after Play, so only the writes made below are counted.
  const uint64_t before = hud.TextWrites();
  for (int f = 0; f < 10; ++f) {
    hud.SetString(AeId::InGameUI::DistanceText, "123.45");
    hud.SetNumber(AeId::InGameUI::CoinText, 17);
  }
  // The first pass writes both texts and the nine equal passes write nothing, hence 2; the change
  // from 17 to 18 then adds one more.
  EXPECT_EQ(hud.TextWrites(), before + 2);
  hud.SetNumber(AeId::InGameUI::CoinText, 18);
  EXPECT_EQ(hud.TextWrites(), before + 3);
  EXPECT_EQ(hud.Ae()->Item(AeId::InGameUI::CoinText)->String(), "18");
  EXPECT_EQ(hud.Ae()->Item(AeId::InGameUI::DistanceText)->String(), "123.45");
}

}  // namespace
