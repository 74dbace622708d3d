/*
 * Collects one line of text through the platform keyboard, or through its own window when no
 * keyboard opens. Open resets the state and starts one of the two; the window's task edits Text
 * and records which button ended it. The verdict falls in the next IsDone poll, where the text
 * must pass SurrogateCheck and TextTypeCheck before Accept swaps '#' and cuts it to length.
 * pending_ keeps one entry from being answered twice.
 */
#include "framework/input/input_text.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "framework/core/define.h"
#include "framework/draw/graphic.h"

namespace QvUtil {
namespace {

constexpr int kFieldId = 11;
constexpr int kBackId = 12;
constexpr int kOkId = 13;
constexpr float kSpace = 80.0f;

// Decodes one UTF-8 sequence at s[i]; false on a malformed, overlong or surrogate encoding.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
  // The caller must pass i below s.size(); i moves only on success. E3 81 82 gives 0x3, then 0xC1,
  // then 0x3042 (あ).
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = 0;
  if (b0 < 0x80) {
    cp = b0;
    len = 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    cp = b0 & 0x1F;
    len = 2;
  } else if ((b0 & 0xF0) == 0xE0) {
    cp = b0 & 0x0F;
    len = 3;
  } else if ((b0 & 0xF8) == 0xF0) {
    cp = b0 & 0x07;
    len = 4;
  } else {
    return false;
  }
  if (i + len > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest value each length may carry, indexed by len: C0 80 decodes to 0 in two bytes, below
  // 0x80, and is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += len;
  return true;
}

bool InRange(char16_t c, char16_t lo, char16_t hi) {
  return c >= lo && c <= hi;
}

}  // namespace

InputText::InputText(std::string default_text, int max_length, Qv::TextEntryGui::Style skin)
    : DefaultText(std::move(default_text)), MaxLength(max_length), Skin(skin) {}

void InputText::OnAttach() {
  Text = DefaultText;
  IsError = false;
  IsOpen = false;
  IsSupported = Platform::ScreenKeyboard::IsSupported();
  m_TextType = NONE;
  Instance = this;
}

// The window's task captures this, so it has to be cleared before the object goes. Instance is
// left alone when another object has taken it over.
void InputText::OnDestroy() {
  Clear();
  CloseWindow();
  Delete();
  if (Instance == this) Instance = nullptr;
}

void InputText::Open(const std::string& default_text, int maxLength, Platform::KeyboardType type,
                     int texttype, bool autocorrection, bool multiline, bool secure, bool alert,
                     const std::string& textPlaceholder) {
  Text = default_text;
  IsError = IsCancel = false;
  m_TextType = texttype;
  // Zero or less keeps the current limit, which may come from an earlier Open.
  if (maxLength > 0) MaxLength = maxLength;
  IsOpen = true;
  pending_ = true;
  secure_ = secure;
  // The old keyboard and window go first: CloseWindow puts the focus back to 0, so SetFocus below
  // starts anew with the caret at the end.
  Delete();
  CloseWindow();
  if (IsSupported) {
    Platform::KeyboardRequest req;
    req.text = default_text;
    req.type = type;
    // A secure field never offers its text to the dictionary.
    req.autocorrection = autocorrection && !secure;
    req.multiline = multiline;
    req.secure = secure;
    req.alert = alert;
    req.placeholder = textPlaceholder;
    m_Keyboard = Platform::ScreenKeyboard::Open(req);
  }
  // Also reached when the platform supports a keyboard but Open returned none.
  if (!m_Keyboard) {
    gui_.SetFocus(kFieldId);
    gui_task_.Set([this] { Gui(); }, Qv::USER_LOADER_UPDATE);
  }
}

bool InputText::IsDone() {
  if (IsError || IsCancel || !pending_) return false;
  if (!m_Keyboard) {
    if (IsOpen) return false;
    pending_ = false;
    std::string taken = Text;
    // A text that fails here goes on as an empty one, which passes every class mask, so the call
    // returns true with Text empty and IsError set.
    if (!SurrogateCheck(taken)) {
      Text.clear();
      IsError = true;
      taken.clear();
    }
    if (TextTypeCheck(taken)) {
      Accept(taken);
      return true;
    }
    Text.clear();
    IsError = true;
    return false;
  }
  if (m_Keyboard->WasCanceled()) {
    // Backed out of the keyboard: like "戻る" in the window, never done.
    pending_ = false;
    IsOpen = false;
    IsCancel = true;
    return false;
  }
  if (!m_Keyboard->Done()) return false;
  pending_ = false;
  IsOpen = false;
  if (!SurrogateCheck(m_Keyboard->Text())) {
    m_Keyboard->SetText({});
    IsError = true;
  }
  if (TextTypeCheck(m_Keyboard->Text())) {
    Accept(m_Keyboard->Text());
    return true;
  }
  m_Keyboard->SetText({});
  Text.clear();
  IsError = true;
  return false;
}

// '#' is replaced before counting. With MaxLength 3, "a#bc" becomes "a＃b": three units but five
// bytes, which is why units and the byte offset are tracked apart.
void InputText::Accept(std::string_view text) {
  const std::string replaced = ReplaceSymbol(text);
  // Cut at MaxLength UTF-16 units, never inside a character.
  const int limit = std::max(0, MaxLength);
  int units = 0;
  size_t i = 0;
  while (i < replaced.size()) {
    size_t next = i;
    char32_t cp = 0;
    if (!NextCodePoint(replaced, next, cp)) break;
    const int w = cp >= 0x10000 ? 2 : 1;
    if (units + w > limit) break;
    units += w;
    i = next;
  }
  Text = replaced.substr(0, i);
}

void InputText::Delete() {
  if (m_Keyboard) m_Keyboard->Close();
  m_Keyboard.reset();
}

void InputText::CloseWindow() {
  gui_task_.Clear();
  gui_.Reset();
}

bool InputText::SurrogateCheck(std::string_view str) {
  size_t i = 0;
  while (i < str.size()) {
    char32_t cp = 0;
    if (!NextCodePoint(str, i, cp)) return false;
    if (cp >= 0x10000) return false;  // a surrogate pair in UTF-16
  }
  return true;
}

bool InputText::TextTypeCheck(std::string_view str) const {
  if (m_TextType == NONE) return true;
  size_t i = 0;
  while (i < str.size()) {
    char32_t cp = 0;
    if (!NextCodePoint(str, i, cp) || cp >= 0x10000) return false;
    const auto c = static_cast<char16_t>(cp);
    const bool ok =
        ((m_TextType & HIRAGANA) != 0 && IsHiragana(c)) || ((m_TextType & KATAKANA) != 0 && IsKatakana(c)) ||
        ((m_TextType & ALPHABET) != 0 && IsLetter(c)) || ((m_TextType & DIGIT) != 0 && IsDigit(c)) ||
        ((m_TextType & KANJI) != 0 && IsKanji(c)) || ((m_TextType & SYMBOL) != 0 && IsSymbol(c));
    if (!ok) return false;
  }
  return true;
}

std::string InputText::ReplaceSymbol(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  // Bytes of a multi-byte UTF-8 sequence are all 0x80 or above, so a bytewise search cannot hit
  // '#' inside one.
  for (char c : str) {
    if (c == '#') {
      out += "＃";
    } else {
      out += c;
    }
  }
  return out;
}

bool InputText::IsHiragana(char16_t c) {
  // U+30FC, the long vowel mark, lies in the katakana block but passes here too, so "らーめん" counts
  // as hiragana.
  return InRange(c, 0x3041, 0x30A0) || c == 0x30FC;
}
bool InputText::IsKatakana(char16_t c) {
  // Takes in the small phonetic extensions from U+31F0 and the voicing marks U+3099 to U+309C,
  // which IsHiragana accepts as well.
  return InRange(c, 0x30A0, 0x30FF) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0x3099, 0x309C);
}
bool InputText::IsLetter(char16_t c) {
  return InRange(c, u'A', u'Z') || InRange(c, u'a', u'z') || InRange(c, 0xFF21, 0xFF3A) ||
         InRange(c, 0xFF41, 0xFF5A);
}
bool InputText::IsDigit(char16_t c) {
  return InRange(c, u'0', u'9') || InRange(c, 0xFF10, 0xFF19);
}
bool InputText::IsKanji(char16_t c) {
  // Unified ideographs, compatibility ideographs and Extension A; the repeat mark 々 (U+3005) is in
  // none of them and fails.
  return InRange(c, 0x4E00, 0x9FCF) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0x3400, 0x4DBF);
}
bool InputText::IsSymbol(char16_t c) {
  // ICU's general category decides: '+' and '$' pass, while '!' and '-' are punctuation and fail.
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
      return true;
    default:
      return false;
  }
}

