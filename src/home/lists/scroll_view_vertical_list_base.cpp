/*
 * Shows a long list through a fixed pool of lines, placed at the data lines in view and refilled
 * when the scroll crosses a line boundary. Initialize builds the pool; Update notices that the
 * content moved and calls OnScroll, which turns the offset into CurrentColumnIndex, shifts the
 * pool, then runs UpdateScrollPosition and ApplyData. Those two read CurrentColumnIndex and
 * CurrentItemViewNum, so both must be set first. Code that moves the content itself also stores
 * last_content_y_, so that Update does not take the move for a scroll by the player.
 */
#include "home/lists/scroll_view_vertical_list_base.h"

#include <algorithm>

#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "platform/device/scroll_view.h"

namespace {

Platform::UiRect* RectOf(Platform::SceneObject* obj) {
  return obj != nullptr ? obj->Attached<Platform::UiRect>() : nullptr;
}

void ShowAe(AeScrollElement* e, bool visible) {
  if (e != nullptr && e->Ae) e->Ae->Visible = visible;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// pool entries

bool ScrollViewVerticalListBase::ItemObject::Ready() const {
  return AeElement != nullptr && AeElement->Ready();
}

void ScrollViewVerticalListBase::ItemObject::IconDelete() {
  if (icon_atlas_) icon_atlas_->Delete();
  icon_atlas_.reset();
}

// An index past the end grows the list with empty entries: index 3 on an empty line makes four
// slots. An entry already at the index is overwritten, and a negative index is ignored.
void ScrollViewVerticalListBase::ListItemObject::AddObject(int index, ItemObject item) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= ObjectList.size()) ObjectList.resize(static_cast<size_t>(index) + 1);
  if (item.Obj != nullptr) item.Obj->SetParent(Root);
  ObjectList[static_cast<size_t>(index)] = std::move(item);
}

void ScrollViewVerticalListBase::ListItemObject::SetObjectActive(bool flag) {
  for (ItemObject& item : ObjectList) {
    if (item.Obj != nullptr) item.Obj->SetActive(flag);
  }
}

// ---------------------------------------------------------------------------------------------------
// the list

ScrollViewVerticalListBase::~ScrollViewVerticalListBase() = default;

int ScrollViewVerticalListBase::CurrentColumnNum() const {
  const int per_line = std::max(1, MaxRawNum);
  if (CurrentItemViewNum <= 0) return 0;
  // Rounds up: 7 items at 3 per line give (7 - 1) / 3 + 1 = 3 lines. Zero items are handled above
  // because the division truncates toward zero and would give 1 line here.
  return (CurrentItemViewNum - 1) / per_line + 1;
}

void ScrollViewVerticalListBase::SetCurrentItemNum(int value) {
  CurrentItemViewNum = std::max(0, value);
  // The height comes first, since the line positions are measured from the content's top edge.
  UpdateContentSize();
  UpdateScrollPosition();
  ApplyData();
}

void ScrollViewVerticalListBase::Initialize(Id::Ae id, std::shared_ptr<Qv::Atlas> atlas, int marker) {
  // A repeated call changes nothing until Terminate clears the flag.
  if (IsInitialized) return;
  if (Platform::UiRect* r = RectOf(Owner())) {
    if (const Platform::UiCanvas* c = r->Canvas()) camera_ = c->RenderCamera;
  }
  IsInitialized = true;
  IsEnableUpdate = true;
  Atlas = atlas;
  ColumnList.clear();
  ColumnList.reserve(LineObject.size());
  const int per_line = std::max(1, MaxRawNum);
  for (Platform::SceneObject* line_obj : LineObject) {
    ListItemObject line;
    line.Root = line_obj;
    line.RectTransform = RectOf(line_obj);
    line.ObjectList.reserve(static_cast<size_t>(per_line));
    for (int i = 0; i < per_line; ++i) {
      Platform::SceneObject* obj = Platform::SceneObject::Create("Element", line_obj);
      auto* rect = obj->Attach<Platform::UiRect>();
      auto* elm = obj->Attach<AeScrollElement>();
      obj->SetActive(true);
      elm->Init(id, atlas, ElementSize, camera_, marker);
      // Entries side by side across the line, centred in equal cells of the content width.
      const float width = line.RectTransform != nullptr && line.RectTransform->Size.x > 0
                              ? line.RectTransform->Size.x
                              : ElementSize.x * static_cast<float>(per_line);
      // With a width of 600 and three entries, the centres fall at -200, 0 and 200.
      rect->Position = {-width / 2 + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(per_line), 0};
      ItemObject item;
      item.AeElement = elm;
      item.Obj = obj;
      line.AddObject(i, std::move(item));
    }
    ColumnList.push_back(std::move(line));
  }
  if (Platform::SceneObject* sv = ScrollRect != nullptr ? ScrollRect->Owner() : nullptr) {
    scroll_bar_ = sv->Find("Scrollbar Vertical/Image");
    scroll_bar_area_ = sv->Find("Scrollbar Vertical/Sliding Area");
  }
  ScrollEventSystem(true);
  // ResetScrollPosition places the lines with ColumnSpan and BasePosition, so the layout must be
  // computed before it.
  ApplyLayout();
  ResetScrollPosition();
}

