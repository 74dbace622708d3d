/*
 * Drives the popup queue frame by frame and checks which window is updated, drawn and deleted, in
 * what order, and when touch is held back. A window joins the queue as soon as it is opened, but
 * only the head is updated; those behind it are just drawn, and a finished head is deleted at the
 * end of the frame. Probe windows test the queue itself, tapped system windows test buttons,
 * sounds and pictures, and the last tests cover the wrapper's callbacks and hosted dialogs. The
 * queue, wrapper and sound player are static, so the fixtures start and stop them around each
 * test.
 */
#include "data/ui/popup_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ui/popup_window.h"
#include "data/ui/popup_wrapper.h"
#include "data/sound/se_player.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/core/task.h"
#include "platform/host/host.h"
#include "platform/host/scenes.h"
#include "platform/device/scroll_view.h"
#include "popup_test_support.h"

namespace {

using Popup::System;
using UiContent::kButtonNo;
using UiContent::kButtonOk;
using UiContent::kButtonYes;

// A window that records what the queue does to it, one letter per call: U update, D draw, X delete.
class Probe : public Popup::BaseWindow {
 public:
  // finish_after is the number of updates until the window reports itself done: 1 finishes in its
  // first update, while 99 outlasts the few frames of a test.
  Probe(Token t, std::string name, std::string* log, int finish_after = 1)
      : BaseWindow(t), name_(std::move(name)), log_(log), left_(finish_after) {}
  void Update() override {
    *log_ += name_ + "U ";
    ++updates;
    if (spawn) {
      // Cleared before opening, so a probe spawns one child only. The child is opened from inside
      // Update, while the queue is in the middle of its frame.
      spawn = false;
      child = System::Open<Probe>(name_ + "c", log_, 1);
    }
    if (--left_ <= 0) SetDone(true);
  }
  void Disp() override {
    *log_ += name_ + "D ";
    ++draws;
  }
  void Delete() override { *log_ += name_ + "X "; }

  int updates = 0;
  int draws = 0;
  bool spawn = false;
  // Held here so a test can still look at the child after the queue has let it go.
  std::shared_ptr<Probe> child;

 private:
  std::string name_;
  // Not owned: the string must outlive the probe, which also writes to it when the queue is torn
  // down.
  std::string* log_;
  int left_;
};

class PopupQueueTest : public UiTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    System::Init();
    PopupWrapper::Init();
  }
  // Takes the services down in the reverse order of SetUp, the wrapper before the queue it opens
  // windows in. SePlayer is stopped for every test, though only LoadEffects starts it.
  void TearDownServices() override {
    PopupWrapper::OnDestroy();
    System::OnDestroy();
    SePlayer::OnDestroy();
  }
  std::string log_;
};

// The queue's walk over the task list, frame by frame.
TEST_F(PopupQueueTest, ShownInConstructionOrderOrNewestFirstWithLifo) {
  struct Case {
    bool lifo;
    std::string expect;  // log of three frames
  };
  // In the first case a is updated, both are drawn and a is deleted in frame one; b does the same
  // alone in frame two. With LIFO, b goes first. The third frame adds nothing to either log.
  const Case cases[] = {
      {false, "aU aD bD aX bU bD bX "},
      {true, "bU bD aD bX aU aD aX "},
  };
  for (const Case& c : cases) {
    log_.clear();
    System::SetLIFO(c.lifo);
    auto a = System::Open<Probe>("a", &log_);
    auto b = System::Open<Probe>("b", &log_);
    // The mode counts when a window is opened, not when it is shown: it is back to false before
    // the first frame, and b still comes first.
    System::SetLIFO(false);
    Frame(3);
    EXPECT_EQ(log_, c.expect) << "lifo " << c.lifo;
    EXPECT_FALSE(System::Active());
    // The callers still hold finished windows.
    EXPECT_TRUE(a->Done());
    EXPECT_TRUE(b->Done());
  }
}

