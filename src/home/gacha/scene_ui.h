#pragma once
// The engine UI a menu scene carries: a canvas with the header's coin list view and the UI event
// system (the list views and the page dialog need it).

namespace Platform {
class SceneObject;
}
class AeScrollView;

namespace Home {

struct SceneUi {
  Platform::SceneObject* canvas = nullptr;
  Platform::SceneObject* scroll_view_qv_coin = nullptr;
  AeScrollView* ae_scroll_view_qv_coin = nullptr;

  // Under `root` (the scene's object).
  static SceneUi Build(Platform::SceneObject* root);
  // A list view (scroll view, content and AeScrollView) under `parent`; its object in `obj_out`.
  static AeScrollView* MakeAeScrollView(Platform::SceneObject* parent, const char* name,
                                        Platform::SceneObject** obj_out);
};

}  // namespace Home
