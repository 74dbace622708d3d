#include "home/gacha/scene_ui.h"

#include "data/ui/ae_scroll_view.h"
#include "platform/device/scroll_view.h"
#include "platform/host/object.h"

namespace Home {

using Platform::GameObject;
using Platform::UiRect;

AeScrollView* SceneUi::MakeAeScrollView(GameObject* parent, const char* name, GameObject** obj_out) {
  GameObject* obj = GameObject::Create(name, parent);
  obj->AddComponent<UiRect>();
  auto* sv = obj->AddComponent<Platform::ScrollView>();
  GameObject* content = GameObject::Create("Content", obj);
  auto* rect = content->AddComponent<UiRect>();
  rect->ChildLayout = UiRect::Layout::VERTICAL;
  sv->Content = rect;
  auto* view = obj->AddComponent<AeScrollView>();
  view->Parent = content->AddComponent<AeScrollRect>();
  *obj_out = obj;
  return view;
}

SceneUi SceneUi::Build(GameObject* root) {
  SceneUi ui;
  ui.canvas = GameObject::Create("UICanvas", root);
  ui.canvas->AddComponent<Platform::UiCanvas>();
  if (Platform::UiEventSystem::Current() == nullptr)
    GameObject::Create("EventSystem", root)->AddComponent<Platform::UiEventSystem>();
  ui.ae_scroll_view_qv_coin = MakeAeScrollView(ui.canvas, "ScrollViewQvCoin", &ui.scroll_view_qv_coin);
  return ui;
}

}  // namespace Home