void InputText::Gui() {
  if (!IsOpen || m_Keyboard) {
    CloseWindow();
    return;
  }
  const Qv::TextEntryGui::Style& st = Skin;
  gui_.Begin();
  const Qv::Rect win((Qv::Define::DISP_W - st.window_w) / 2.0f, (Qv::Define::DISP_H - st.window_h) / 2.0f,
                     st.window_w, st.window_h);
  gui_.Window(win, TITLE, st);
  float y = win.Y + st.title_h + kSpace;
  gui_.TextField(kFieldId, Qv::Rect(win.X + (win.W - st.field_w) / 2.0f, y, st.field_w, st.field_h), Text,
                 secure_, st);
  y += st.field_h + kSpace;
  // Both buttons and the gap are centred as one row: with button_w 300 the row is 680 wide.
  const float row = st.button_w * 2.0f + kSpace;
  const float x0 = win.X + (win.W - row) / 2.0f;
  const bool back = gui_.Button(kBackId, Qv::Rect(x0, y, st.button_w, st.button_h), BUTTON_BACK, st);
  const bool ok =
      gui_.Button(kOkId, Qv::Rect(x0 + st.button_w + kSpace, y, st.button_w, st.button_h), BUTTON_OK, st);
  gui_.End();
  // IsCancel keeps IsDone false until the next Open; OK only closes the window and leaves the
  // judging to IsDone.
  if (back) {
    IsOpen = false;
    IsCancel = true;
  } else if (ok) {
    IsOpen = false;
  }
  // The closing pass draws nothing, as it returns before Emit.
  if (!IsOpen) {
    CloseWindow();
    return;
  }
  // Above the panel or popup that opened it: those draw on the loader layer from earlier tasks.
  const bool over_popups = Qv::Graphic::GetLayer(Qv::Layer::LOADER) != nullptr;
  if (over_popups) Qv::Graphic::SetLayer(Qv::Layer::LOADER);
  gui_.Emit();
  if (over_popups) Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}

}  // namespace QvUtil
