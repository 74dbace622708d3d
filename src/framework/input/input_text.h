#pragma once
// One line of text from the player: the phone's on-screen keyboard where there is one, otherwise a
// small centred window of our own GUI with a text field and the buttons "戻る" and "決定".
//
// A screen opens the entry, polls IsDone once per frame and then reads Text (and IsError). Accepted
// texts hold no character outside the basic multilingual plane, only the chosen character classes,
// no '#' (it starts a colour escape in drawn text; it becomes '＃') and at most MaxLength UTF-16 units.

#include <memory>
#include <string>
#include <string_view>

#include "framework/core/task.h"
#include "framework/input/text_entry_gui.h"
#include "platform/host/object.h"
#include "platform/input/text_input.h"

namespace QvUtil {

class InputText : public Platform::Component {
 public:
  // Allowed character classes (a bit set).
  enum TextType : int {
    NONE = 0,  // "None": no restriction
    HIRAGANA = 1,
    KATAKANA = 2,
    ALPHABET = 4,
    DIGIT = 8,
    KANJI = 16,
    SYMBOL = 32,
  };

  static constexpr const char* TITLE = "文字列を入力してください";
  static constexpr const char* BUTTON_BACK = "戻る";
  static constexpr const char* BUTTON_OK = "決定";
  static constexpr int WINDOW_ID = 1;

  static inline InputText* Instance = nullptr;

  // The scene object's settings: text at creation, default maximum length, window styles.
  explicit InputText(std::string default_text = {}, int max_length = 16, Qv::TextEntryGui::Style skin = {});

  void OnAttach() override;
  void OnDestroy() override;

  void Open(const std::string& default_text, int maxLength,
            Platform::KeyboardType type = Platform::KeyboardType::DEFAULT, int texttype = NONE,
            bool autocorrection = true, bool multiline = false, bool secure = false, bool alert = false,
            const std::string& textPlaceholder = {});
  // True once per accepted entry; false while the entry runs, after a cancel or a rejection, and
  // before any Open.
  bool IsDone();

  bool IsEmpty() const { return Text.empty(); }
  void Clear() { Text.clear(); }
  // Drops the keyboard.
  void Delete();

  // False when str holds a UTF-16 surrogate (a character outside the basic multilingual plane) or
  // is not valid UTF-8.
  static bool SurrogateCheck(std::string_view str);
  // True with no restriction; otherwise when every character is in a selected class.
  bool TextTypeCheck(std::string_view str) const;
  static std::string ReplaceSymbol(std::string_view str);

  static bool IsHiragana(char16_t c);
  static bool IsKatakana(char16_t c);
  static bool IsLetter(char16_t c);
  static bool IsDigit(char16_t c);
  static bool IsKanji(char16_t c);
  static bool IsSymbol(char16_t c);

  // The fallback window's pass: input, layout and drawing. Runs as a late task while open; public
  // so tests can run one pass without the task list.
  void Gui();
  const Qv::TextEntryGui& GuiState() const { return gui_; }
  bool Secure() const { return secure_; }
  const std::shared_ptr<Platform::ScreenKeyboard>& Keyboard() const { return m_Keyboard; }

  std::string DefaultText;
  int MaxLength = 16;
  Qv::TextEntryGui::Style Skin;
  std::string Text;
  bool IsCancel = false;
  bool IsError = false;
  bool IsOpen = false;
  bool IsSupported = false;

 private:
  void Accept(std::string_view text);
  void CloseWindow();

  std::shared_ptr<Platform::ScreenKeyboard> m_Keyboard;
  int m_TextType = NONE;
  bool secure_ = false;
  bool pending_ = false;  // an entry was opened and has not been answered yet
  Qv::TextEntryGui gui_;
  Qv::Task gui_task_;
};

}  // namespace QvUtil
