#pragma once
// Placeholder until the menus' popups land: it closes at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/ui/popup_system.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
class AeScrollView;
namespace Platform {
class GameObject;
}
class CharaIcon;

namespace Popup {

class CharaProfileWindow : public BaseWindow {
 public:
  CharaProfileWindow(Token t, int32_t, std::shared_ptr<Qv::Atlas>, std::shared_ptr<Qv::AePlayer>, std::shared_ptr<Qv::Atlas>, std::shared_ptr<Qv::AePlayer>, std::shared_ptr<Qv::Atlas>) : BaseWindow(t) {}
  bool Result() const { return false; }
};

}  // namespace Popup
