#pragma once
// The owned titles, one entry each; the chosen one is marked. The choice is sent when the popup closes,
// and only when it differs from the player's current title (tapping the chosen one means "no title").

#include <memory>
#include <vector>

#include "home/popups/scroll_view_window.h"
#include "net/endpoints/api_home.h"
#include "framework/util/life_token.h"

namespace Popup {

class TitleWindow : public ScrollViewWindow {
 public:
  struct Element {
    std::shared_ptr<Qv::AePlayer> Ae;
    int Result = 0;
  };

  TitleWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
              AeScrollView* ae_scroll_view, Platform::SceneObject* scroll_view,
              Network::ApiUserTitleList::ResultData user_title_list);

  void Update() override;
  int NowTitleId() const { return now_title_id_; }
  const std::vector<Element>& Elements() const { return elements_; }

 private:
  void End();
  void Mark();

  std::vector<Element> elements_;
  Network::ApiUserTitleList::ResultData user_title_list_;
  int now_title_id_ = 0;
  Qv::LifeToken life_;  // the server replies check it
};

}  // namespace Popup
