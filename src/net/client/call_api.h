#pragma once
// CallApi: the login chain. Login, then the owned characters, then the completed tutorial flags; the
// caller's OnEnd runs once all three are in.

#include <functional>

class CallApi {
 public:
  using Action = std::function<void()>;

  // "user/login" with the user hash saved on this device; on_error applies to this request only.
  static void Login(Action on_end, Action on_error);
  // "user_chara/get_list": the owned characters replace nothing, they are added to UserData::Chara.
  static void GetCharaList(Action on_end, Action on_error);
  // "tutorial/get_completed_flags": added to UserData::Tutorial.
  static void GetTutorialData(Action on_end, Action on_error);
};