TEST_F(PopupQueueTest, WindowOpenedByHeadInLifoIsDrawnAtOnceButUpdatedNextFrame) {
  // Two updates: one in the first frame, which opens the child, and one in the third, after the
  // child has gone.
  auto a = System::Open<Probe>("a", &log_, 2);
  a->spawn = true;
  // Has to stay on during the frame, because the child is opened inside a's Update.
  System::SetLIFO(true);
  Frame();
  System::SetLIFO(false);
  // a updated, its child became the head: the child is drawn, then a behind it.
  EXPECT_EQ(log_, "aU acD aD ");
  ASSERT_TRUE(a->child);
  EXPECT_EQ(a->child->updates, 0);
  log_.clear();
  // The child is the head now, so it gets its only update and is deleted; a is drawn but not
  // updated.
  Frame();
  EXPECT_EQ(log_, "acU acD aD acX ");
  log_.clear();
  Frame();
  EXPECT_EQ(log_, "aU aD aX ");
}

TEST_F(PopupQueueTest, TouchAndEventSystemFollowTheQueue) {
  // The reference is taken at scene loads.
  Platform::Scenes::Register("PopupScene", [] {
    Platform::SceneObject::Create("EventSystem")->Attach<Platform::UiEventSystem>();
  });
  Platform::Scenes::LoadNow("PopupScene");
  auto* es = Platform::UiEventSystem::Current();
  ASSERT_NE(es, nullptr);
  EXPECT_TRUE(System::EventSystem());

  // The probe finishes in its first update, so the single frame below is enough to empty the
  // queue.
  auto a = System::Open<Probe>("a", &log_);
  // At once, before any frame.
  EXPECT_TRUE(System::Active());
  EXPECT_FALSE(Qv::Touch::Enable);
  EXPECT_FALSE(es->Enabled());
  EXPECT_FALSE(System::EventSystem());
  Frame();
  // Removed in this frame: both back on in the same frame.
  EXPECT_FALSE(System::Active());
  EXPECT_TRUE(Qv::Touch::Enable);
  EXPECT_TRUE(es->Enabled());
}

TEST_F(PopupQueueTest, EventSystemSwitchWithoutOneDoesNothing) {
  EXPECT_FALSE(System::EventSystem());
  // With no event system in the scene, the switch must neither fail nor make the getter report
  // true.
  System::SetEventSystem(true);
  EXPECT_FALSE(System::EventSystem());
  // A stale reference after its scene went is not touched either.
  Platform::Scenes::Register(
      "WithEs", [] { Platform::SceneObject::Create("Es")->Attach<Platform::UiEventSystem>(); });
  Platform::Scenes::Register("Plain", [] {});
  Platform::Scenes::LoadNow("WithEs");
  EXPECT_TRUE(System::EventSystem());
  // Loading the plain scene removes the objects of the one before, including the event system the
  // queue had a reference to.
  Platform::Scenes::LoadNow("Plain");
  EXPECT_FALSE(System::EventSystem());
  System::SetEventSystem(false);
  EXPECT_FALSE(System::EventSystem());
}

TEST_F(PopupQueueTest, RestartDeletesEveryQueuedWindowInOrderAndGivesTouchBack) {
  auto a = System::Open<Probe>("a", &log_, 99);
  auto b = System::Open<Probe>("b", &log_, 99);
  // Set after both windows were opened, so their order stays a, b. It is there to show that
  // ReStart resets the mode as well.
  System::SetLIFO(true);
  Frame();
  log_.clear();
  System::ReStart();
  EXPECT_EQ(log_, "aX bX ");
  EXPECT_FALSE(System::Active());
  EXPECT_FALSE(System::LIFO());
  EXPECT_TRUE(Qv::Touch::Enable);
  EXPECT_EQ(System::QueuedCount(), 0);
  // The queue works again afterwards.
  auto c = System::Open<Probe>("c", &log_);
  EXPECT_EQ(System::Head(), c);
  Frame();
  EXPECT_TRUE(c->Done());
}

TEST_F(PopupQueueTest, TeardownTwiceAndBeforeInitIsSafe) {
  auto a = System::Open<Probe>("a", &log_, 99);
  System::OnDestroy();
  System::OnDestroy();
  // One "aX" only: the first teardown deletes the window and the second finds nothing left.
  EXPECT_EQ(log_, "aX ");
  EXPECT_FALSE(System::Active());
  PopupWrapper::OnDestroy();
  PopupWrapper::OnDestroy();
  Frame();  // no task left that touches the torn-down queue
  EXPECT_EQ(log_, "aX ");
}

