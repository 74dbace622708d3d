#pragma once
// LanguageManager: the language hook of the restartable start-up. The text language itself is the
// settings record's Language, applied when the master tables are built; nothing switches it live.

class LanguageManager {
 public:
  static void Init() { ready_ = true; }
  static void OnDestroy() { ready_ = false; }
  static bool Ready() { return ready_; }
  // Kept for the start-up's hook; a language change takes effect at the next start-up.
  static void ChangeLanguage() {}

 private:
  static inline bool ready_ = false;
};
