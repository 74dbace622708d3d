/*
 * Exercises a scrolling list that is embedded in a popup animation. One layer of the popup
 * supplies the rectangle, and when the popup is drawn that layer calls back into the list, which
 * places its entries and steps their fades. Data records go in through Add, which builds rows and
 * entry objects up to a maximum, while the engine's vertical layout and scroll widget decide where
 * they lie. Tests that draw follow a fixed order: configure, Init with the placed layer, Add,
 * UpdateList, ready animations, fade, one frame for the layout, then the popup's Play and Disp.
 * Entry animations never finish loading here, so ready ones are swapped in where needed.
 */
#include "data/ui/ae_scroll_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/ui/ae_scroll_layer.h"
#include "data/loader/loader_system.h"
#include "framework/ae/ae_player.h"
#include "framework/ae/ae_writer.h"
#include "framework/draw/atlas.h"
#include "popup_test_support.h"

namespace {

using Platform::SceneObject;
using Platform::UiRect;
using Qv::AeLayerKind;

// An entry animation: one event layer, markers "A" 0-5 and "B" 5-10.
std::vector<uint8_t> EntryAe() {
  Qv::AeModel m;
  m.header = "Qv1.21 ";
  m.last_frame = 10;
  // Markers and names are separate lists matched by index, so they must keep the same length and
  // order.
  m.markers = {{0, 5}, {5, 10}};
  m.marker_names = {"A", "B"};
  auto l = Qv::AeMakeLayer("probe", AeLayerKind::EVENT, 0, 10);
  // The last four numbers form a 2 x 2 matrix, here the identity; PopupAe puts a width and a
  // height in its two diagonal places.
  l.frames.push_back(Qv::AeMake2d(0, 0xFFFFFFFFu, 0, 0, 1, 0, 0, 1));
  m.layers.push_back(l);
  return Qv::AeWriter::Write(m);
}

// A popup animation whose layer 0 is the list's rectangle (lower-left corner and size).
std::vector<uint8_t> PopupAe(float x, float y, float w, float h) {
  Qv::AeModel m;
  m.header = "Qv1.21 ";
  m.last_frame = 10;
  auto l = Qv::AeMakeLayer("ScrollArea", AeLayerKind::EVENT, 0, 10);
  l.frames.push_back(Qv::AeMake2d(0, 0xFFFFFFFFu, x, y, w, 0, 0, h));
  m.layers.push_back(l);
  return Qv::AeWriter::Write(m);
}

// The smallest datum the list accepts. The view takes it as a shared IElementBase, and a null
// pointer is allowed in its place.
struct Record : IElementBase {
  explicit Record(int v) : value(v) {}
  int value;
};

class AeScrollViewTest : public UiTest::World {
 protected:
  // Wires the two halves together. The scroll widget and the list view share one object, its child
  // holds the content that becomes the list's Parent, and the popup's layer 0 reports its
  // rectangle to the view's DispRect.
  void SetUp() override {
    World::SetUp();
    auto* canvas = SceneObject::Create("Canvas");
    canvas->Attach<Platform::UiCanvas>();
    auto* obj = SceneObject::Create("ScrollView", canvas);
    obj->Attach<UiRect>();
    sv_ = obj->Attach<Platform::ScrollView>();
    view_ = obj->Attach<AeScrollView>();
    auto* content = SceneObject::Create("Content", obj);
    content_ = content->Attach<UiRect>();
    content_->ChildLayout = UiRect::Layout::VERTICAL;
    view_->Parent = content->Attach<AeScrollRect>();
    sv_->Content = content_;
    atlas_ = Qv::Atlas::Create(UiContent::SysWindowAtlas());
    popup_ = Qv::AePlayer::Create(PopupAe(-400, -300, 800, 600), Qv::AePlayer::Atlases{atlas_}, false);
    rect_ = std::make_shared<AeLayerScrollRect>(
        [this](float x, float y, float w, float h) { view_->DispRect(x, y, w, h); });
    popup_->SetItem(0, rect_);
    // Places the layer without drawing it. Tests hand rect_ to Init straight away and expect the
    // 800 x 600 rectangle, so the layer must have its position by then.
    popup_->UpdatePos();
  }
  void TearDownServices() override { Loader::System::OnDestroy(); }

