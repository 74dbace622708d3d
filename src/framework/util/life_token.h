#pragma once
// LifeToken: how a callback that may run after its target has ended (a server reply, a popup's answer)
// finds that out. The target keeps a LifeToken as a member; the callback captures the target's pointer
// with a Watch taken from the token and returns at once when the watch is no longer alive. A watch ends
// when the token is destroyed with its target, or at End, for a target that stops short of its
// destruction (a page torn down before its scene object goes, a flow started again whose earlier replies
// must not land). Works for any object, whoever owns it; everything runs on the main thread.

#include <memory>

namespace Qv {

class LifeToken {
 public:
  class Watch {
   public:
    Watch() = default;
    bool Alive() const { return !life_.expired(); }
    explicit operator bool() const { return Alive(); }

   private:
    friend class LifeToken;
    explicit Watch(const std::shared_ptr<const bool>& life) : life_(life) {}
    std::weak_ptr<const bool> life_;
  };

  LifeToken() = default;
  // A copied target gets a token of its own: the original's callbacks never reach the copy.
  LifeToken(const LifeToken&) : LifeToken() {}
  LifeToken& operator=(const LifeToken&) { return *this; }

  Watch Take() const { return Watch(life_); }
  // Ends every watch taken so far; watches taken later are alive.
  void End() { life_ = std::make_shared<const bool>(true); }

 private:
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

}  // namespace Qv
