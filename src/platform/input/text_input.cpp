/*
 * Turns SDL's text, composition and key events into editing steps for a focused field, or types
 * them straight into an open phone keyboard. Init registers OnEvent with the host's dispatch, and
 * events are ignored until Start. OnEvent tracks the composition and passes commits and editing
 * keys to Enqueue, which feeds the live SDL keyboard if there is one and otherwise the queue that
 * Poll empties. The one state behind S() is shared without locking. The Inject functions dispatch
 * real SDL events, so tests run the same path.
 */
#include "platform/input/text_input.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/host/sdl_events.h"

namespace Platform {
namespace {

constexpr size_t kMaxQueued = 256;

// The phone's keyboard: SDL shows it with text input and sends its keys as ordinary events.
class SdlKeyboard : public ScreenKeyboard {
 public:
  explicit SdlKeyboard(const KeyboardRequest& r) : ScreenKeyboard(r) {}
  void Close() override {
    ScreenKeyboard::Close();
    TextInput::Stop();
  }
};

class ScriptedKeyboard : public ScreenKeyboard {
 public:
  explicit ScriptedKeyboard(const KeyboardRequest& r) : ScreenKeyboard(r) {}
};

struct TextInputState {
  bool registered = false;
  int handler_id = 0;
  bool active = false;
  std::vector<TextEdit> queue;
  size_t read = 0;
  std::string composition;
  int composition_cursor = 0;
  bool scripted = false;
  std::shared_ptr<ScreenKeyboard> last;  // the scripted keyboard last opened (tests)
  std::weak_ptr<ScreenKeyboard> system;  // the open SDL keyboard, fed by the events
};

TextInputState& S() {
  static TextInputState s;
  return s;
}

void Enqueue(TextEdit::Kind kind, std::string text = {}) {
  TextInputState& s = S();
  if (auto kb = s.system.lock(); kb && kb->Active()) {
    switch (kind) {
      case TextEdit::Kind::COMMIT:
        kb->Type(text);
        break;
      case TextEdit::Kind::BACKSPACE:
        kb->Backspace();
        break;
      case TextEdit::Kind::RETURN:
        if (!kb->Request().multiline) {
          kb->Submit();
          TextInput::Stop();
        } else {
          kb->Type("\n");
        }
        break;
      // The keyboard's text is only edited at its end, so cursor keys and forward delete have no
      // effect on it.
      default:
        break;
    }
    return;
  }
  // Poll only advances the index, so the storage is reset here once everything has been read.
  if (s.read == s.queue.size()) {
    s.queue.clear();
    s.read = 0;
  }
  // A full queue drops the newest edit. With 300 entries of which 44 are read, 256 are waiting and
  // this one is lost.
  if (s.queue.size() - s.read >= kMaxQueued) return;
  s.queue.push_back(TextEdit{kind, std::move(text)});
}

void OnEvent(const SDL_Event& ev) {
  TextInputState& s = S();
  if (!s.active) {
    // The event's text is a heap copy, so it has to be freed even when the event is ignored, or it
    // leaks.
    if (ev.type == SDL_TEXTEDITING_EXT) SDL_free(ev.editExt.text);
    return;
  }
  switch (ev.type) {
    case SDL_TEXTINPUT:
      // The commit ends the composition. Clearing it also lets editing keys through again, since
      // they are skipped while it holds text.
      s.composition.clear();
      s.composition_cursor = 0;
      Enqueue(TextEdit::Kind::COMMIT, std::string(ev.text.text, strnlen(ev.text.text, sizeof(ev.text.text))));
      break;
    case SDL_TEXTEDITING:
      s.composition.assign(ev.edit.text, strnlen(ev.edit.text, sizeof(ev.edit.text)));
      s.composition_cursor = ev.edit.start < 0 ? 0 : ev.edit.start;
      break;
    case SDL_TEXTEDITING_EXT:
      // A composition too long for the fixed buffer; the receiver owns the text.
      s.composition.assign(ev.editExt.text != nullptr ? ev.editExt.text : "");
      s.composition_cursor = ev.editExt.start < 0 ? 0 : ev.editExt.start;
      SDL_free(ev.editExt.text);
      break;
    case SDL_KEYDOWN: {
      if (!s.composition.empty()) break;  // the IME owns the keys while it composes
      TextEdit::Kind kind;
      switch (ev.key.keysym.sym) {
        case SDLK_BACKSPACE:
          kind = TextEdit::Kind::BACKSPACE;
          break;
        case SDLK_DELETE:
          kind = TextEdit::Kind::DELETE_FORWARD;
          break;
        case SDLK_LEFT:
          kind = TextEdit::Kind::LEFT;
          break;
        case SDLK_RIGHT:
          kind = TextEdit::Kind::RIGHT;
          break;
        case SDLK_HOME:
          kind = TextEdit::Kind::HOME;
          break;
        case SDLK_END:
          kind = TextEdit::Kind::END;
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          kind = TextEdit::Kind::RETURN;
          break;
        default:
          // Keys that type characters arrive as SDL_TEXTINPUT, so handling them here would enter
          // them twice.
          return;
      }
      Enqueue(kind);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void TextInput::Init() {
  TextInputState& s = S();
  if (s.registered) return;
  s.registered = true;
  s.handler_id = AddSdlEventHandler(OnEvent);
  s.queue.reserve(64);
  // Japanese compositions often outgrow the 32-byte event; take them whole.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // SDL turns text input on with the video on desktops; the IME should only appear for a field.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

void TextInput::Shutdown() {
  TextInputState& s = S();
  // Stopping SDL and removing the handler come before the reset, which wipes `active` and
  // `handler_id` along with the scripted keyboard setting.
  if (s.active && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
  if (s.registered) RemoveSdlEventHandler(s.handler_id);
  s = TextInputState{};
}

void TextInput::Start() {
  Init();
  TextInputState& s = S();
  if (s.active) return;
  s.active = true;
  s.composition.clear();
  s.composition_cursor = 0;
  // Without SDL's video the state still turns active, so injected events work with no window.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void TextInput::Stop() {
  TextInputState& s = S();
  if (!s.active) return;
  s.active = false;
  s.composition.clear();
  s.composition_cursor = 0;
  // Unread edits are lost here, so a field has to Poll what it wants before stopping.
  s.queue.clear();
  s.read = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

bool TextInput::Active() {
  return S().active;
}

void TextInput::SetCandidateRect(int x, int y, int w, int h) {
  SDL_Rect r{x, y, w, h};
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetTextInputRect(&r);
}

bool TextInput::Poll(TextEdit& out) {
  TextInputState& s = S();
  if (s.read >= s.queue.size()) return false;
  out = std::move(s.queue[s.read++]);
  return true;
}

const std::string& TextInput::Composition() {
  return S().composition;
}
int TextInput::CompositionCursor() {
  return S().composition_cursor;
}

void TextInput::InjectCommit(std::string_view utf8) {
  Init();
  // SDL splits long commits over several events of its fixed buffer; so do we, on code points.
  while (!utf8.empty()) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    // One byte is left for the terminator, so a piece holds at most 31 bytes; the loop then backs
    // up to the start of a code point. For 14 characters of 3 bytes (42 bytes), byte 31 is a
    // continuation byte, so n drops to 30 and the other 12 bytes go in a second event.
    size_t n = std::min(utf8.size(), sizeof(ev.text.text) - 1);
    while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    std::memcpy(ev.text.text, utf8.data(), n);
    utf8.remove_prefix(n);
    DispatchSdlEvent(ev);
  }
}

void TextInput::InjectComposition(std::string_view utf8, int cursor) {
  Init();
  SDL_Event ev{};
  if (utf8.size() < sizeof(ev.edit.text)) {
    ev.type = SDL_TEXTEDITING;
    std::memcpy(ev.edit.text, utf8.data(), utf8.size());
    ev.edit.start = cursor;
  } else {
    // As SDL sends it: a heap copy the receiver frees.
    ev.type = SDL_TEXTEDITING_EXT;
    // OnEvent releases this with SDL_free, so it must come from SDL_malloc.
    ev.editExt.text = static_cast<char*>(SDL_malloc(utf8.size() + 1));
    std::memcpy(ev.editExt.text, utf8.data(), utf8.size());
    ev.editExt.text[utf8.size()] = '\0';
    ev.editExt.start = cursor;
  }
  DispatchSdlEvent(ev);
}

void TextInput::InjectKey(TextEdit::Kind kind) {
  Init();
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  switch (kind) {
    case TextEdit::Kind::BACKSPACE:
      ev.key.keysym.sym = SDLK_BACKSPACE;
      break;
    case TextEdit::Kind::DELETE_FORWARD:
      ev.key.keysym.sym = SDLK_DELETE;
      break;
    case TextEdit::Kind::LEFT:
      ev.key.keysym.sym = SDLK_LEFT;
      break;
    case TextEdit::Kind::RIGHT:
      ev.key.keysym.sym = SDLK_RIGHT;
      break;
    case TextEdit::Kind::HOME:
      ev.key.keysym.sym = SDLK_HOME;
      break;
    case TextEdit::Kind::END:
      ev.key.keysym.sym = SDLK_END;
      break;
    case TextEdit::Kind::RETURN:
      ev.key.keysym.sym = SDLK_RETURN;
      break;
    case TextEdit::Kind::COMMIT:
      return;
  }
  DispatchSdlEvent(ev);
}

// ---- on-screen keyboard

void ScreenKeyboard::Backspace() {
  // Pops continuation bytes (10xxxxxx) until a lead or ASCII byte has gone too. For "aé", bytes 61
  // C3 A9, it removes A9 and then C3 and leaves "a". Empty text stays empty.
  while (!text_.empty()) {
    const auto c = static_cast<unsigned char>(text_.back());
    text_.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

bool ScreenKeyboard::IsSupported() {
  return S().scripted || SDL_HasScreenKeyboardSupport() == SDL_TRUE;
}

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::Open(const KeyboardRequest& request) {
  TextInputState& s = S();
  if (s.scripted) {
    // It is not stored in `system` and text input is not started, so SDL events do not reach it;
    // the test calls its methods directly.
    auto kb = std::make_shared<ScriptedKeyboard>(request);
    s.last = kb;
    return kb;
  }
  if (SDL_HasScreenKeyboardSupport() != SDL_TRUE) return nullptr;
  // The old keyboard closes before Start, because its Close stops text input and would switch off
  // the new one's.
  if (auto old = s.system.lock()) old->Close();
  auto kb = std::make_shared<SdlKeyboard>(request);
  // Only a weak reference: the caller owns the keyboard, and once it lets go, edits go to the
  // queue again.
  s.system = kb;
  TextInput::Start();
  return kb;
}

void ScreenKeyboard::InstallScripted(bool on) {
  S().scripted = on;
  if (!on) S().last.reset();
}

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::Last() {
  return S().last;
}

}  // namespace Platform
