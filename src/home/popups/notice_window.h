#pragma once
// The present box: a scrolling list of presents and messages; tapping one receives it (or shows its
// text again), a receive-all button takes everything. After every receipt an OK popup says what came.
// Result: some present is still unreceived (the home's present badge).

#include <memory>
#include <string>
#include <vector>

#include "home/popups/scroll_view_window.h"
#include "net/endpoints/api_present.h"
#include "framework/util/life_token.h"

class PlayerData;

namespace Popup {

class NoticeWindow : public ScrollViewWindow {
 public:
  using Present = Network::ApiUserPresentList::PresentBoxData;

  struct Element {
    std::shared_ptr<Qv::AePlayer> Ae;
    Present Result;
  };

  NoticeWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
               AeScrollView* ae_scroll_view, Platform::SceneObject* scroll_view);

  void Update() override;
  bool Result() const { return result_; }
  const std::vector<Element>& Elements() const { return elements_; }

  // The OK text of one present.
  static std::string ReceiveItemText(const Present& present);
  // The OK text of receive-all against the balances before it is applied (null: nothing came).
  static std::string ReceiveItemText(const Network::Api::CommonReceiveResultData* rewards, const PlayerData& before);

 private:
  void OnList(const std::vector<Present>& presents);
  void SetIcon(Element& e, bool is_open, bool is_item);
  void UpdateReceiveAll();
  void OpenOk(std::string text);

  bool result_ = false;
  bool all_recive_ = false;
  std::vector<Element> elements_;
  std::shared_ptr<Qv::AeLayer> receive_all_layer_;
  Qv::LifeToken life_;  // the server replies check it
};

}  // namespace Popup