// An element height of 200 with spacing 24 and top padding 24 gives a span of 224 and a base y of
// -136, the centre of the first line measured from the content's top edge.
void ScrollViewVerticalListBase::ApplyLayout() {
  ColumnSpan = ElementSize.y + Spacing;
  BasePosition = {0, -(ColumnSpan * 0.5f + static_cast<float>(PaddingTop))};
}

// Positions refer to centres, so the tops of view and content meet at y = v/2 - c/2. For a view of
// 600 and content of 1000 that is -200; a content y of -150 is therefore an offset of 50.
float ScrollViewVerticalListBase::ContentOffset() const {
  if (ScrollRect == nullptr || ScrollRect->Content == nullptr) return 0;
  const Platform::UiRect* view = RectOf(ScrollRect->Owner());
  const float v = view != nullptr ? view->Size.y : 0;
  const float c = ScrollRect->Content->Size.y;
  return ScrollRect->Content->Position.y - (v * 0.5f - c * 0.5f);
}

float ScrollViewVerticalListBase::ScrollRange() const {
  if (ScrollRect == nullptr || ScrollRect->Content == nullptr) return 0;
  const Platform::UiRect* view = RectOf(ScrollRect->Owner());
  const float v = view != nullptr ? view->Size.y : 0;
  return std::max(0.0f, ScrollRect->Content->Size.y - v);
}

// The inverse of ContentOffset. It does not limit the offset, so callers clamp it to ScrollRange
// first.
void ScrollViewVerticalListBase::SetContentOffset(float offset) {
  if (ScrollRect == nullptr || ScrollRect->Content == nullptr) return;
  const Platform::UiRect* view = RectOf(ScrollRect->Owner());
  const float v = view != nullptr ? view->Size.y : 0;
  const float c = ScrollRect->Content->Size.y;
  ScrollRect->Content->Position.y = (v * 0.5f - c * 0.5f) + offset;
  last_content_y_ = ScrollRect->Content->Position.y;
}

void ScrollViewVerticalListBase::UpdateContentSize() {
  if (ScrollRect == nullptr || ScrollRect->Content == nullptr) return;
  // The top edge stays where it is: the offset below the top is kept across the resize.
  const float offset = ContentOffset();
  // An empty list keeps the height of one line.
  const int lines = std::max(1, CurrentColumnNum());
  ScrollRect->Content->Size.y = static_cast<float>(PaddingBottom) + Spacing + ColumnSpan * static_cast<float>(lines);
  // ScrollRange must be read after the new height is set: when the list shrinks, an offset beyond
  // the new end is pulled back to it.
  SetContentOffset(std::clamp(offset, 0.0f, ScrollRange()));
}

void ScrollViewVerticalListBase::UpdateScrollPosition() {
  const float c = ScrollRect != nullptr && ScrollRect->Content != nullptr ? ScrollRect->Content->Size.y : 0;
  const int columns = CurrentColumnNum();
  for (size_t i = 0; i < ColumnList.size(); ++i) {
    ListItemObject& line = ColumnList[i];
    const int data_line = CurrentColumnIndex + static_cast<int>(i);
    if (line.RectTransform != nullptr)
      line.RectTransform->Position.y = c * 0.5f + BasePosition.y - static_cast<float>(data_line) * ColumnSpan;
    // Pool lines beyond the data are hidden, as happens when the list is shorter than the pool or
    // is scrolled near its end.
    const bool shown = data_line >= 0 && data_line < columns;
    if (line.Root != nullptr) line.Root->SetActive(shown);
    for (ItemObject& item : line.ObjectList) ShowAe(item.AeElement, shown);
  }
}