// --- system windows ----------------------------------------------------------------------------

class SystemWindowTest : public PopupQueueTest {
 protected:
  void SetUp() override {
    PopupQueueTest::SetUp();
    // The system windows share one atlas. A fatal failure in SetUp makes gtest skip the test body,
    // so no test runs without the pictures.
    ASSERT_TRUE(Popup::OneWindow::SharedAtlas() && Popup::OneWindow::SharedAtlas()->Ready());
  }
  // Frames until the window takes taps.
  bool WaitMain(const std::shared_ptr<Popup::OneWindow>& w) {
    // Passes on whether MAIN was reached, so callers can assert it before they tap.
    return RunUntil([&] { return w->GetState() == Popup::OneWindow::State::MAIN; });
  }
  // Sound effects 11 and 12 with different lengths, so the playing clip tells which one played.
  void LoadEffects() {
    sounds_.Put(Asset::Group::Se, 11, qv_test::MakeWav(0.30f), "se001_decision");
    sounds_.Put(Asset::Group::Se, 12, qv_test::MakeWav(0.15f), "se002_cancel");
    // The clips are put in before Install, and Install comes before SePlayer::Init. Loading then
    // takes frames, hence the wait for Ready.
    sounds_.Install();
    SePlayer::Init();
    ASSERT_TRUE(RunUntil([] { return SePlayer::Ready(); }));
  }
  // The clip playing on some effect channel, if any.
  static Qv::AudioClip PlayingEffect() {
    // Returns the first active channel it meets, so an earlier effect that is still playing could
    // hide the one a test is asking about.
    for (int i = 0; i < Qv::Define::SOUND_SE_MAX; ++i)
      if (auto* p = Qv::Se::Item(i); p != nullptr && p->Active) return p->Source().Clip();
    return nullptr;
  }
  UiTest::FakeSounds sounds_;
};

TEST_F(SystemWindowTest, OkWindowShowsTextsAndClosesOnItsButton) {
  LoadEffects();
  auto w = System::Open<Popup::OkWindow>("メッセージ");
  ASSERT_TRUE(WaitMain(w));
  EXPECT_EQ(w->Ae()->Item(Popup::OneWindow::LAYER_MAIN_TEXT)->String(), "メッセージ");
  EXPECT_EQ(w->Ae()->Item(Popup::OneWindow::LAYER_TEXT_OK)->String(), UserText::OK());
  // Without this the comparison above would also pass if both strings were empty.
  EXPECT_FALSE(UserText::OK().empty());
  // A tap outside the button does nothing.
  Tap({kButtonOk.x - 400, kButtonOk.y, 10, 10});
  EXPECT_FALSE(w->Done());
  Tap(kButtonOk);
  EXPECT_TRUE(w->Done());
  EXPECT_EQ(w->GetState(), Popup::OneWindow::State::END);
  // The player is gone once the window has ended, so its layers can only be read before the tap.
  EXPECT_FALSE(w->Ae());
  EXPECT_EQ(PlayingEffect(), SePlayer::Clip(Id::Se::se001_decision));
  Frame();
  EXPECT_FALSE(System::Active());
}

TEST_F(SystemWindowTest, DrawnOnTheLoaderLayerUntilAnswered) {
  auto w = System::Open<Popup::OkWindow>("");
  ASSERT_TRUE(WaitMain(w));
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  // Requests the capture first and then runs the frame that fills it, so rgba, width and height
  // are new when this returns.
  auto capture = [&] {
    Platform::Host::CaptureNextFrame([&](const std::vector<uint8_t>& px, int cw, int ch) {
      rgba = px;
      width = cw;
      height = ch;
    });
    Frame();
  };
  // Pixel at a virtual point (rows top first).
  auto at = [&](float x, float y) {
    const int col = static_cast<int>(x + width / 2.0f), row = static_cast<int>(height / 2.0f - y);
    return &rgba[static_cast<size_t>((row * width + col) * 4)];
  };
  capture();
  // The sampled points take one pixel per virtual unit, which holds only at this width.
  ASSERT_EQ(width, 1920);
  const uint8_t* button = at(kButtonOk.CenterX(), kButtonOk.CenterY());
  EXPECT_NEAR(button[0], 40, 6);
  EXPECT_NEAR(button[1], 150, 6);
  EXPECT_NEAR(button[2], 60, 6);
  const uint8_t* frame = at(0, 250);
  EXPECT_GT(frame[2], frame[0]);  // the dark blue background picture
  EXPECT_GT(frame[2], 30);
  // A point beside the window, expected to be almost black: the three channels together stay under
  // 10.
  const uint8_t* outside = at(-900, 500);
  EXPECT_LT(outside[0] + outside[1] + outside[2], 10);
  Tap(kButtonOk);
  // A second capture at the same point shows that the answered window is no longer drawn.
  capture();
  const uint8_t* gone = at(kButtonOk.CenterX(), kButtonOk.CenterY());
  EXPECT_LT(gone[0] + gone[1] + gone[2], 10);
}

