#pragma once
// Scrollable lists whose entries are Ae animations. The engine UI (Platform::ScrollView) does the
// dragging and inertia; the entries are drawn by the framework, clipped by a mask to the rectangle of
// an Ae layer of the popup's own animation (an AeLayerScrollRect whose DispFunc is DispRect).
//
// Objects: the scroll view object carries a Platform::UiRect, a Platform::ScrollView and the
// AeScrollView; its content object (Parent) carries a vertically stacking UiRect and an AeScrollRect;
// rows are made under the content, each stacking up to Line.Max entries side by side.
//
// Use: Init, then Add for every data element, then UpdateList; Clear before rebuilding; UpDate each
// frame when the area moves.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/ids/resource_id.h"
#include "framework/draw/mask.h"
#include "platform/host/object.h"
#include "platform/device/scroll_view.h"
#include "platform/host/types.h"

namespace Qv {
class AeLayer;
class AePlayer;
class Atlas;
}  // namespace Qv

namespace Platform {
class Camera;
}

// What the screens hang on an entry (their element records); nothing of its own.
class IElementBase {
 public:
  virtual ~IElementBase() = default;
};

// The content rectangle.
class AeScrollRect : public Platform::Component {
 public:
  Platform::UiRect* Rect() const;
  // Keeps the width and the top edge.
  void SetSize(float height);
};

class AeScrollElement;

// One row.
class AeScrollLine : public Platform::Component {
 public:
  int Max = 1;  // entries per row

  void Init(Platform::Vector2 size);
  // Places the entry in this row unless it is full.
  void Add(AeScrollElement* elm);
  bool IsMax() const { return count_ >= Max; }
  int Count() const { return count_; }
  Platform::UiRect* Rect() const;

 private:
  int count_ = 0;
};

class AeScrollElement : public Platform::Component {
 public:
  ~AeScrollElement() override;

  virtual bool Tap() const { return tap_; }
  void SetTap(bool tap) { tap_ = tap; }
  // marker -1 plays the whole animation.
  virtual void Init(Id::Ae ae_id, std::shared_ptr<Qv::Atlas> atlas, Platform::Vector2 size,
                    Platform::Camera* cam, int marker);

  void FadeIn(float t);
  void FastIn();
  void FadeOut(float t);
  void Disp();
  bool Ready() const;

  void OnDestroy() override;

  std::shared_ptr<Qv::AePlayer> Ae;
  std::shared_ptr<IElementBase> ElementBase;
  Platform::Vector2 Size{};
  std::function<void()> MainFunc;  // the running fade step, or none
  Platform::Camera* Cam = nullptr;
  std::function<float(float)> FadeCurve;  // none: a straight line from (0, 0) to (1, 1)

  Platform::UiRect* Rect() const;
  float Timer() const { return timer_; }

 private:
  float Curve(float t) const;
  void FadeInStep();
  void FadeOutStep();

  bool tap_ = false;
  float timer_ = 0;
  float duration_ = 0;
  int marker_ = -1;
};

class AeScrollView : public Platform::Component {
 public:
  struct LineTemplate {
    int Max = 1;  // entries per row
  };
  // Makes the entry component on a new entry object (screens may hang a derived entry there).
  using ElementTemplate = std::function<AeScrollElement*(Platform::SceneObject* obj)>;

  // Settings of the scene object.
  AeScrollRect* Parent = nullptr;
  LineTemplate Line;
  ElementTemplate Element;
  Platform::Vector2 ElementSize{};
  int LineNum = 0;
  int ElementNum = 1;
  Qv::TexturePtr MaskTexture;

  // Places the view on the layer's rectangle, scroll position (0, 0).
  void Init(const Qv::AeLayer& area, Id::Ae ae, std::shared_ptr<Qv::Atlas> atlas);
  // The same placement again, scroll position kept.
  void UpDate(const Qv::AeLayer& area);
  void Add(std::shared_ptr<IElementBase> elm_base);
  // Scroll position (1, 1); content height for the rows in use.
  void UpdateList();
  void Clear();
  // The masked drawing of the entries (an AeLayerScrollRect's DispFunc).
  void DispRect(float x, float y, float w, float h);

  std::vector<AeScrollElement*>& ElmList() { return elm_list_; }
  void SetElmList(std::vector<AeScrollElement*> list) { elm_list_ = std::move(list); }
  int ElementMax() const { return LineNum * ElementNum; }
  int CurrentLineNum() const;
  int DataCount() const { return static_cast<int>(elements_.size()); }
  const std::shared_ptr<IElementBase>& Data(int i) const { return elements_.at(static_cast<size_t>(i)); }
  AeScrollLine* CurrentLine() const { return line_; }

 private:
  void Place(const Qv::AeLayer& area);
  Platform::Camera* CanvasCamera() const;

  std::vector<std::shared_ptr<IElementBase>> elements_;
  std::vector<AeScrollElement*> elm_list_;
  AeScrollLine* line_ = nullptr;
  Qv::Mask mask_;
  Id::Ae ae_id_ = Id::Ae::UNDEFINE;
  std::shared_ptr<Qv::Atlas> atlas_;
};

class FindUtil {
 public:
  // The object called `name` below obj (by name or path, then depth first through the children), or
  // nullptr.
  static Platform::SceneObject* ChildObject(Platform::SceneObject* obj, std::string_view name);
};
