/*
 * Drives fake panels built on UIBase, UIBaseInOut and DialogBase through opening, running and
 * closing, and checks state, playback range and callbacks along the way. The panels get their
 * animation from PanelAe and record which hooks were called. Panel tests call UpdateMain
 * themselves, through Step when a draw must advance the animation. Dialog tests leave the stepping
 * to the popup queue, which the fixture sets up before the test body. Where a load is asynchronous
 * the test polls with RunUntil, while LoadNow lets a test start with the resources present.
 */
#include "data/ui/ui_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ui/popup_system.h"
#include "data/ui/popup_wrapper.h"
#include "data/ui/ui_base_dialog.h"
#include "framework/ae/ae_player.h"
#include "framework/ae/ae_writer.h"
#include "framework/draw/atlas.h"
#include "popup_test_support.h"

namespace {

using Qv::AeLayerKind;

// A panel animation: markers In 0-10, Loop 10-20, Out 20-30.
std::vector<uint8_t> PanelAe(bool with_markers = true) {
  Qv::AeModel m;
  m.header = "Qv1.21 ";
  m.last_frame = 30;
  if (with_markers) {
    m.markers = {{0, 10}, {10, 20}, {20, 30}};
    m.marker_names = {"In", "Loop", "Out"};
  }
  // The only layer is an event layer with one record at frame 0, so playback has content without
  // naming a sprite.
  auto l = Qv::AeMakeLayer("probe", AeLayerKind::EVENT, 0, 30);
  l.frames.push_back(Qv::AeMake2d(0, 0xFFFFFFFFu, 0, 0, 1, 0, 0, 1));
  m.layers.push_back(l);
  return Qv::AeWriter::Write(m);
}

// Records the calls the bases make. Load starts asynchronous loads, as the panels do.
class Panel : public UIBaseInOut {
 public:
  void Load() override {
    log += "load ";
    // Atlas is assigned first because the player on the next line is built from that handle.
    Atlas = Qv::Atlas::CreateAsync(UiContent::SysWindowAtlas());
    Ae = Qv::AePlayer::CreateAsync(PanelAe(markers), Qv::AePlayer::Atlases{Atlas}, false);
  }
  void Init() override { log += "init "; }
  void UpdateUI() override { log += "ui "; }
  // Loads at once (a panel whose resources are already there).
  void LoadNow() {
    // Writes nothing to the log, so a log of just "init " proves that Open skipped Load.
    Atlas = Qv::Atlas::Create(UiContent::SysWindowAtlas());
    Ae = Qv::AePlayer::Create(PanelAe(markers), Qv::AePlayer::Atlases{Atlas}, false);
  }
  std::string log;
  bool markers = true;
};

// A panel with nothing to load and no animation.
class BarePanel : public UIBaseInOut {
 public:
  // Ready without Atlas or Ae, so Open can go straight to Init.
  bool Ready() const override { return true; }
  void Init() override { ++inits; }
  int inits = 0;
};

class UiBaseTest : public UiTest::World {
 protected:
  // The owner's frame: step, then draw.
  template <class P>
  void Step(P* p, int n = 1) {
    // UpdateMain comes before Disp, so a range chosen in a step is drawn in that same step. Disp
    // is what moves the animation on: n steps advance it by n frames.
    for (int i = 0; i < n; ++i) {
      p->UpdateMain();
      p->Disp();
      Frame();
    }
  }
};

// With Ready already true, Open runs Init and enters In within the call; no UpdateMain is needed.
// The range is that of the In marker, 0 to 10.
TEST_F(UiBaseTest, OpenOnLoadedPanelAppearsAtOnce) {
  auto* p = UIBase::Create<Panel>();
  EXPECT_EQ(p->Owner()->Name(), "Panel");
  p->LoadNow();
  ASSERT_TRUE(p->Ready());
  p->Open();
  EXPECT_EQ(p->log, "init ");
  EXPECT_EQ(p->GetState(), UIBaseInOut::BaseState::In);
  EXPECT_TRUE(p->Ae->Active);
  EXPECT_EQ(p->Ae->StartFrame(), 0);
  EXPECT_EQ(p->Ae->EndFrameNo(), 10);
  EXPECT_FALSE(p->Ae->Loop);
}

TEST_F(UiBaseTest, LoadThenInThenLoopWithCallbackAfterMain) {
  auto* p = UIBase::Create<Panel>();
  std::vector<std::string> seen;
  // Records what the callback can see when it runs. The state must already be Main and playback
  // already at frame 10, the start of Loop; a callback made before the switch would record "other"
  // or "no-loop".
  p->Open([&] {
    seen.push_back(p->GetState() == UIBaseInOut::BaseState::Main ? "main" : "other");
    seen.push_back(p->Ae->Frame == 10 && p->Ae->StartFrame() == 10 ? "loop" : "no-loop");
  });
  EXPECT_EQ(p->log, "load ");
  EXPECT_EQ(p->GetState(), UIBaseInOut::BaseState::Load);
  ASSERT_TRUE(RunUntil([&] {
    Step(p);
    return p->GetState() != UIBaseInOut::BaseState::Load;
  }));
  EXPECT_EQ(p->log, "load init ");
  EXPECT_EQ(p->GetState(), UIBaseInOut::BaseState::In);
  // Ten draws (one made above) reach the end of "In"; the next step switches to "Loop".
  Step(p, 9);
  // Reaching the last frame is not enough: the draw sets EndFrame, and the callback waits for the
  // UpdateMain that acts on it.
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(p->Ae->EndFrame);
  p->UpdateMain();
  EXPECT_EQ(seen, (std::vector<std::string>{"main", "loop"}));
  // Two steps have run since In ended, yet the log shows one "ui ": the step that switches to Main
  // does not also call UpdateUI.
  p->UpdateMain();
  EXPECT_EQ(p->log, "load init ui ");
}

TEST_F(UiBaseTest, CloseDuringInSwitchesToOutAtOnceAndEndsAfterIt) {
  auto* p = UIBase::Create<Panel>();
  p->LoadNow();
  p->Open();
  Step(p, 3);
  int ended = 0;
  // After three steps playback is still inside In. Close does not let In finish but jumps to frame
  // 20 within the call.
  p->Close([&] { ++ended; });
  EXPECT_EQ(p->GetState(), UIBaseInOut::BaseState::Out);
  EXPECT_EQ(p->Ae->StartFrame(), 20);
  EXPECT_EQ(p->Ae->Frame, 20);
  // Ten draws take playback from 20 to 30, the end of Out. The next UpdateMain then calls back,
  // returns the state to None and deactivates the player.
  Step(p, 10);
  EXPECT_EQ(ended, 0);
  p->UpdateMain();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(p->GetState(), UIBaseInOut::BaseState::None);
  EXPECT_FALSE(p->Ae->Active);
}

TEST_F(UiBaseTest, PanelWithoutAnimationPassesInAndOutInOneStep) {
  auto* p = UIBase::Create<BarePanel>();
  int in = 0, out = 0;
  p->Open([&] { ++in; });
  EXPECT_EQ(p->inits, 1);
  // Open leaves CheckFunc empty when there is no animation to wait for.
  EXPECT_FALSE(p->CheckFunc);
  p->UpdateMain();
  EXPECT_EQ(in, 1);
  EXPECT_EQ(p->GetState(), UIBaseInOut::BaseState::Main);
  // A CheckFunc set by someone else stays as it was.
  bool gate = false;
  p->CheckFunc = [&] { return gate; };
  p->Close([&] { ++out; });
  // The gate still returns false, so the close callback is held back although no animation is
  // playing.
  p->UpdateMain();
  EXPECT_EQ(out, 0);
  gate = true;
  p->UpdateMain();
  EXPECT_EQ(out, 1);
  // Opened again: Init does not run twice from Open.
  p->Open();
  EXPECT_EQ(p->inits, 1);
}

TEST_F(UiBaseTest, LoadStateRunsInitAgainOnReopenBeforeReady) {
  auto* p = UIBase::Create<Panel>();
  p->Open();
  // Closing while the load is still pending leaves the panel not ready, which is why the next Open
  // calls Load a second time. Init still runs once for both opens.
  p->Close();
  p->Open();  // still loading: Load again
  ASSERT_TRUE(RunUntil([&] {
    Step(p);
    return p->GetState() == UIBaseInOut::BaseState::In;
  }));
  EXPECT_EQ(p->log, "load load init ");
  p->Close();
  // Ten draws play Out and the eleventh UpdateMain ends it, which leaves one step to spare.
  Step(p, 12);
  EXPECT_EQ(p->GetState(), UIBaseInOut::BaseState::None);
  p->Open();  // ready now: no second Init from Open
  EXPECT_EQ(p->log, "load load init ");
  EXPECT_EQ(p->GetState(), UIBaseInOut::BaseState::In);
}

TEST_F(UiBaseTest, MissingMarkersDoNotStopThePanel) {
  auto* p = UIBase::Create<Panel>();
  // Must be cleared before LoadNow, which passes it to PanelAe. Without In and Out ranges there is
  // nothing to wait for, so each callback comes at the next UpdateMain.
  p->markers = false;
  p->LoadNow();
  int in = 0, out = 0;
  p->Open([&] { ++in; });
  p->UpdateMain();
  EXPECT_EQ(in, 1);
  p->Close([&] { ++out; });
  p->UpdateMain();
  EXPECT_EQ(out, 1);
}

// The plain base: load, then show.
class PlainPanel : public UIBase {
 public:
  void Load() override {
    ++loads;
    Atlas = Qv::Atlas::CreateAsync(UiContent::SysWindowAtlas());
    Ae = Qv::AePlayer::CreateAsync(PanelAe(), Qv::AePlayer::Atlases{Atlas}, false);
  }
  void Init() override { ++inits; }
  void UpdateUI() override { ++uis; }
  int loads = 0, inits = 0, uis = 0;
};

TEST_F(UiBaseTest, PlainBaseLoadsShowsRunsAndDeletes) {
  auto* p = UIBase::Create<PlainPanel>();
  p->Open();
  EXPECT_EQ(p->GetState(), UIBase::BaseState::Load);
  // No Disp is called here: the plain base has no In phase and goes from Load to Main by
  // UpdateMain alone.
  ASSERT_TRUE(RunUntil([&] {
    p->UpdateMain();
    return p->GetState() == UIBase::BaseState::Main;
  }));
  EXPECT_EQ(p->inits, 1);
  EXPECT_TRUE(p->Ae->Active);
  p->UpdateMain();
  EXPECT_EQ(p->uis, 1);
  // Close takes effect within the call, and later steps no longer reach UpdateUI, so the count
  // stays at 1.
  p->Close();
  EXPECT_FALSE(p->Ae->Active);
  p->UpdateMain();
  EXPECT_EQ(p->uis, 1);
  // This handle keeps the player alive after its panel is gone, so Active can still be read below.
  auto ae = p->Ae;
  Platform::SceneObject::Destroy(p->Owner());  // the engine's destruction deletes both
  EXPECT_FALSE(ae->Active);
}

// --- dialogs ---------------------------------------------------------------------------------------

class TestDialog : public DialogBase<TestDialog> {
 public:
  void Load() override {
    Atlas = Qv::Atlas::CreateAsync(UiContent::SysWindowAtlas());
    Ae = Qv::AePlayer::CreateAsync(PanelAe(), Qv::AePlayer::Atlases{Atlas}, false);
  }
  void UpdateUI() override {
    // The flag is cleared first so that Close is requested once. SetDone sits in the close
    // callback, so the dialog counts as done only after Out has ended.
    if (close_now) {
      close_now = false;
      Close([this] { SetDone(true); });
    }
  }
  bool close_now = false;
};

class DialogTest : public UiTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    // The popup system comes up before the wrapper and goes down after it.
    Popup::System::Init();
    PopupWrapper::Init();
  }
  void TearDownServices() override {
    PopupWrapper::OnDestroy();
    Popup::System::OnDestroy();
  }
};