TEST_F(SystemWindowTest, TwoButtonResultAndSound) {
  LoadEffects();
  struct Case {
    UiContent::Box button;
    bool result;
    Id::Se se;
  };
  const Case cases[] = {{kButtonNo, false, Id::Se::se002_cancel}, {kButtonYes, true, Id::Se::se001_decision}};
  for (const Case& c : cases) {
    // Silences the effect of the round before, since PlayingEffect reports the first active
    // channel and could otherwise find the old clip.
    Qv::Se::Stop();
    Frame();
    auto w = System::Open<Popup::YesNoWindow>("本当に？");
    ASSERT_TRUE(WaitMain(w));
    EXPECT_EQ(w->Ae()->Item(Popup::TwoWindow::LAYER_MAIN_TEXT_TWO)->String(), "本当に？");
    EXPECT_EQ(w->Ae()->Item(Popup::TwoWindow::LAYER_TEXT_NO)->String(), UserText::NO());
    EXPECT_EQ(w->Ae()->Item(Popup::TwoWindow::LAYER_TEXT_YES)->String(), UserText::YES());
    Tap(c.button);
    EXPECT_TRUE(w->Done());
    EXPECT_EQ(w->Result(), c.result);
    EXPECT_EQ(PlayingEffect(), SePlayer::Clip(c.se));
    Frame();
  }
}

TEST_F(SystemWindowTest, FingerHeldFromBeforeCannotPressTheButton) {
  // The finger goes down before the window exists and stays down while it is built.
  Down(kButtonOk.CenterX(), kButtonOk.CenterY());
  Frame();
  auto w = System::Open<Popup::OkWindow>("x");
  // Its pictures load on the pool's threads; once they are in, it waits for the finger however long.
  ASSERT_TRUE(RunUntil([&] { return w->GetState() >= Popup::OneWindow::State::CREATE2; }));
  Frame(30);
  EXPECT_EQ(w->GetState(), Popup::OneWindow::State::CREATE2) << "opened under a finger held from before";
  Up(kButtonOk.CenterX(), kButtonOk.CenterY());
  // The release only lets the window go on to MAIN. It must not count as a press, although it
  // happens over the button.
  Frame(2);
  EXPECT_FALSE(w->Done());
  EXPECT_EQ(w->GetState(), Popup::OneWindow::State::MAIN);
  Tap(kButtonOk);
  EXPECT_TRUE(w->Done());
}

