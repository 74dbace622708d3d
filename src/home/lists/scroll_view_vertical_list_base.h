#pragma once
// ScrollViewVerticalListBase: the recycling vertical list of the character pages. A fixed pool of line
// objects, each holding MaxRawNum entries (AeScrollElement, each an Ae player), lies on the engine's
// scroll view; as the player scrolls, the lines are moved and refilled with the data lines coming into
// view, so any number of items shows with a pool that covers only the visible area plus a margin. The
// framework draws the entries itself, clipped by one mask pass to the list area.
//
// The scene values (element size, entries per line, the line objects, the scroll view, the mask
// texture) are set by the scene before Initialize; derived lists fill the entries (ApplyListData).
// Scrolling only moves, refills and fades existing lines: nothing is created per frame.

#include <memory>
#include <string>
#include <vector>

#include "data/ids/resource_id.h"
#include "framework/draw/draw_object.h"
#include "framework/draw/mask.h"
#include "framework/draw/position4.h"
#include "platform/host/object.h"
#include "platform/host/types.h"

class AeScrollElement;

namespace Qv {
class AeLayer;
class Atlas;
}  // namespace Qv

namespace Platform {
class ScrollView;
class UiRect;
class Camera;
}  // namespace Platform

class ScrollViewVerticalListBase : public Platform::Component {
 public:
  // One pool entry.
  struct ItemObject {
    AeScrollElement* AeElement = nullptr;
    Platform::SceneObject* Obj = nullptr;
    std::shared_ptr<Qv::Atlas> icon_atlas_;  // an atlas the entry owns, if any
    std::string IconBlankPath;
    bool Ready() const;
    void IconDelete();
  };
  // One pool line.
  struct ListItemObject {
    Platform::SceneObject* Root = nullptr;
    Platform::UiRect* RectTransform = nullptr;
    std::vector<ItemObject> ObjectList;  // left to right
    Platform::Vector3 StartPos{}, EndPos{};
    void AddObject(int index, ItemObject item);
    void SetObjectActive(bool flag);
  };

  ~ScrollViewVerticalListBase() override;

  // --- scene values ---
  Platform::Vector2 ElementSize{200, 200};
  int MaxRawNum = 1;
  std::vector<Platform::SceneObject*> LineObject;  // children of the content, top to bottom
  Platform::ScrollView* ScrollRect = nullptr;
  int PaddingTop = 24;
  int PaddingBottom = 24;
  float Spacing = 24;
  Qv::TexturePtr MaskTex;
  float FadeTime = 0.25f;

  // --- state ---
  std::vector<ListItemObject> ColumnList;  // pool lines in screen order, top first
  int CurrentColumnIndex = 0;              // data line shown by the first pool line
  std::shared_ptr<Qv::Atlas> Atlas;
  int CurrentItemViewNum = 20;
  int PrevColumnIndex = 0;
  Platform::Vector2 BasePosition{};
  float ColumnSpan = 0;
  bool IsInitialized = false;
  bool IsEnableUpdate = true;
  Qv::Mask Mask;

  int CurrentColumnNum() const;
  int CurrentItemNum() const { return CurrentItemViewNum; }
  void SetCurrentItemNum(int value);

  // Builds the pool once (`id`: the entries' animation, `marker`: the marker they play).
  void Initialize(Id::Ae id, std::shared_ptr<Qv::Atlas> atlas, int marker);
  void ApplyData();
  void ResetScrollPosition();
  void UpdateContentSize();
  void UpdateScrollPosition();
  // Fits the scroll view and the mask to an Ae layer of the page.
  void SetArea(const Qv::AeLayer* layer);
  // Draws the entries, clipped; the owning page calls it once per frame.
  void Disp();
  void SetAllListActive(bool active);
  void ScrollEventSystem(bool active);
  void Terminate();
  bool Ready() const;
  void SetListMovePos(float offset);

  // The content's offset below its top position (positive when scrolled down), in canvas units.
  float ContentOffset() const;
  // The offset at the bottom end: the whole scroll range (0 when the list fits).
  float ScrollRange() const;

  void Update() override;
  void OnDestroy() override { Terminate(); }

 protected:
  virtual void ApplyListData(ItemObject& item, int index) {}
  virtual void TerminateDerived() {}
  virtual void MainUpdate() {}

  // Scroll-position change: shifts the pool by the lines crossed (with the fade unless `fade` is off).
  void OnScroll();
  void Shift(int n, bool fade);
  void ApplyLayout();
  void SetContentOffset(float offset);

  float last_content_y_ = 0;

 private:
  Qv::AeLayer* layer_ = nullptr;
  Qv::Position4 mask_area_{};
  Platform::SceneObject* scroll_bar_ = nullptr;
  Platform::SceneObject* scroll_bar_area_ = nullptr;
  Platform::Camera* camera_ = nullptr;
};
