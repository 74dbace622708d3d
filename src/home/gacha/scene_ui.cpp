/*
 * Builds the engine objects of a menu scene under its root: a canvas, an event system if needed,
 * and the coin list view with its scrolling content.
 */
#include "home/gacha/scene_ui.h"

#include "data/ui/ae_scroll_view.h"
#include "platform/device/scroll_view.h"
#include "platform/host/object.h"

namespace Home {

using Platform::SceneObject;
using Platform::UiRect;

AeScrollView* SceneUi::MakeAeScrollView(SceneObject* parent, const char* name, SceneObject** obj_out) {
  SceneObject* obj = SceneObject::Create(name, parent);
  obj->Attach<UiRect>();
  auto* sv = obj->Attach<Platform::ScrollView>();
  SceneObject* content = SceneObject::Create("Content", obj);
  auto* rect = content->Attach<UiRect>();
  rect->ChildLayout = UiRect::Layout::VERTICAL;
  // The scroll view's Content and the list view's Parent sit on the same object, so what scrolls
  // is what holds the rows.
  sv->Content = rect;
  auto* view = obj->Attach<AeScrollView>();
  view->Parent = content->Attach<AeScrollRect>();
  *obj_out = obj;
  return view;
}

SceneUi SceneUi::Build(SceneObject* root) {
  SceneUi ui;
  ui.canvas = SceneObject::Create("UICanvas", root);
  ui.canvas->Attach<Platform::UiCanvas>();
  // An event system that already exists is reused, so building another scene does not add a
  // second.
  if (Platform::UiEventSystem::Current() == nullptr)
    SceneObject::Create("EventSystem", root)->Attach<Platform::UiEventSystem>();
  ui.ae_scroll_view_qv_coin = MakeAeScrollView(ui.canvas, "ScrollViewQvCoin", &ui.scroll_view_qv_coin);
  return ui;
}

}  // namespace Home
