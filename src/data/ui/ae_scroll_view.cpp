/*
 * Shows data elements as animations that follow engine UI rectangles. Add stores an element and,
 * up to ElementMax, makes an entry object and hangs it in the current row or a new one; UpdateList
 * then fits the content height to the row count. DispRect draws the mask, runs each entry's fade
 * step and draws the entry where its rectangle now stands. There can be more stored elements than
 * entries, so an index into one list need not exist in the other.
 */
#include "data/ui/ae_scroll_view.h"

#include <algorithm>

#include "data/loader/loader_ae_player.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/util/extension_method.h"
#include "framework/draw/graphic.h"
#include "platform/host/clock.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"

// ---------------------------------------------------------------------------------------------------
// AeScrollRect, AeScrollLine

Platform::UiRect* AeScrollRect::Rect() const {
  return Owner() != nullptr ? Owner()->Attached<Platform::UiRect>() : nullptr;
}

// Position is the centre, so it moves by half the change: from height 100 to 300 at y 0, y becomes
// -100 and the top edge stays at 50. Size is written last because the shift reads the old height.
void AeScrollRect::SetSize(float height) {
  Platform::UiRect* r = Rect();
  if (r == nullptr) return;
  // The list grows downwards: its top edge stays where it is.
  r->Position.y -= (height - r->Size.y) * 0.5f;
  r->Size.y = height;
}

Platform::UiRect* AeScrollLine::Rect() const {
  return Owner() != nullptr ? Owner()->Attached<Platform::UiRect>() : nullptr;
}

void AeScrollLine::Init(Platform::Vector2 size) {
  if (Platform::UiRect* r = Rect()) {
    r->Size = size;
    r->Preferred = size;
  }
}

// A full row, a null entry or one without an owner is ignored silently, so callers test IsMax
// first. count_ only goes up; destroying an entry does not free its place.
void AeScrollLine::Add(AeScrollElement* elm) {
  if (elm == nullptr || IsMax() || elm->Owner() == nullptr) return;
  elm->Owner()->SetParent(Owner());
  ++count_;
}

// ---------------------------------------------------------------------------------------------------
// AeScrollElement

AeScrollElement::~AeScrollElement() {
  // From a destructor this reaches the class's own OnDestroy, not a derived override. A second run
  // is harmless because Ae is tested for null.
  OnDestroy();
}

Platform::UiRect* AeScrollElement::Rect() const {
  return Owner() != nullptr ? Owner()->Attached<Platform::UiRect>() : nullptr;
}

void AeScrollElement::Init(Id::Ae ae_id, std::shared_ptr<Qv::Atlas> atlas, Platform::Vector2 size,
                           Platform::Camera* cam, int marker) {
  marker_ = marker;
  Ae = Loader::AePlayer::LoadAsync(ae_id, std::move(atlas), false);
  Size = size;
  if (Platform::UiRect* r = Rect()) {
    r->Preferred = size;
    r->Size = size;
  }
  Cam = cam;
  FadeIn(0);
}

void AeScrollElement::FadeIn(float t) {
  timer_ = 0;
  duration_ = t;
  if (t == 0) {
    if (Ae) Ae->Alpha = 1;
    MainFunc = nullptr;
  } else {
    MainFunc = [this] { FadeInStep(); };
  }
}

void AeScrollElement::FastIn() {
  if (Ae) Ae->Alpha = 1;
  MainFunc = nullptr;
}

// Even t = 0 goes through a step, because the player is stopped there and not here.
void AeScrollElement::FadeOut(float t) {
  timer_ = 0;
  duration_ = t;
  MainFunc = [this] { FadeOutStep(); };
}

bool AeScrollElement::Ready() const {
  return Ae && Ae->Ready();
}

float AeScrollElement::Curve(float t) const {
  return FadeCurve ? FadeCurve(t) : t;
}