  // Call this before Init and Add. line_num * element_num caps the entries, as in 3 * 2 = 6, while
  // line_max is how many entries one row holds. The content width of 800 equals the popup layer's.
  void Configure(int line_num, int element_num, int line_max, Platform::Vector2 size) {
    view_->LineNum = line_num;
    view_->ElementNum = element_num;
    view_->Line.Max = line_max;
    view_->ElementSize = size;
    content_->Size.x = 800;
  }
  // Entries with ready animations in place of the ones loading from the asset packs.
  void MakeReady() {
    for (AeScrollElement* e : view_->ElmList())
      e->Ae = Qv::AePlayer::Create(EntryAe(), Qv::AePlayer::Atlases{atlas_}, false);
  }

  Platform::ScrollView* sv_ = nullptr;
  AeScrollView* view_ = nullptr;
  UiRect* content_ = nullptr;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> popup_;
  std::shared_ptr<AeLayerScrollRect> rect_;
};

TEST_F(AeScrollViewTest, LineCountRoundsUp) {
  struct Case {
    int elements, per_line, lines;
  };
  // Elements divided by entries per line, rounded up: 4 at 3 per line need 2 lines, 7 need 3, and
  // an empty list needs none.
  for (const Case c :
       {Case{0, 3, 0}, Case{1, 3, 1}, Case{3, 3, 1}, Case{4, 3, 2}, Case{7, 3, 3}, Case{5, 1, 5}}) {
    // The same view serves every case, so the data of the previous one has to go first.
    view_->Clear();
    Configure(10, c.per_line, c.per_line, {100, 50});
    for (int i = 0; i < c.elements; ++i) view_->Add(std::make_shared<Record>(i));
    EXPECT_EQ(view_->CurrentLineNum(), c.lines) << c.elements << "/" << c.per_line;
  }
}

TEST_F(AeScrollViewTest, RowsFillUpToTheirMaxAndEntriesStopAtElementMax) {
  Configure(3, 2, 2, {300, 120});
  view_->Init(*rect_, Id::Ae{0}, atlas_);
  // Index 3 is a null record: it is kept as data and takes up a slot like any other.
  for (int i = 0; i < 7; ++i) view_->Add(i == 3 ? nullptr : std::make_shared<Record>(i));
  EXPECT_EQ(view_->ElementMax(), 6);
  EXPECT_EQ(view_->DataCount(), 7);
  // The cap is 3 lines * 2 entries = 6. The seventh record is stored, so DataCount is 7, but it
  // gets no entry object.
  EXPECT_EQ(view_->ElmList().size(), 6u);
  const auto& rows = view_->Parent->Owner()->Children();
  ASSERT_EQ(rows.size(), 3u);
  for (SceneObject* row : rows) {
    ASSERT_NE(row->Attached<AeScrollLine>(), nullptr);
    EXPECT_EQ(row->Attached<AeScrollLine>()->Count(), 2);
    EXPECT_TRUE(row->Attached<AeScrollLine>()->IsMax());
    EXPECT_EQ(row->Children().size(), 2u);
  }
  // Entries lie in the rows in creation order.
  EXPECT_EQ(rows[1]->Children()[0], view_->ElmList()[2]->Owner());
  EXPECT_EQ(view_->Data(3), nullptr);
  // The configured element size reaches both the entry's own Size and the preferred size that the
  // layout reads.
  EXPECT_EQ(view_->ElmList()[0]->Size.x, 300);
  EXPECT_EQ(view_->ElmList()[0]->Rect()->Preferred.y, 120);
}

TEST_F(AeScrollViewTest, PlacedOnTheLayerAndScrolledToTheTopByUpdateList) {
  Configure(10, 1, 1, {800, 100});
  view_->Init(*rect_, Id::Ae{0}, atlas_);
  const UiRect* r = view_->Owner()->Attached<UiRect>();
  // The layer gives its lower-left corner (-400, -300) and its size 800 x 600, while the view is
  // placed by its centre: -400 + 400 = 0 and -300 + 300 = 0.
  EXPECT_FLOAT_EQ(r->Position.x, 0);
  EXPECT_FLOAT_EQ(r->Position.y, 0);
  EXPECT_FLOAT_EQ(r->Size.x, 800);
  EXPECT_FLOAT_EQ(r->Size.y, 600);
  for (int i = 0; i < 9; ++i) view_->Add(std::make_shared<Record>(i));
  view_->UpdateList();
  // Nine rows of 100 make 900. At the top, the content's centre lies at half the view less half
  // the content, 300 - 450 = -150.
  EXPECT_FLOAT_EQ(content_->Size.y, 900);
  EXPECT_FLOAT_EQ(sv_->NormalizedPosition().y, 1);
  EXPECT_FLOAT_EQ(content_->Position.y, 300 - 450);
  // The layer moves: UpDate follows, the scroll position stays.
  popup_->X = 200;
  popup_->Y = -100;
  // The layer takes over the popup's new position only here, so this has to run before UpDate
  // reads the layer.
  popup_->UpdatePos();
  sv_->SetNormalizedPosition({0, 0.5f});
  // Unlike UpdateList, this must not jump back to the top; the halfway position set just above is
  // the proof.
  view_->UpDate(*rect_);
  EXPECT_FLOAT_EQ(r->Position.x, 200);
  EXPECT_FLOAT_EQ(r->Position.y, -100);
  EXPECT_NEAR(sv_->NormalizedPosition().y, 0.5f, 1e-5f);
}

TEST_F(AeScrollViewTest, DrawnThroughTheLayerAtTheirLayoutPositions) {
  Configure(4, 2, 2, {400, 100});
  view_->Init(*rect_, Id::Ae{0}, atlas_);
  for (int i = 0; i < 4; ++i) view_->Add(std::make_shared<Record>(i));
  view_->UpdateList();
  // Ready animations go in before the fades begin, since an entry that is still loading is neither
  // placed nor started.
  MakeReady();
  for (AeScrollElement* e : view_->ElmList()) e->FadeIn(0.1f);
  Frame();  // the engine lays the list out
  popup_->Play();
  popup_->Disp();  // its scroll rectangle draws the list
  // View 800 x 600 at the origin, content at the top: rows at y 250 and 150, entries at x -200, 200.
  const float xs[4] = {-200, 200, -200, 200};
  // The view's top edge is at 300, so rows 100 high centre on 250 and 150. Two entries 400 wide
  // split the 800 width at -200 and 200.
  const float ys[4] = {250, 250, 150, 150};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(view_->ElmList()[i]->Ae->X, xs[i]) << i;
    EXPECT_FLOAT_EQ(view_->ElmList()[i]->Ae->Y, ys[i]) << i;
    EXPECT_TRUE(view_->ElmList()[i]->Ae->Active) << i;  // the fade step started it
  }
}