void ScrollViewVerticalListBase::ApplyData() {
  const int per_line = std::max(1, MaxRawNum);
  for (size_t i = 0; i < ColumnList.size(); ++i) {
    ListItemObject& line = ColumnList[i];
    for (size_t j = 0; j < line.ObjectList.size(); ++j) {
      ItemObject& item = line.ObjectList[j];
      const int d = static_cast<int>(j) + per_line * (static_cast<int>(i) + CurrentColumnIndex);
      if (d >= 0 && d < CurrentItemViewNum) {
        if (item.Obj != nullptr) item.Obj->SetActive(true);
        ApplyListData(item, d);
        ShowAe(item.AeElement, true);
      } else {
        // Reached also in the last data line when it is partly filled: the line stays active while
        // its spare entries are hidden.
        if (item.Obj != nullptr) item.Obj->SetActive(false);
        ShowAe(item.AeElement, false);
      }
    }
  }
}

void ScrollViewVerticalListBase::ResetScrollPosition() {
  if (ScrollRect != nullptr) ScrollRect->SetNormalizedPosition({1, 1});
  if (ScrollRect != nullptr && ScrollRect->Content != nullptr) last_content_y_ = ScrollRect->Content->Position.y;
  // Both indexes return to 0 together, so the next OnScroll counts the lines crossed from the top.
  CurrentColumnIndex = 0;
  PrevColumnIndex = 0;
  UpdateScrollPosition();
  ApplyData();
}

// Changes the pool order and starts the fades, nothing more; the caller must then run
// UpdateScrollPosition and ApplyData. Scrolling down by 2 turns lines A B C D into C D A B, so C
// and D keep their data while A and B take the new lines. Scrolling up keeps the order, and each
// line is refilled with earlier data.
void ScrollViewVerticalListBase::Shift(int n, bool fade) {
  if (ColumnList.empty() || n == 0) return;
  const int count = n > 0 ? n : -n;
  for (int k = 0; k < count; ++k) {
    ListItemObject* shown = nullptr;
    if (n > 0) {
      // The top line goes to the bottom: it shows the data line coming into view there.
      std::rotate(ColumnList.begin(), ColumnList.begin() + 1, ColumnList.end());
      shown = &ColumnList.back();
    } else {
      // The order stays: after the refill the first line shows the data line coming in at the top.
      shown = &ColumnList.front();
    }
    for (size_t j = 0; j < shown->ObjectList.size(); ++j) {
      AeScrollElement* e = shown->ObjectList[j].AeElement;
      if (e == nullptr) continue;
      // The time grows along the line: a FadeTime of 0.25 passes 0.25, 0.5 and 0.75 to the first
      // three entries.
      if (fade)
        e->FadeIn(FadeTime * static_cast<float>(j + 1));
      else
        e->FastIn();
    }
  }
}

void ScrollViewVerticalListBase::OnScroll() {
  if (!IsEnableUpdate || ColumnSpan <= 0) return;
  CurrentColumnIndex = static_cast<int>(ContentOffset() / ColumnSpan);
  if (CurrentColumnIndex < 0) return;
  const int n = CurrentColumnIndex - PrevColumnIndex;
  // Within the same line nothing needs refilling, because the line objects are children of the
  // content and move with it.
  if (n == 0) return;
  Shift(n, true);
  PrevColumnIndex = CurrentColumnIndex;
  UpdateScrollPosition();
  ApplyData();
}

void ScrollViewVerticalListBase::Update() {
  // The engine scroll view moved its content this frame (drag, inertia, elastic end): the value-changed
  // event of the list.
  if (ScrollRect == nullptr || ScrollRect->Content == nullptr || !IsInitialized) return;
  const float y = ScrollRect->Content->Position.y;
  if (y != last_content_y_) {
    last_content_y_ = y;
    OnScroll();
  }
  // Runs on frames without a scroll too, so a derived list can finish work that waits on loading.
  MainUpdate();
}