TEST_F(DialogTest, RoundTripThroughThePopupQueue) {
  TestDialog* d = TestDialog::Instance();
  EXPECT_EQ(TestDialog::Instance(), d);
  EXPECT_EQ(d->Owner()->Name(), "TestDialog");
  int ended = 0;
  TestDialog::StaticOpen([&] { ++ended; });
  EXPECT_TRUE(Popup::System::Active());
  EXPECT_FALSE(d->Done());
  EXPECT_EQ(d->GetState(), UIBaseInOut::BaseState::Load);
  ASSERT_TRUE(RunUntil([&] { return d->GetState() == UIBaseInOut::BaseState::Main; }));
  // Read by the next UpdateUI, so the close begins inside the queue's own step and not from the
  // test body.
  d->close_now = true;
  ASSERT_TRUE(RunUntil([&] { return d->Done(); }));
  EXPECT_EQ(d->GetState(), UIBaseInOut::BaseState::None);
  // The window left the queue in the frame the dialog finished; the callback follows a frame later.
  EXPECT_FALSE(Popup::System::Active());
  EXPECT_EQ(ended, 0);
  Frame();
  EXPECT_EQ(ended, 1);
  // Deleting forgets the instance; the next use makes a new one.
  d->Delete();
  EXPECT_FALSE(TestDialog::HasInstance());
  EXPECT_FALSE(d->Ae);
}