TEST_F(SystemWindowTest, OnlyTheErrorWindowsAnswerWhileTouchIsHeldBack) {
  enum class Kind { OK, ERROR, YES_NO, ERROR_TWO };
  struct Case {
    Kind kind;
    UiContent::Box button;
    bool answered;
  };
  const Case cases[] = {{Kind::OK, kButtonOk, false},
                        {Kind::ERROR, kButtonOk, true},
                        {Kind::YES_NO, kButtonNo, false},
                        {Kind::ERROR_TWO, kButtonNo, true},
                        {Kind::ERROR_TWO, kButtonYes, true}};
  for (const Case& c : cases) {
    std::shared_ptr<Popup::OneWindow> w;
    switch (c.kind) {
      case Kind::OK:
        w = System::Open<Popup::OkWindow>("x");
        break;
      case Kind::ERROR:
        w = System::Open<Popup::ErrorWindow>("通信エラー", "再試行");
        break;
      case Kind::YES_NO:
        w = System::Open<Popup::YesNoWindow>("x");
        break;
      case Kind::ERROR_TWO:
        w = System::Open<Popup::ErrorTwoWindow>("APIエラー", "再送", "やめる");
        break;
    }
    const int kind = static_cast<int>(c.kind);
    // Holds touch back by hand. The window must still build and reach MAIN; only its answer to the
    // tap depends on its kind.
    System::SetEnable(false);
    ASSERT_TRUE(WaitMain(w)) << kind;
    Tap(c.button);
    EXPECT_EQ(w->Done(), c.answered) << kind;
    // Held back while the window stays; given back in the frame the answered window leaves.
    EXPECT_EQ(Qv::Touch::Enable, c.answered) << kind;
    // The ordinary windows get a second tap once touch is allowed, which shows that it was the
    // hold that stopped the first. The error windows have already answered.
    System::SetEnable(true);
    if (!c.answered) Tap(c.button);
    EXPECT_TRUE(w->Done()) << kind;
    if (c.kind == Kind::ERROR_TWO) {
      // The boxes are told apart by their x, so Result must be true just for the yes button. The
      // cast is valid because this kind opened a two-button window.
      EXPECT_EQ(static_cast<Popup::TwoWindow&>(*w).Result(), c.button.x == kButtonYes.x) << kind;
    }
    Frame();
  }
}

TEST_F(SystemWindowTest, WindowsBehindTheHeadWaitUnbuilt) {
  auto a = System::Open<Popup::OkWindow>("a");
  auto b = System::Open<Popup::OkWindow>("b");
  ASSERT_TRUE(WaitMain(a));
  // A window builds its player only once it is the head. Until then it stays in START and Ae() is
  // empty.
  EXPECT_EQ(b->GetState(), Popup::OneWindow::State::START);
  EXPECT_FALSE(b->Ae());
  Tap(kButtonOk);
  EXPECT_TRUE(a->Done());
  EXPECT_FALSE(b->Done());
  ASSERT_TRUE(WaitMain(b));
  Tap(kButtonOk);
  EXPECT_TRUE(b->Done());
}

// --- wrapper ---------------------------------------------------------------------------------------

TEST_F(SystemWindowTest, WrapperCallsBackTheFrameAfterTheWindowLeft) {
  std::vector<std::string> calls;
  // The callback notes whether a window was still queued when it ran, so a call made too early
  // would show up as "ok-active".
  PopupWrapper::OkWindow("ok?", [&] { calls.push_back(System::Active() ? "ok-active" : "ok"); });
  EXPECT_EQ(PopupWrapper::WaitingCount(), 1);
  // The test gets hold of the wrapper's window through the head of the queue.
  auto w = std::dynamic_pointer_cast<Popup::OneWindow>(System::Head());
  ASSERT_TRUE(w);
  ASSERT_TRUE(WaitMain(w));
  // Press and release are done by hand instead of with Tap, so the test can look at the one frame
  // between the window's removal and the callback.
  Down(kButtonOk.CenterX(), kButtonOk.CenterY());
  Frame();
  Up(kButtonOk.CenterX(), kButtonOk.CenterY());
  Frame();  // done and removed from the queue in this frame
  EXPECT_TRUE(w->Done());
  EXPECT_FALSE(System::Active());
  EXPECT_TRUE(calls.empty());
  Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"ok"});
  EXPECT_EQ(PopupWrapper::WaitingCount(), 0);
  // More frames must not run the callback a second time.
  Frame(3);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SystemWindowTest, WrapperYesNoPicksTheCallbackAndFillsEmptyLabels) {
  struct Case {
    std::string no, yes;
    UiContent::Box button;
    std::string expect_call;
    std::string expect_no, expect_yes;
  };
  // An empty label falls back to the user text and a given one is kept, separately for each
  // button: the second case replaces "no" and leaves "yes" at its default.
  const Case cases[] = {
      {"", "", kButtonYes, "yes", UserText::NO(), UserText::YES()},
      {"やめる", "", kButtonNo, "no", "やめる", UserText::YES()},
      {"", "進む", kButtonNo, "no", UserText::NO(), "進む"},
  };
  for (const Case& c : cases) {
    std::string called;
    // The callback for "no" comes before the one for "yes", and the labels follow in the same
    // order.
    PopupWrapper::YesNoWindow(
        "q", [&] { called += "no"; }, [&] { called += "yes"; }, c.no, c.yes);
    auto w = std::dynamic_pointer_cast<Popup::TwoWindow>(System::Head());
    ASSERT_TRUE(w);
    ASSERT_TRUE(WaitMain(w));
    EXPECT_EQ(w->Ae()->Item(Popup::TwoWindow::LAYER_TEXT_NO)->String(), c.expect_no);
    EXPECT_EQ(w->Ae()->Item(Popup::TwoWindow::LAYER_TEXT_YES)->String(), c.expect_yes);
    Tap(c.button);
    // The callback runs in the frame after the window has left, so the tap alone is not enough.
    Frame();
    EXPECT_EQ(called, c.expect_call);
  }
}