void ScrollViewVerticalListBase::SetArea(const Qv::AeLayer* layer) {
  if (layer == nullptr || ScrollRect == nullptr) return;
  Platform::UiRect* view = RectOf(ScrollRect->Owner());
  const float x = layer->X(), y = layer->Y(), w = layer->W(), h = layer->H();
  if (view != nullptr) {
    const bool resized = view->Size.x != w || view->Size.y != h;
    // Must be read before the view is resized, because the offset is computed from the view's
    // height.
    const float offset = ContentOffset();
    view->Size = {w, h};
    view->Position = {x + w / 2, y + h / 2};
    if (ScrollRect->Content != nullptr) ScrollRect->Content->Size.x = w;
    // An unchanged size leaves the content alone, so repeated calls with the same area do not
    // disturb a running scroll.
    if (resized) SetContentOffset(std::clamp(offset, 0.0f, ScrollRange()));
  }
  // Disp tests this pointer just for null and clips to the rectangle copied below, so a layer that
  // moves later needs another SetArea call.
  layer_ = const_cast<Qv::AeLayer*>(layer);
  mask_area_ = Qv::Position4(x, y, w, h);
}

void ScrollViewVerticalListBase::Disp() {
  if (Owner() == nullptr || !Owner()->ActiveWithParents()) return;
  Mask.Start();
  Mask.Clear(1);
  if (layer_ != nullptr) {
    Mask.Disp(MaskTex, mask_area_, false);
  } else if (const Platform::UiRect* view = ScrollRect != nullptr ? RectOf(ScrollRect->Owner()) : nullptr) {
    Mask.Disp(MaskTex, view->Position.x, view->Position.y, view->Size.x, view->Size.y, false);
  }
  for (ListItemObject& line : ColumnList) {
    if (line.Root == nullptr || !line.Root->ActiveWithParents()) continue;
    for (ItemObject& item : line.ObjectList) {
      AeScrollElement* e = item.AeElement;
      if (e == nullptr || item.Obj == nullptr || !item.Obj->ActiveWithParents()) continue;
      // The step runs here and not in Update, so an entry on an inactive line does not advance.
      if (e->MainFunc) {
        auto step = e->MainFunc;  // the step may clear itself (a one-pointer closure: no allocation)
        step();
      }
      e->Disp();
    }
  }
  Mask.End();
}

void ScrollViewVerticalListBase::SetAllListActive(bool active) {
  // While this is off, OnScroll ignores content moves, though Update still calls MainUpdate.
  IsEnableUpdate = active;
  for (ListItemObject& line : ColumnList) {
    if (line.Root != nullptr) line.Root->SetActive(active);
    for (ItemObject& item : line.ObjectList) ShowAe(item.AeElement, active);
  }
}

void ScrollViewVerticalListBase::ScrollEventSystem(bool active) {
  if (ScrollRect != nullptr) ScrollRect->Vertical = active;
  if (scroll_bar_ != nullptr) scroll_bar_->SetActive(active);
  if (scroll_bar_area_ != nullptr) scroll_bar_area_->SetActive(active);
}

// The atlases are deleted before ColumnList is cleared, since clearing drops the pointers to them.
// TerminateDerived therefore sees an empty pool. Afterwards Initialize can build the list again.
void ScrollViewVerticalListBase::Terminate() {
  for (ListItemObject& line : ColumnList) {
    for (ItemObject& item : line.ObjectList) item.IconDelete();
  }
  ColumnList.clear();
  TerminateDerived();
  IsEnableUpdate = false;
  IsInitialized = false;
  layer_ = nullptr;
}

// Hidden entries count as well, so one entry still loading holds back the whole list. An
// initialized list with an empty pool is ready.
bool ScrollViewVerticalListBase::Ready() const {
  if (!IsInitialized) return false;
  for (const ListItemObject& line : ColumnList) {
    for (const ItemObject& item : line.ObjectList) {
      if (!item.Ready()) return false;
    }
  }
  return true;
}

// Records the two ends of a horizontal move without moving anything. The y is the one at the time
// of the call, so a later repositioning of the lines is not reflected in it.
void ScrollViewVerticalListBase::SetListMovePos(float offset) {
  for (ListItemObject& line : ColumnList) {
    if (line.RectTransform == nullptr) continue;
    const Platform::Vector2 p = line.RectTransform->Position;
    line.StartPos = {p.x, p.y, 0};
    line.EndPos = {p.x + offset, p.y, 0};
  }
}