TEST_F(AeScrollViewTest, LoadingEntryIsSkippedAndItsFadeWaits) {
  Configure(2, 1, 1, {800, 100});
  view_->Init(*rect_, Id::Ae{0}, atlas_);
  view_->Add(std::make_shared<Record>(0));
  AeScrollElement* e = view_->ElmList()[0];
  ASSERT_TRUE(e->Ae);
  EXPECT_FALSE(e->Ready());  // no asset packs: it never loads here
  e->FadeIn(0.5f);
  // Ten draws with frames between them must leave the timer at 0 and the fade step still set, so a
  // slow load costs the entry none of its fade.
  for (int i = 0; i < 10; ++i) {
    view_->DispRect(0, 0, 800, 600);
    Frame();
  }
  EXPECT_FLOAT_EQ(e->Timer(), 0);
  EXPECT_TRUE(e->MainFunc);
  EXPECT_FLOAT_EQ(e->Ae->X, 0);
  // Ready now: the fade begins from its start.
  e->Ae = Qv::AePlayer::Create(EntryAe(), Qv::AePlayer::Atlases{atlas_}, false);
  // The first draw with a ready animation runs the waiting fade step: the animation starts, and
  // its alpha is the one for time 0.
  view_->DispRect(0, 0, 800, 600);
  EXPECT_TRUE(e->Ae->Active);
  EXPECT_FLOAT_EQ(e->Ae->Alpha, 0);
}