void AeScrollElement::FadeInStep() {
  // The timer stands still while the animation loads, so a slow load does not shorten the fade.
  if (!Ready()) return;
  // An animation already playing is not restarted. A marker out of range, such as -1, plays the
  // whole.
  if (!Ae->Active) {
    if (marker_ >= 0 && marker_ < Ae->MarkerCount())
      Ae->Play(marker_);
    else
      Ae->Play();
    Ae->Alpha = 0;
  }
  // The timer moves on after the alpha is set, so the first step uses Curve(0). With duration 0.5
  // and timer 0.125 the curve gets 0.25; a duration of 0 gives it 1 at once.
  Ae->Alpha = Curve(duration_ > 0 ? timer_ / duration_ : 1.0f);
  timer_ += Platform::GetClock().DeltaTime();
  if (timer_ > duration_) {
    Ae->Alpha = 1;
    MainFunc = nullptr;
  }
}

void AeScrollElement::FadeOutStep() {
  if (!Ready()) return;
  Ae->Alpha = 1 - Curve(duration_ > 0 ? timer_ / duration_ : 1.0f);
  timer_ += Platform::GetClock().DeltaTime();
  if (timer_ > duration_) {
    Ae->Stop();
    Ae->Alpha = 1;
    MainFunc = nullptr;
  }
}

void AeScrollElement::Disp() {
  if (!Ready()) return;
  const Platform::UiRect* r = Rect();
  if (r == nullptr) return;
  const Platform::Vector3 world = r->WorldPosition();
  Platform::Vector2 screen{world.x, world.y};
  // Without a camera the world position is taken as screen pixels as it stands.
  if (Cam != nullptr) {
    // Through the camera's projection to screen pixels (origin bottom left).
    const float sw = static_cast<float>(Platform::Host::ScreenWidth());
    const float sh = static_cast<float>(Platform::Host::ScreenHeight());
    const Platform::Matrix4x4 m = Cam->ViewProjection(sh > 0 ? sw / sh : 1.0f);
    const float cx = m.m[0][0] * world.x + m.m[0][1] * world.y + m.m[0][2] * world.z + m.m[0][3];
    const float cy = m.m[1][0] * world.x + m.m[1][1] * world.y + m.m[1][2] * world.z + m.m[1][3];
    const float cw = m.m[3][0] * world.x + m.m[3][1] * world.y + m.m[3][2] * world.z + m.m[3][3];
    // From -1..1 to pixels: on a screen 1920 wide, cx / cw = 0.5 gives 0.75 * 1920 = 1440. A cw of
    // 0 leaves the world position.
    if (cw != 0) screen = {(cx / cw * 0.5f + 0.5f) * sw, (cy / cw * 0.5f + 0.5f) * sh};
  }
  const Platform::Vector2 qv = QvUtil::ExtensionMethod::ScreenToQvPos(screen);
  Ae->X = qv.x;
  Ae->Y = qv.y;
  Ae->Disp();
}