TEST_F(SystemWindowTest, WrapperTeardownDropsWaitingCallbacks) {
  int calls = 0;
  PopupWrapper::OkWindow("a", [&] { ++calls; });
  PopupWrapper::YesNoWindow(
      "b", [&] { ++calls; }, [&] { ++calls; });
  // Both count as waiting, although the second window is still behind the first.
  EXPECT_EQ(PopupWrapper::WaitingCount(), 2);
  PopupWrapper::OnDestroy();
  EXPECT_EQ(PopupWrapper::WaitingCount(), 0);
  // Only the wrapper was torn down, so the windows are still queued. Finishing the head by hand
  // gives its callback the chance to run, and it must not.
  System::Head()->SetDone(true);
  Frame(3);
  EXPECT_EQ(calls, 0);
}

// --- engine-UI dialogs -----------------------------------------------------------------------------

class FakeDialog : public Popup::IPopup {
 public:
  void DialogOpen() override { log += "open "; }
  void DialogUpdate() override {
    log += "update ";
    if (--left <= 0) done = true;
  }
  void Disp() override { log += "disp "; }
  bool Done() const override { return done; }
  Platform::SceneObject* PopupObject() const override { return object; }
  std::string log;
  // Updates until the dialog is done, counted down only while its window is the head.
  int left = 2;
  bool done = false;
  // Null means no scene object is tied to the dialog, and its window runs normally. Only an object
  // that was there and then destroyed ends the window early.
  Platform::SceneObject* object = nullptr;
};

TEST_F(PopupQueueTest, UiWindowOpensAtOnceStepsWhileHeadAndDrawsBehind) {
  auto blocker = System::Open<Probe>("a", &log_, 2);
  FakeDialog d;
  bool ended = false;
  // DialogOpen is called inside this call, before any frame and even though another window is the
  // head.
  PopupWrapper::UIWindow(&d, [&] { ended = true; });
  EXPECT_EQ(d.log, "open ");
  Frame();
  EXPECT_EQ(d.log, "open disp ");  // behind the blocker: drawn, not stepped
  Frame();                         // blocker finishes this frame
  // The dialog's window is the head from this frame on: it gets its first update here and its
  // second, which finishes it, in the next frame. The end callback follows one frame later.
  Frame();
  EXPECT_EQ(d.log, "open disp disp update disp ");
  Frame();
  EXPECT_EQ(d.log, "open disp disp update disp update disp ");
  EXPECT_FALSE(ended);
  Frame();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(System::Active());
}

TEST_F(PopupQueueTest, UiWindowWhoseDialogObjectWentFinishesWithoutCallingIt) {
  auto* obj = Platform::SceneObject::Create("Dialog");
  FakeDialog d;
  d.object = obj;
  // Too many updates for the dialog to finish by itself, so only the loss of its object can end
  // the window.
  d.left = 99;
  auto w = System::Open<Popup::UIWindow>(&d);
  Frame();
  Platform::SceneObject::Destroy(obj);
  Frame();
  // Taken one frame after the object was destroyed. From here on neither an update nor a draw may
  // reach the dialog.
  const std::string before = d.log;
  Frame(2);
  EXPECT_TRUE(w->Done());
  EXPECT_EQ(d.log, before);
  EXPECT_FALSE(System::Active());
}

}  // namespace