TEST_F(AeScrollViewTest, FadesFollowTheirCurveAndEnd) {
  Configure(1, 1, 1, {800, 100});
  view_->Init(*rect_, Id::Ae{0}, atlas_);
  view_->Add(std::make_shared<Record>(0));
  MakeReady();
  AeScrollElement* e = view_->ElmList()[0];

  // A fade of zero length sets the final alpha at once and leaves no step behind.
  e->FadeIn(0);
  EXPECT_FLOAT_EQ(e->Ae->Alpha, 1);
  EXPECT_FALSE(e->MainFunc);
  EXPECT_FALSE(e->Ae->Active);  // opaque at once, not started

  struct Case {
    bool square;
    float expect_half;  // alpha at half time
  };
  for (const Case c : {Case{false, 0.5f}, Case{true, 0.25f}}) {
    // The curve maps the elapsed share of the fade to alpha. Half time gives 0.5 without a curve
    // and 0.5 * 0.5 = 0.25 with the square.
    e->FadeCurve = c.square ? std::function<float(float)>([](float t) { return t * t; }) : nullptr;
    // Stopped first, so that Active at the end of the case shows that this fade started the
    // animation.
    e->Ae->Stop();
    e->FadeIn(0.5f);
    // Each step reads the alpha at its timer, then adds the frame's time: 15 steps make 0.25 s.
    for (int i = 0; i < 15; ++i) {
      e->MainFunc();
      Frame();
    }
    e->MainFunc();
    EXPECT_NEAR(e->Ae->Alpha, c.expect_half, 0.01f) << c.square;
    // The step clears MainFunc when the fade is over, which is what ends this loop; callers must
    // test it before each call.
    while (e->MainFunc) {
      e->MainFunc();
      Frame();
    }
    EXPECT_FLOAT_EQ(e->Ae->Alpha, 1);
    EXPECT_TRUE(e->Ae->Active);
  }
  e->FadeCurve = nullptr;
  e->FadeOut(0.25f);
  e->MainFunc();
  EXPECT_FLOAT_EQ(e->Ae->Alpha, 1);
  for (int i = 0; i < 8; ++i) {
    Frame();
    e->MainFunc();
  }
  // The 15 steps above make a frame 1/60 s, so eight frames are 0.133 s of the 0.25 s fade and
  // alpha is about 1 - 0.53 = 0.47.
  EXPECT_LT(e->Ae->Alpha, 0.55f);
  while (e->MainFunc) {
    Frame();
    e->MainFunc();
  }
  // A finished fade-out stops the animation and puts alpha back to 1, so the entry is hidden by
  // being inactive and not by its alpha.
  EXPECT_FALSE(e->Ae->Active);
  EXPECT_FLOAT_EQ(e->Ae->Alpha, 1);
  e->FastIn();
  EXPECT_FALSE(e->MainFunc);
}

TEST_F(AeScrollViewTest, ClearRemovesRowsEntriesAndData) {
  Configure(5, 1, 1, {800, 100});
  view_->Init(*rect_, Id::Ae{0}, atlas_);
  for (int i = 0; i < 3; ++i) view_->Add(std::make_shared<Record>(i));
  view_->Clear();
  // One frame passes before the row objects are counted, which also allows for removal that
  // completes with the frame.
  Frame();
  EXPECT_TRUE(view_->Parent->Owner()->Children().empty());
  EXPECT_TRUE(view_->ElmList().empty());
  EXPECT_EQ(view_->DataCount(), 0);
  // The current row must be forgotten along with the rest; the Add below then opens a new row
  // instead of filling a removed one.
  EXPECT_EQ(view_->CurrentLine(), nullptr);
  view_->Add(std::make_shared<Record>(9));
  EXPECT_EQ(view_->Parent->Owner()->Children().size(), 1u);
}

