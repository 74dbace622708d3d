#pragma once
// A recycling list laid out as the home scene lays its lists: a canvas, the scroll view with its
// content and pool lines, elements whose players are the development tile animation (ready at once).

#include <memory>
#include <string>
#include <vector>

#include "data/loader/loader_system.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_player.h"
#include "home/common/canvas_scaler.h"
#include "home/lists/scroll_view_vertical_list_base.h"
#include "home_scene_support.h"
#include "platform/device/scroll_view.h"
#include "platform/gfx/texture.h"
#include "platform/host/object.h"

namespace HomeSceneTest {

struct ListLayout {
  float w = 900, h = 700;
  Platform::Vector2 element{190, 190};
  int per_line = 4;
  int lines = 6;
};

template <class List>
List* MakeList(const ListLayout& layout) {
  using Platform::SceneObject;
  using Platform::UiRect;
  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->Attach<Platform::UiCanvas>();
  canvas->Attach<ScrollViewCanvas>();
  SceneObject* obj = SceneObject::Create("List", canvas);
  auto* view = obj->Attach<UiRect>();
  view->Size = {layout.w, layout.h};
  auto* sv = obj->Attach<Platform::ScrollView>();
  SceneObject* content_obj = SceneObject::Create("Content", obj);
  auto* content = content_obj->Attach<UiRect>();
  content->Size = {layout.w, layout.h};
  sv->Content = content;
  auto* list = obj->Attach<List>();
  list->ScrollRect = sv;
  list->ElementSize = layout.element;
  list->MaxRawNum = layout.per_line;
  std::vector<uint8_t> white(64, 0xFF);
  list->MaskTex = Platform::Texture::FromRgba(4, 4, white);
  for (int i = 0; i < layout.lines; ++i) {
    SceneObject* line = SceneObject::Create("Line" + std::to_string(i), content_obj);
    line->Attach<UiRect>()->Size = {layout.w, layout.element.y};
    list->LineObject.push_back(line);
  }
  return list;
}

// Every pool element gets a ready tile player in place of the one loading from the asset packs.
inline void MakeReady(ScrollViewVerticalListBase& list) {
  for (auto& line : list.ColumnList)
    for (auto& item : line.ObjectList) item.AeElement->Ae = IconAe();
}

// The number of pool elements whose object is shown.
inline int ShownElements(const ScrollViewVerticalListBase& list) {
  int n = 0;
  for (const auto& line : list.ColumnList)
    for (const auto& item : line.ObjectList)
      if (item.Obj->ActiveWithParents()) ++n;
  return n;
}

}  // namespace HomeSceneTest