void AeScrollElement::OnDestroy() {
  if (Ae) Ae->Delete();
  Ae.reset();
  MainFunc = nullptr;
  ElementBase.reset();
  Cam = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// AeScrollView

Platform::Camera* AeScrollView::CanvasCamera() const {
  const Platform::UiRect* r = Owner() != nullptr ? Owner()->Attached<Platform::UiRect>() : nullptr;
  const Platform::UiCanvas* c = r != nullptr ? r->Canvas() : nullptr;
  return c != nullptr ? c->RenderCamera : nullptr;
}

void AeScrollView::Place(const Qv::AeLayer& area) {
  Platform::UiRect* r = Owner() != nullptr ? Owner()->Attached<Platform::UiRect>() : nullptr;
  if (r == nullptr) return;
  // The layer gives a corner, the rectangle wants its centre: x 10 with width 100 becomes 60.
  r->Position = {area.X() + area.W() / 2, area.Y() + area.H() / 2};
  r->Size = {area.W(), area.H()};
}

void AeScrollView::Init(const Qv::AeLayer& area, Id::Ae ae, std::shared_ptr<Qv::Atlas> atlas) {
  Place(area);
  if (auto* sv = Owner() != nullptr ? Owner()->Attached<Platform::ScrollView>() : nullptr)
    sv->SetNormalizedPosition({0, 0});
  ae_id_ = ae;
  atlas_ = std::move(atlas);
}

void AeScrollView::UpDate(const Qv::AeLayer& area) {
  Place(area);
}

void AeScrollView::Add(std::shared_ptr<IElementBase> elm_base) {
  elements_.push_back(std::move(elm_base));
  // Elements past the limit are stored but get no object: with LineNum 4 and ElementNum 3 the 13th
  // is data only. DataCount and CurrentLineNum still count it.
  if (static_cast<int>(elements_.size()) > ElementMax()) return;
  if (Parent == nullptr || Parent->Owner() == nullptr) return;

  Platform::SceneObject* obj = Platform::SceneObject::Create("Element", Parent->Owner());
  obj->Attach<Platform::UiRect>();
  AeScrollElement* elm = Element ? Element(obj) : nullptr;
  if (elm == nullptr) elm = obj->Attach<AeScrollElement>();
  obj->SetActive(true);
  elm->Init(ae_id_, atlas_, ElementSize, CanvasCamera(), -1);
  elm_list_.push_back(elm);

  if (line_ != nullptr && !line_->IsMax()) {
    line_->Add(elm);
    return;
  }
  Platform::SceneObject* row = Platform::SceneObject::Create("Line", Parent->Owner());
  auto* rect = row->Attach<Platform::UiRect>();
  rect->ChildLayout = Platform::UiRect::Layout::HORIZONTAL;
  AeScrollLine* line = row->Attach<AeScrollLine>();
  // Rows fill by Line.Max while CurrentLineNum divides by ElementNum, so the two must be equal for
  // the content height to fit the rows.
  line->Max = Line.Max;
  row->SetActive(true);
  line->Init(ElementSize);
  line->Add(elm);
  line_ = line;
}

int AeScrollView::CurrentLineNum() const {
  if (ElementNum <= 0) return 0;
  const int n = static_cast<int>(elements_.size());
  // Rounds up: 7 elements at 3 per row give (7 + 2) / 3 = 3 rows.
  return (n + ElementNum - 1) / ElementNum;
}

void AeScrollView::UpdateList() {
  if (auto* sv = Owner() != nullptr ? Owner()->Attached<Platform::ScrollView>() : nullptr)
    sv->SetNormalizedPosition({1, 1});
  if (Parent != nullptr) Parent->SetSize(static_cast<float>(CurrentLineNum()) * ElementSize.y);
}

void AeScrollView::Clear() {
  if (Parent != nullptr && Parent->Owner() != nullptr) {
    // Copied: destroying detaches children.
    const std::vector<Platform::SceneObject*> children = Parent->Owner()->Children();
    for (Platform::SceneObject* c : children) Platform::SceneObject::Destroy(c);
  }
  elements_.clear();
  elm_list_.clear();
  // Otherwise the next Add would use a destroyed row. The animation id and atlas stay, so Add
  // works again without Init.
  line_ = nullptr;
}

void AeScrollView::DispRect(float x, float y, float w, float h) {
  mask_.Start();
  mask_.Clear(1);
  mask_.Disp(MaskTexture, x, y, w, h, false);
  // The step runs first so its alpha shows in the same frame. Fades advance only here and stand
  // still while the layer is not drawn. No step may add or clear entries, as that would break this
  // loop.
  for (AeScrollElement* e : elm_list_) {
    if (e->MainFunc) {
      auto step = e->MainFunc;  // the step may clear itself
      step();
    }
    e->Disp();
  }
  mask_.End();
}

// ---------------------------------------------------------------------------------------------------
// FindUtil

Platform::SceneObject* FindUtil::ChildObject(Platform::SceneObject* obj, std::string_view name) {
  if (obj == nullptr) return nullptr;
  // Tried before going down, so a match here beats one nested deeper in a child.
  if (Platform::SceneObject* found = obj->Find(name)) return found;
  for (Platform::SceneObject* child : obj->Children())
    if (Platform::SceneObject* found = ChildObject(child, name)) return found;
  return nullptr;
}