TEST_F(AeScrollViewTest, ScrollRectLayerReportsItsCentreAndSize) {
  float got[4] = {};
  auto layer = std::make_shared<AeLayerScrollRect>(
      [&](float x, float y, float w, float h) { got[0] = x, got[1] = y, got[2] = w, got[3] = h; });
  auto p = Qv::AePlayer::Create(PopupAe(100, 50, 400, 300), Qv::AePlayer::Atlases{atlas_}, false);
  p->SetItem(0, layer);
  p->Play();
  p->Disp();
  // The callback receives the centre, not the corner: 100 + 400 / 2 = 300 and 50 + 300 / 2 = 200.
  EXPECT_FLOAT_EQ(got[0], 300);
  EXPECT_FLOAT_EQ(got[1], 200);
  EXPECT_FLOAT_EQ(got[2], 400);
  EXPECT_FLOAT_EQ(got[3], 300);
  // Without its list it only places itself.
  p->SetItem(0, std::make_shared<AeLayerScrollRect>(nullptr));
  p->Play();
  p->Disp();
  EXPECT_FLOAT_EQ(p->Item(0)->W(), 400);
}

TEST_F(AeScrollViewTest, MonoLayerPlacesLikeAnAtlasLayer) {
  auto plain = std::make_shared<Qv::AeLayerAtlas>(Qv::AeTexture(atlas_, 0));
  auto mono = std::make_shared<AeLayerMono>(Qv::AeTexture(atlas_, 0));
  auto empty = std::make_shared<AeLayerMono>();
  // Puts all three layers through the same popup. The one without a texture must still take its
  // rectangle from the animation.
  for (auto& layer : std::vector<std::shared_ptr<Qv::AeLayer>>{plain, mono, empty}) {
    auto p = Qv::AePlayer::Create(PopupAe(100, 50, 400, 300), Qv::AePlayer::Atlases{atlas_}, false);
    p->SetItem(0, layer);
    p->Play();
    p->Disp();
  }
  EXPECT_EQ(mono->Pos().X0, plain->Pos().X0);
  EXPECT_EQ(mono->Pos().Y2, plain->Pos().Y2);
  // X() is the layer's corner as stored in the animation, unlike the centre that the scroll
  // rectangle's callback reports.
  EXPECT_FLOAT_EQ(empty->X(), 100);
  EXPECT_FLOAT_EQ(empty->W(), 400);
}

TEST(FindUtilTest, FindsByNameOrPathDepthFirst) {
  // This test has no fixture, so it clears the world itself before and after.
  QvTest::ResetWorld();
  auto* root = SceneObject::Create("Root");
  auto* a = SceneObject::Create("A", root);
  auto* b = SceneObject::Create("B", a);
  auto* c = SceneObject::Create("C", b);
  auto* b2 = SceneObject::Create("B", root);  // a later sibling of the same name
  (void)b2;
  struct Case {
    SceneObject* from;
    const char* name;
    SceneObject* expect;
  };
  // A plain name is found at any depth, and a path is followed from the start object. An unknown
  // name and a null start both give null.
  const Case cases[] = {
      {root, "A", a}, {root, "C", c},       {root, "A/B", b},
      {a, "C", c},    {root, "Z", nullptr}, {nullptr, "A", nullptr},
  };
  for (const Case& k : cases) EXPECT_EQ(FindUtil::ChildObject(k.from, k.name), k.expect) << k.name;
  // A direct child is found before a deeper one of the same name.
  EXPECT_EQ(FindUtil::ChildObject(root, "B"), b2);
  QvTest::ResetWorld();
}

}  // namespace
