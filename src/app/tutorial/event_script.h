#pragma once
// The tutorial's eyes and veil. While a script runs global touch is off; these open it for their own
// check:
//   Touch    waits for a gesture anywhere on the 16:9 screen;
//   TouchAe  shows an Ae animation over the scene (an arrow and a copy of the button to press) and waits
//            for a gesture on one named layer of it; in the frame the gesture is seen it leaves touch on,
//            so the same tap reaches the real button underneath (header 4, scene 5, popups 15);
//   Filter   draws the darkening veil (FRONT, priority 17; the TouchAe animation lies above it at 18);
//   TouchObj waits for a click of an engine UI button (no script command uses it).
// Their animations load through the running script's Script::Resources, which ends all four.

#include <functional>
#include <memory>
#include <string>

#include "data/ids/resource_id.h"

namespace Qv {
class AePlayer;
class Task;
}  // namespace Qv

namespace EventScript {

enum class eCheckType : int { Tap = 0, Push = 1, Edge = 2, Flick = 3, LongTap = 4 };

struct Flags {
  bool Tap = false, Push = false, Edge = false, Flick = false, LongTap = false;
  void Clear() { *this = Flags{}; }
  bool Of(eCheckType t) const;
};

class Touch {
 public:
  // Clears the flags of an earlier wait (a tap that ended it must not end this one too).
  static void Start(eCheckType type);
  static void End() { Delete(); }
  static void Delete();
  static bool Running();

  static inline Flags flags;
  static bool Tap() { return flags.Tap; }
  static bool Push() { return flags.Push; }
  static bool Edge() { return flags.Edge; }
  static bool Flick() { return flags.Flick; }
  static bool LongTap() { return flags.LongTap; }

  static void Update();

 private:
  static inline eCheckType check_type_ = eCheckType::Tap;
};

class TouchAe {
 public:
  enum class eStep { None = 0, Start = 1, Main = 2 };

  static void Start(Id::Ae ae_id, Id::Atlas atlas_id, const std::string& layer_name, eCheckType type);
  static void End() { Delete(); }
  // Drops the wait; the popup queue's gate and global touch are given back (a wait ended early must not
  // leave them shut).
  static void Delete();
  static bool Running();
  static bool Ready();
  static bool Active() { return active_; }
  static void SetActive(bool on) { active_ = on; }
  static void SetString(const std::string& layer, const std::string& text);
  static const std::shared_ptr<Qv::AePlayer>& Ae() { return ae_; }

  static inline Flags flags;
  static bool Tap() { return flags.Tap; }
  static bool Push() { return flags.Push; }
  static bool Edge() { return flags.Edge; }
  static bool Flick() { return flags.Flick; }
  static bool LongTap() { return flags.LongTap; }

  static void Update();
  static void Disp();

 private:
  static inline bool active_ = false;
  static inline eCheckType check_type_ = eCheckType::Tap;
  static inline eStep step_ = eStep::None;
  static inline std::shared_ptr<Qv::AePlayer> ae_;
  static inline std::string layer_name_;
};

class Filter {
 public:
  static void Start();
  static void End() { Delete(); }
  static void Delete();
  static bool Running() { return active_; }
  static inline bool Visible = false;
  static const std::shared_ptr<Qv::AePlayer>& Ae() { return ae_; }
  static void Update();

 private:
  static inline bool active_ = false;
  static inline std::shared_ptr<Qv::AePlayer> ae_;
};

// An engine UI button as TouchObj needs it: its click listeners.
class ClickButton {
 public:
  virtual ~ClickButton() = default;
  virtual void RemoveAllListeners() = 0;
  virtual void AddListener(std::function<void()> on_click) = 0;
};

class TouchObj {
 public:
  enum class eStep { None = 0, Start = 1, Main = 2, End = 3 };

  // Waits for a click of `btn` (its other listeners are removed).
  static void Start(ClickButton* btn);
  static void End() { Delete(); }
  static void Delete();
  static inline bool Tap = false;
  static bool Active() { return active_; }
  static void Update();

 private:
  static inline bool active_ = false;
  static inline eStep step_ = eStep::None;
  static inline ClickButton* btn_ = nullptr;
};

}  // namespace EventScript
