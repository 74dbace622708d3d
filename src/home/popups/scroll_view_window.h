#pragma once
// Shared pieces of the home popups: the sounds and the start test every popup uses, the base of the
// popups that show a scrolling list in their window (presents, quests, titles) and a generic
// one-button popup with a title picture and a text.

#include <memory>
#include <string>

#include "data/ui/popup_system.h"
#include "framework/ae/ae_texture.h"

namespace Qv {
class AeLayer;
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Platform {
class SceneObject;
}
class AeScrollView;

namespace Popup {

void PlayDecision();
void PlaySelect();
void PlayCancel();
// A popup's START step may run: its animation is loaded and finger 0 is up.
bool ReadyToStart(const std::shared_ptr<Qv::AePlayer>& ae);
// Draws the animation on the camera layer, then selects MAIN again.
void DispOn(const std::shared_ptr<Qv::AePlayer>& ae, int layer);
// The end of a popup's START step: its animation plays in a loop.
void PlayLooping(const std::shared_ptr<Qv::AePlayer>& ae);
// A one-button popup's MAIN step: true when `button` was tapped, with the decision sound played and the
// animation let go (the caller then marks the popup done).
bool ClosedBy(std::shared_ptr<Qv::AePlayer>& ae, int button);
// The layer of a player, or null when it lacks the index.
Qv::AeLayer* LayerOf(const std::shared_ptr<Qv::AePlayer>& ae, int no);

class ScrollViewWindow : public BaseWindow {
 public:
  enum class State {
    NONE = 0,
    START = 1,
    START2 = 2,
    LOAD_ELEMENTS = 3,
    MAIN = 4,
    WAIT_OK_WINDOW = 7,
    RECEIVE = 9,
    ALL_RECEIVE = 10,
    WAIT_OK_WINDOW_ALL = 11,
  };

  ScrollViewWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                   AeScrollView* ae_scroll_view, Platform::SceneObject* scroll_view);

  void Disp() override;
  void Delete() override;

  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }

 protected:
  void Opened() override;
  // Puts the list into the frame layer and makes one entry per record (the shared list pattern).
  void BuildList(int frame_layer, int template_layer, int entry_ae_id, int count);
  // Shows or hides the list's object (off under child popups and at closing).
  void SetListActive(bool on);
  void ClearList();
  // Whether the list's frame layer is tapped this frame (entries count only inside it).
  bool FrameTapped(int frame_layer) const;

  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<BaseWindow> popup_window_;
  AeScrollView* ae_scroll_view_ = nullptr;
  Platform::SceneObject* scroll_view_ = nullptr;
};

class CommonWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2 };

  CommonWindow(Token t, Qv::AeTexture title_tex, std::shared_ptr<Qv::AePlayer> ae, std::string text);

  void Update() override;
  void Disp() override;
  void Delete() override;
  State GetState() const { return state_; }

 private:
  State state_ = State::START;
  Qv::AeTexture title_tex_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::string text_;
};

}  // namespace Popup
