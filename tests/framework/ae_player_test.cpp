/*
 * Plays small timelines through AePlayer and checks which frames are drawn, when EndFrame turns
 * true, when layers are reset and how a load reports its result. Models are built in memory and
 * passed through AeWriter and AeReader before a player gets them. Timing tests set the global Sys
 * frame deltas, call Play, then step with Disp or Task::Update and compare what the Probe layer
 * recorded. The deltas outlive a test, so each test has to set the ones it relies on. The
 * asynchronous load tests resume host routines until the player shows Ready or LoadFailed.
 */
#include "framework/ae/ae_player.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_reader.h"
#include "framework/ae/ae_writer.h"
#include "framework/core/sys.h"
#include "framework/core/task.h"
#include "platform/host/routine.h"
#include "support/wait.h"

namespace Qv {
namespace {

// Records every frame the player draws through an event layer, plus resets.
class Probe : public AeLayer {
 public:
  std::vector<int> drawn;
  int resets = 0;
  int last_record_frame = -1;
  // player.Frame is the position on the timeline, while record.Frame belongs to the key record
  // chosen for it: at frame 29 the two are 29 and 20.
  void Disp(AePlayer& player, const AeFrameData& record) override {
    drawn.push_back(player.Frame);
    last_record_frame = record.Frame;
  }
  void Reset() override { ++resets; }
};

// Only the layer's range follows out_frame; the timeline still ends at 60. A marker's end is
// exclusive in a loop: {10, 20} draws 10 to 19 and starts over.
AeModelPtr TimelineModel(int out_frame = 60) {
  AeModel m;
  m.last_frame = 60;
  m.markers = {{10, 20}, {30, 40}, {0, 5}};
  m.marker_names = {"a", "b", "c"};
  auto l = AeMakeLayer("probe", AeLayerKind::EVENT, 0, out_frame);
  for (int f : {0, 10, 20, 30, 45}) l.frames.push_back(AeMake2d(f, 0xFFFFFFFFu, 0, 0, 1, 0, 0, 1));
  m.layers.push_back(l);
  auto r = AeReader::Read(AeWriter::Write(m), AeNoSprites{});
  EXPECT_TRUE(r.Ok()) << r.error;
  return r.model;
}

// A player whose only layer is replaced by a Probe. The fixture keeps its own reference to the
// probe, so a test can read the recorded frames directly.
struct Fixture {
  std::shared_ptr<AePlayer> player;
  std::shared_ptr<Probe> probe = std::make_shared<Probe>();
  explicit Fixture(int out_frame = 60) : player(AePlayer::Create(TimelineModel(out_frame), false)) {
    player->SetItem(0, probe);
    // Both clocks are set to 1, so one Disp advances one frame whichever clock the player follows.
    // A test that needs other deltas must set them after building the fixture.
    Sys::DeltaFrame = 1;
    Sys::UnscaledDeltaFrame = 1;
  }
};

TEST(AePlayerTiming, MarkerAndLoopTransitions) {
  struct Case {
    const char* what;
    bool loop;
    int next;
    int loop_count;
    int steps;
    std::vector<int> frames;      // drawn, in order
    std::vector<int> end_frames;  // the Disp indices where EndFrame is true
    bool active_after;
  };
  std::vector<int> ten_to_19;
  for (int f = 10; f < 20; ++f) ten_to_19.push_back(f);
  auto concat = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<int> thirty_to_39;
  for (int f = 30; f < 40; ++f) thirty_to_39.push_back(f);
  // Disp draws first and steps afterwards, so EndFrame turns true at index 9, the Disp that draws
  // 19 and moves Frame to 20. After that a loop draws 10, a hold keeps drawing 20, and a next
  // marker continues at 30.
  const std::vector<Case> cases = {
      {"loop", true, -1, 0, 12, concat(ten_to_19, {10, 11}), {9}, true},
      {"hold", false, -1, 0, 13, concat(ten_to_19, {20, 20, 20}), {9, 10, 11, 12}, true},
      {"next marker", true, 1, 0, 21, concat(concat(ten_to_19, thirty_to_39), {30}), {9, 19}, true},
      {"two passes", true, -1, 2, 20, concat(ten_to_19, ten_to_19), {9, 19}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fx;
    fx.player->Loop = c.loop;
    // A zero in the table means no limit is set, so the player keeps its default count.
    if (c.loop_count) fx.player->SetLoopCount(c.loop_count);
    fx.player->Play(0, c.next);
    std::vector<int> ends;
    for (int i = 0; i < c.steps; ++i) {
      fx.player->Disp();
      if (fx.player->EndFrame) ends.push_back(i);
    }
    EXPECT_EQ(fx.probe->drawn, c.frames);
    EXPECT_EQ(ends, c.end_frames);
    EXPECT_EQ(fx.player->Active, c.active_after);
    if (!c.active_after) {
      // Running out of passes leaves Frame at the marker's start, not at its end of 20.
      EXPECT_EQ(fx.player->Frame, 10);
    }
  }
}

// Here the player is stepped by its own task. Two passes over the five frames 0 to 4 take ten
// updates, and the tenth must both deactivate the player and remove the task.
TEST(AePlayerTiming, LoopCountEndsTheTask) {
  Fixture fx;
  const int before = Task::Count();
  fx.player->SetLoopCount(2);
  fx.player->Play(QV_AE_DISP, 2, -1);  // 0..5
  EXPECT_EQ(Task::Count(), before + 1);
  fx.player->Play(QV_AE_DISP, 2, -1);  // a second Play drops the first task
  EXPECT_EQ(Task::Count(), before + 1);
  fx.player->SetLoopCount(2);
  for (int i = 0; i < 10; ++i) Task::Update();
  EXPECT_FALSE(fx.player->Active);
  EXPECT_FALSE(fx.player->HasTask());
  EXPECT_EQ(Task::Count(), before);
  EXPECT_EQ(fx.player->Frame, 0);
  EXPECT_EQ(fx.probe->drawn.size(), 10u);
}

// The step is the chosen clock's delta, limited to SkipFrame. Play() starts at frame 0, so Frame
// after one Disp equals the step: a delta of 10 with a limit of 4 gives 4.
TEST(AePlayerTiming, StepIsCappedBySkipFrameAndFollowsTheRightClock) {
  const struct {
    int delta, unscaled;
    bool unscale;
    int skip;
    int expect;
  } cases[] = {
      {10, 10, false, 4, 4}, {2, 2, false, 4, 2}, {0, 0, false, 4, 0},
      {0, 3, true, 4, 3},    {3, 0, true, 4, 0},  {10, 10, false, 1, 1},
  };
  for (const auto& c : cases) {
    Fixture fx;
    fx.player->Play();
    fx.player->UnscaleTime = c.unscale;
    fx.player->SkipFrame = c.skip;
    // Set after the fixture, whose constructor puts both deltas back to 1.
    Sys::DeltaFrame = c.delta;
    Sys::UnscaledDeltaFrame = c.unscaled;
    fx.player->Disp();
    EXPECT_EQ(fx.player->Frame, c.expect) << c.delta << " " << c.unscaled << " " << c.unscale;
  }
}

TEST(AePlayerTiming, PauseDrawsTheSameFrame) {
  Fixture fx;
  fx.player->Play(0, -1);
  fx.player->Pause = true;
  for (int i = 0; i < 3; ++i) fx.player->Disp();
  EXPECT_EQ(fx.probe->drawn, (std::vector<int>{10, 10, 10}));
  EXPECT_FALSE(fx.player->EndFrame);
  // Frame is moved by hand while paused, so EndFrame must come from comparing Frame with the
  // marker's end, not from having taken a step.
  fx.player->Frame = 20;
  fx.player->Disp();
  EXPECT_TRUE(fx.player->EndFrame);
}

TEST(AePlayerTiming, InvisiblePlayerRunsTimeButDrawsNothing) {
  Fixture fx;
  fx.player->Play(0, -1);
  fx.player->Visible = false;
  for (int i = 0; i < 3; ++i) fx.player->Disp();
  EXPECT_TRUE(fx.probe->drawn.empty());
  // Three steps from 10, taken although nothing was drawn.
  EXPECT_EQ(fx.player->Frame, 13);
  fx.player->Visible = true;
  // Now only the layer is hidden; either flag alone is enough to suppress drawing.
  fx.probe->Visible = false;
  fx.player->Disp();
  EXPECT_TRUE(fx.probe->drawn.empty());
}

TEST(AePlayerTiming, RecordSearchForwardBackAndPastTheEnd) {
  // Records at 0, 10, 20, 30, 45; the end record sits at 61.
  const struct {
    int frame;
    int record;  // frame of the record in use; 0 for the end record (all zero)
    int index;
  } steps[] = {{0, 0, 0},   {9, 0, 0}, {10, 10, 1}, {29, 20, 2}, {45, 45, 4}, {60, 45, 4},
               {12, 10, 1}, {0, 0, 0}, {44, 30, 3}, {5, 0, 0},   {61, 61, 5}, {1000, 61, 5}};
  // Out frame past the timeline, so frames beyond it still search (and stop at the end record).
  Fixture fx(100000);
  fx.player->Play();
  // Pausing stops Disp from stepping, so the search sees exactly the frame written in the loop.
  fx.player->Pause = true;
  // The record in use is the last one at or before the frame. All steps share one player, so the
  // search starts from the previous result and has to move back too: going from 60 to 12 takes the
  // index from 4 to 1.
  for (const auto& s : steps) {
    fx.player->Frame = s.frame;
    fx.player->Disp();
    EXPECT_EQ(fx.player->GetLayerData(0).now_, s.index) << s.frame;
    EXPECT_EQ(fx.probe->last_record_frame, s.record) << s.frame;
  }
}

// Unlike a marker's end, a layer's out frame is inclusive: of frames 0 to 11, those from 5 through
// 9 are drawn.
TEST(AePlayerTiming, LayerOutsideItsRangeIsNotShown) {
  AeModel m;
  m.last_frame = 30;
  auto l = AeMakeLayer("x", AeLayerKind::EVENT, 5, 9);
  l.frames.push_back(AeMake2d(5, 0xFFFFFFFFu, 0, 0, 1, 0, 0, 1));
  m.layers.push_back(l);
  auto p = AePlayer::Create(AeReader::Read(AeWriter::Write(m), AeNoSprites{}).model, false);
  auto probe = std::make_shared<Probe>();
  p->SetItem(0, probe);
  Sys::DeltaFrame = 1;
  p->Play();
  for (int i = 0; i < 12; ++i) p->Disp();
  EXPECT_EQ(probe->drawn, (std::vector<int>{5, 6, 7, 8, 9}));
}

TEST(AePlayerTiming, ResetAtPlayAndLoopOnlyWhenAsked) {
  Fixture fx;
  fx.player->Play(2, -1);
  EXPECT_EQ(fx.probe->resets, 1);
  // Marker 2 covers 0 to 5, so five steps are exactly one pass and reach the transition.
  for (int i = 0; i < 5; ++i) fx.player->Disp();
  EXPECT_EQ(fx.probe->resets, 2);  // the loop reset
  fx.player->Play(2, 0);
  EXPECT_EQ(fx.probe->resets, 3);
  for (int i = 0; i < 5; ++i) fx.player->Disp();
  EXPECT_EQ(fx.probe->resets, 3);  // no reset into a next marker
  // With the flag off, neither Play nor the loop resets the layers, so the count stays at 3.
  fx.player->Reset = false;
  fx.player->Play(2, -1);
  for (int i = 0; i < 5; ++i) fx.player->Disp();
  EXPECT_EQ(fx.probe->resets, 3);
}

TEST(AePlayerTiming, NamesAndCallerErrors) {
  Fixture fx;
  EXPECT_EQ(fx.player->GetMarkerNo("b"), 1);
  EXPECT_TRUE(fx.player->CheckMarkerName("c"));
  EXPECT_FALSE(fx.player->CheckMarkerName("zz"));
  EXPECT_EQ(fx.player->GetMarkerData("b"), (AeMarker{30, 40}));
  EXPECT_THROW(fx.player->Play("zz"), std::out_of_range);
  EXPECT_THROW(fx.player->Item(5), std::out_of_range);
  EXPECT_THROW(fx.player->Item("nope"), std::out_of_range);
  // The name belongs to the slot: the probe put in by index is found under the name the model gave
  // that layer.
  EXPECT_EQ(fx.player->Item("probe"), fx.probe.get());
  auto empty = AePlayer::Create();
  EXPECT_FALSE(empty->Ready());
  EXPECT_THROW(empty->Play(), std::logic_error);
  empty->Disp();  // inactive: nothing happens
}

// The quad starts at (100, 50) and is 200 by 80, so its centre is (200, 90); the parent's X of 10
// makes 210. Alpha multiplies the record's 128 / 255 by the parent's 0.5.
TEST(AePlayerNested, ChildSitsAtTheQuadCentreAndAdvancesWithItsParent) {
  AeModel m;
  m.last_frame = 30;
  auto l = AeMakeLayer("child", AeLayerKind::AE, 0, 30);
  l.frames.push_back(AeMake2d(0, 0xFFFFFF80u, 100, 50, 200, 0, 0, 80));
  m.layers.push_back(l);
  auto parent = AePlayer::Create(AeReader::Read(AeWriter::Write(m), AeNoSprites{}).model, false);
  Fixture child;
  parent->Item(0)->SetPlayer(child.player);
  EXPECT_EQ(parent->Item(0)->Player(), child.player);
  Sys::DeltaFrame = 1;
  parent->Alpha = 0.5f;
  parent->X = 10;
  // The child plays its own marker from 10. It is never displayed directly here, so the frames 10
  // and 11 come from the parent's two Disp calls.
  child.player->Play(0, -1);
  parent->Play();
  parent->Disp();
  parent->Disp();
  EXPECT_FLOAT_EQ(child.player->X, 210);
  EXPECT_FLOAT_EQ(child.player->Y, 90);
  EXPECT_NEAR(child.player->Alpha, 128 / 255.0f * 0.5f, 1e-6f);
  EXPECT_EQ(child.probe->drawn, (std::vector<int>{10, 11}));
}

TEST(AePlayerModel, PlayersShareOneModelWithTheirOwnState) {
  AeModelPtr model = TimelineModel();
  auto a = AePlayer::Create(model, false);
  auto b = AePlayer::Create(model, false);
  EXPECT_EQ(a->Model().get(), b->Model().get());
  EXPECT_NE(a->Item(0), b->Item(0));  // layer objects are per player
  Sys::DeltaFrame = 1;
  a->Play(0, -1);
  b->Play(1, -1);
  a->Disp();
  EXPECT_EQ(a->Frame, 11);
  EXPECT_EQ(b->Frame, 30);
}

TEST(AePlayerLoad, BadFileFailsAndSaysWhy) {
  const std::vector<uint8_t> junk = {'Q', 'v', 0, 1, 2};
  auto p = AePlayer::Create(junk, AePlayer::Atlases{}, true);
  EXPECT_FALSE(p->Ready());
  EXPECT_TRUE(p->LoadFailed());
  EXPECT_FALSE(p->LoadError().empty());
  // Autoplay was requested, but a failed load must not start the player.
  EXPECT_FALSE(p->Active);
}

// Runs routines until `done`; the worker's lag depends on the machine, so a generous wall-clock bound.
template <class F>
bool PumpUntil(F done) {
  return QvTest::StepUntil(
             done, [] { Platform::ResumeRoutines(); }, std::chrono::milliseconds(1)) >= 0;
}

TEST(AePlayerLoad, AsyncLoadPublishesReadyOrFailure) {
  AeModel m = *TimelineModel();
  auto good = AePlayer::CreateAsync(AeWriter::Write(m), AePlayer::Atlases{}, true);
  auto bad = AePlayer::CreateAsync(std::vector<uint8_t>{1, 2, 3}, AePlayer::Atlases{}, false);
  // Checked before any routine is resumed, as the result is published only during pumping.
  EXPECT_FALSE(good->Ready());
  ASSERT_TRUE(PumpUntil([&] { return good->Ready() && bad->LoadFailed(); }));
  EXPECT_TRUE(good->Active);  // autoplay
  EXPECT_TRUE(good->HasTask());
  EXPECT_EQ(good->Length(), 1);
  EXPECT_FALSE(bad->Ready());
  EXPECT_FALSE(bad->LoadError().empty());
  // Autoplay gave this player a running task, so it is stopped before the test lets go of it.
  good->Stop();
}

// A missing resource ends in LoadFailed rather than an exception. The synchronous call shows it at
// once, the asynchronous one only after pumping.
TEST(AePlayerLoad, MissingPackageResourceFailsBothWays) {
  auto sync = AePlayer::Create(std::string_view("Ae/NoSuchFile"), AePlayer::Atlases{}, true);
  EXPECT_TRUE(sync->LoadFailed());
  auto async = AePlayer::CreateAsync(std::string_view("../escape"), AePlayer::Atlases{}, true);
  EXPECT_FALSE(async->Ready());
  ASSERT_TRUE(PumpUntil([&] { return async->LoadFailed(); }));
  EXPECT_FALSE(async->Ready());
  EXPECT_NE(async->LoadError().find("no package resource"), std::string::npos);
}

TEST(AePlayerLoad, PlayerDroppedBeforeItsLoadEnds) {
  AeModel m = *TimelineModel();
  std::weak_ptr<AePlayer> weak;
  {
    auto p = AePlayer::CreateAsync(AeWriter::Write(m), AePlayer::Atlases{}, true);
    weak = p;
  }
  // The pending load must not own the player; a strong reference in it would keep this one alive.
  EXPECT_TRUE(weak.expired());
  // The routine finishes quietly with no player to hand the model to.
  EXPECT_TRUE(PumpUntil([] { return Platform::LiveRoutineCount() == 0; }));
}

TEST(AePlayerLoad, SetDataAsyncClearsReadyAtOnce) {
  auto p = AePlayer::Create(TimelineModel(), false);
  ASSERT_TRUE(p->Ready());
  p->SetDataAsync(AeWriter::Write(*TimelineModel()), AePlayer::Atlases{});
  // The old model was usable until the call, yet Ready drops before the new data has been read, so
  // callers must wait again.
  EXPECT_FALSE(p->Ready());
  ASSERT_TRUE(PumpUntil([&] { return p->Ready(); }));
  EXPECT_FALSE(p->Active);  // no autoplay
}

}  // namespace
}  // namespace Qv