TEST_F(DialogTest, InstanceForgottenWhenItsObjectGoes) {
  TestDialog* d = TestDialog::Instance();
  // Destroying the scene object without Delete must clear the stored instance too, or Instance()
  // would return a dangling pointer. The new object may land at the old address, so comparing it
  // with d would prove nothing.
  Platform::SceneObject::Destroy(d->Owner());
  EXPECT_FALSE(TestDialog::HasInstance());
  TestDialog* again = TestDialog::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(TestDialog::HasInstance());
  Platform::SceneObject::Destroy(again->Owner());
}

TEST_F(DialogTest, FilterClosesWithTheDialog) {
  TestDialog* d = TestDialog::Instance();
  auto atlas = Qv::Atlas::Create(UiContent::SysWindowAtlas());
  // The filter is a second player with its own markers. DispOut sends it to Out at frame 20
  // without looping, DispStop deactivates it and Delete drops it.
  d->SetFilterAe(Qv::AePlayer::Create(PanelAe(), Qv::AePlayer::Atlases{atlas}, false));
  d->FilterAe()->Play();
  d->DispOut();
  EXPECT_EQ(d->FilterAe()->StartFrame(), 20);
  EXPECT_FALSE(d->FilterAe()->Loop);
  d->DispStop();
  EXPECT_FALSE(d->FilterAe()->Active);
  d->Delete();
  EXPECT_FALSE(d->FilterAe());
  // Delete leaves the scene object in place, so it is destroyed separately.
  Platform::SceneObject::Destroy(d->Owner());
}

}  // namespace
