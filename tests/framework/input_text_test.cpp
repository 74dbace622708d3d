/*
 * Tests text entry from its character filters up to whole frames of the running host. The main
 * fixture attaches an InputText to a scene object and drives the fallback window by hand: inject
 * touches or text, run a frame, then inspect the commands the window recorded. The keyboard
 * fixture replaces the window with a scripted on-screen keyboard. On either path an entry ends by
 * acceptance or cancel, and IsDone reports an accepted one a single time. Input services are
 * process-wide, so they are shut down around each test.
 */
#include "framework/input/input_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/host/object.h"
#include "platform/input/text_input.h"
#include "framework/core/sys.h"
#include "support/headless.h"

#include <SDL2/SDL.h>

namespace {

using Platform::TextInput;
using QvUtil::InputText;
using Kind = Qv::TextEntryGui::Command::Kind;

// Passes only well-formed UTF-8 whose characters each fit one UTF-16 unit. U+FFFF is the last to
// pass and U+10000 the first to fail; an empty text passes.
TEST(InputTextFilterTest, SurrogateCheck) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"", true},
      {"abc", true},
      {"あいう漢字", true},
      {"\xEF\xBF\xBF", true},        // U+FFFF, last of the plane
      {"a\xF0\x9F\x98\x80", false},  // emoji: a surrogate pair in UTF-16
      {"\xF0\x90\x80\x80", false},   // U+10000
      {"\xED\xA0\x80", false},       // a lone surrogate written as UTF-8
      {"\xC3", false},               // cut short
      {"\xC0\xAF", false},           // overlong
  };
  for (const Case& c : cases) EXPECT_EQ(InputText::SurrogateCheck(c.text), c.ok) << c.text;
}

TEST(InputTextFilterTest, ReplaceSymbol) {
  // The full-width sign takes three bytes in UTF-8 but is still one character, so the length in
  // characters does not change.
  EXPECT_EQ(InputText::ReplaceSymbol("a#b"), "a＃b");
  EXPECT_EQ(InputText::ReplaceSymbol("##"), "＃＃");
  EXPECT_EQ(InputText::ReplaceSymbol("plain"), "plain");
}

TEST(InputTextFilterTest, CharacterClasses) {
  struct Case {
    char16_t c;
    bool hira, kata, letter, digit, kanji, symbol;
  };
  // The classes overlap: the long vowel mark, U+30A0 and U+3099 count as both hiragana and
  // katakana. The exclamation mark, the space and é belong to no class, so a filter built from
  // these classes has nothing that admits them.
  const Case cases[] = {
      {u'あ', true, false, false, false, false, false},  {u'ー', true, true, false, false, false, false},
      {0x30A0, true, true, false, false, false, false},  {0x3099, true, true, false, false, false, false},
      {u'ア', false, true, false, false, false, false},  {0x31F0, false, true, false, false, false, false},
      {u'a', false, false, true, false, false, false},   {u'Ｚ', false, false, true, false, false, false},
      {u'7', false, false, false, true, false, false},   {u'９', false, false, false, true, false, false},
      {u'漢', false, false, false, false, true, false},  {0x3400, false, false, false, false, true, false},
      {0xF900, false, false, false, false, true, false}, {u'+', false, false, false, false, false, true},
      {u'$', false, false, false, false, false, true},   {u'^', false, false, false, false, false, true},
      {u'★', false, false, false, false, false, true},   {u'!', false, false, false, false, false, false},
      {u' ', false, false, false, false, false, false},  {u'é', false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // The cast to int prints the code in hex when a case fails, as most of these characters are
    // hard to tell apart in a log.
    EXPECT_EQ(InputText::IsHiragana(c.c), c.hira) << std::hex << int(c.c);
    EXPECT_EQ(InputText::IsKatakana(c.c), c.kata) << std::hex << int(c.c);
    EXPECT_EQ(InputText::IsLetter(c.c), c.letter) << std::hex << int(c.c);
    EXPECT_EQ(InputText::IsDigit(c.c), c.digit) << std::hex << int(c.c);
    EXPECT_EQ(InputText::IsKanji(c.c), c.kanji) << std::hex << int(c.c);
    EXPECT_EQ(InputText::IsSymbol(c.c), c.symbol) << std::hex << int(c.c);
  }
}

// The entry on a scene object, driven through whole frames of the fallback window: touches go in as
// platform touches, keys as SDL text events, and the window's pass runs once per frame.
class InputTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Input::Shutdown();
    TextInput::Shutdown();
    // The flag decides which path the test takes: false leaves the fallback window, true supplies
    // the scripted keyboard.
    Platform::ScreenKeyboard::InstallScripted(scripted_);
    Platform::Host::SetScreenSize(1920, 1080);
    Platform::GetClock().Reset();
    Platform::GetClock().SetManual(true);
    object_ = Platform::SceneObject::Create("entry");
    entry_ = object_->Attach<InputText>("", 8);
  }
  void TearDown() override {
    // The entry goes first, while the services it uses are still up.
    Platform::SceneObject::Destroy(object_);
    Platform::ScreenKeyboard::InstallScripted(false);
    Platform::Input::Shutdown();
    TextInput::Shutdown();
    Platform::GetClock().Reset();
  }
  void Frame() {
    Platform::GetClock().Step(1.0 / 60.0);
    Platform::GetClock().BeginFrame();
    // What the window's late task does each frame (without a renderer it records but draws nothing).
    if (entry_->IsOpen && !entry_->Keyboard()) entry_->Gui();
  }
  // Centre of a labelled widget of the last pass, in design units.
  bool Find(const std::string& label, Qv::Rect& r) const {
    // Searches what the last Gui pass recorded, so a frame must have run since Open. The first
    // label with exactly this text wins, and r stays untouched when there is none.
    for (const auto& c : entry_->GuiState().Commands()) {
      if (c.kind == Kind::LABEL && c.text == label) {
        r = c.rect;
        return true;
      }
    }
    return false;
  }
  // A tap on a widget: press in one frame, release in the next (design units, top left origin).
  void Tap(const std::string& label) {
    Qv::Rect r;
    // A missing label ends only this helper. The failure is recorded and the calling test runs on.
    ASSERT_TRUE(Find(label, r)) << label;
    // Commands measure y downwards from the top, touches upwards from the bottom. A button at Y =
    // 700 with H = 80 has its centre at 740 and is touched at 1080 - 740 = 340.
    const float x = r.X + r.W / 2.0f, y = 1080.0f - (r.Y + r.H / 2.0f);
    Platform::Input::InjectDown(1, x, y);
    Frame();
    Platform::Input::InjectUp(1, x, y);
    Frame();
  }
  // Gives the field as drawn in the last pass, or null when none was recorded. The pointer leads
  // into the recorded list, so fetch it again after each Frame.
  const Qv::TextEntryGui::Command* Field() const {
    for (const auto& c : entry_->GuiState().Commands()) {
      if (c.kind == Kind::FIELD) return &c;
    }
    return nullptr;
  }
  // Opens, types the text into the window and presses "決定".
  void Enter(const std::string& typed, int max_length = 0, int type = InputText::NONE) {
    // A max_length of 0 keeps the limit already set. The type is a combination of class flags, and
    // NONE filters nothing.
    entry_->Open("", max_length, Platform::KeyboardType::DEFAULT, type);
    // The first frame brings the window up before text arrives; the second puts the text into the
    // entry before the button is pressed.
    Frame();
    TextInput::InjectCommit(typed);
    Frame();
    Tap(InputText::BUTTON_OK);
  }

  bool scripted_ = false;
  Platform::SceneObject* object_ = nullptr;
  InputText* entry_ = nullptr;
};

TEST_F(InputTextTest, CreationState) {
  EXPECT_EQ(InputText::Instance, entry_);
  EXPECT_FALSE(entry_->IsSupported);  // the desktop has no on-screen keyboard
  EXPECT_FALSE(entry_->IsOpen);
  EXPECT_FALSE(entry_->IsDone());  // nothing was ever opened
  // Asked twice because a first call must not change the answer.
  EXPECT_FALSE(entry_->IsDone());
}

TEST_F(InputTextTest, WindowShowsItsTextsCentred) {
  entry_->Open("abc", 10);
  Frame();
  Qv::Rect r;
  ASSERT_TRUE(Find(InputText::TITLE, r));
  EXPECT_FLOAT_EQ(r.X, (1920.0f - entry_->Skin.window_w) / 2.0f);
  EXPECT_FLOAT_EQ(r.Y, (1080.0f - entry_->Skin.window_h) / 2.0f);
  Qv::Rect back, ok;
  ASSERT_TRUE(Find("戻る", back));
  ASSERT_TRUE(Find("決定", ok));
  EXPECT_FLOAT_EQ(ok.X - (back.X + back.W), 80.0f);
  EXPECT_FLOAT_EQ((back.X + ok.X + ok.W) / 2.0f, 960.0f);  // the row is centred
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(Field()->text, "abc");
  // The caret counts characters from the start of the shown text.
  EXPECT_EQ(Field()->caret, 3);  // focused, caret at the end
  // From top to bottom the window is title, 80, field, 80, buttons and a margin of 16, which
  // together must make up window_h.
  EXPECT_FLOAT_EQ(Field()->rect.Y, r.Y + entry_->Skin.title_h + 80.0f);
  EXPECT_FLOAT_EQ(back.Y, Field()->rect.Y + Field()->rect.H + 80.0f);
  EXPECT_FLOAT_EQ(back.Y + back.H + 16.0f, r.Y + entry_->Skin.window_h);
}

TEST_F(InputTextTest, AcceptedOnceWithHashReplaced) {
  Enter("a#b", 10);
  EXPECT_FALSE(entry_->IsOpen);
  EXPECT_TRUE(entry_->IsDone());
  EXPECT_EQ(entry_->Text, "a＃b");
  EXPECT_FALSE(entry_->IsError);
  // A caller may poll this each frame, so the true answer must not repeat until another entry is
  // accepted.
  EXPECT_FALSE(entry_->IsDone());  // once per entry
  EXPECT_FALSE(entry_->IsDone());
}

TEST_F(InputTextTest, NotDoneWhileTheWindowIsUp) {
  entry_->Open("x", 10);
  Frame();
  EXPECT_FALSE(entry_->IsDone());
  Frame();
  EXPECT_FALSE(entry_->IsDone());
  EXPECT_TRUE(entry_->IsOpen);
}

TEST_F(InputTextTest, CutToMaxLengthAfterReplacement) {
  // The replaced sign counts as one character, so eight characters remain even though they take 10
  // bytes.
  Enter("abc#efghijkl", 8);  // 12 characters
  ASSERT_TRUE(entry_->IsDone());
  EXPECT_EQ(entry_->Text, "abc＃efgh");
  // Five kana are 15 bytes, which shows that the limit counts characters and not bytes.
  Enter("あいうえおかきく", 5);
  ASSERT_TRUE(entry_->IsDone());
  EXPECT_EQ(entry_->Text, "あいうえお");
}

TEST_F(InputTextTest, OpenWithZeroKeepsMaxLength) {
  entry_->Open("", 3);
  EXPECT_EQ(entry_->MaxLength, 3);
  entry_->Open("", 0);
  EXPECT_EQ(entry_->MaxLength, 3);
  // Enter passes 0 as its default limit, so the 3 from the first Open still cuts the text.
  Enter("abcdef");
  ASSERT_TRUE(entry_->IsDone());
  EXPECT_EQ(entry_->Text, "abc");
}

TEST_F(InputTextTest, EmojiIsRejected) {
  Enter("ok\xF0\x9F\x98\x80", 10);
  EXPECT_TRUE(entry_->IsDone());  // answered, with the error set
  EXPECT_TRUE(entry_->IsError);
  EXPECT_EQ(entry_->Text, "");
  EXPECT_FALSE(entry_->IsDone());
  // The next entry starts again.
  Enter("fine", 10);
  EXPECT_TRUE(entry_->IsDone());
  EXPECT_FALSE(entry_->IsError);
  EXPECT_EQ(entry_->Text, "fine");
}

TEST_F(InputTextTest, TextTypeFilter) {
  Enter("あい12", 10, InputText::HIRAGANA | InputText::DIGIT);
  EXPECT_TRUE(entry_->IsDone());
  EXPECT_EQ(entry_->Text, "あい12");
  Enter("アイ", 10, InputText::HIRAGANA | InputText::DIGIT);
  // A text of the wrong class gives false with IsError set, while an emoji gives true with IsError
  // set. A caller that looks only at IsDone would miss this rejection and misread the other.
  EXPECT_FALSE(entry_->IsDone());
  EXPECT_TRUE(entry_->IsError);
  EXPECT_EQ(entry_->Text, "");
  EXPECT_FALSE(entry_->IsDone());
  Enter("", 10, InputText::KANJI);  // an empty text passes any filter
  EXPECT_TRUE(entry_->IsDone());
  Enter("1+1=2", 10, InputText::DIGIT | InputText::SYMBOL);
  EXPECT_TRUE(entry_->IsDone());
}

TEST_F(InputTextTest, BackCancels) {
  entry_->Open("name", 10);
  Frame();
  Tap(InputText::BUTTON_BACK);
  EXPECT_FALSE(entry_->IsOpen);
  EXPECT_TRUE(entry_->IsCancel);
  // Cancelling is not a late acceptance: further frames must not turn it into one.
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_FALSE(entry_->IsDone());
  }
}

TEST_F(InputTextTest, PressThatLeavesTheButtonDoesNotClick) {
  entry_->Open("name", 10);
  Frame();
  Qv::Rect ok;
  ASSERT_TRUE(Find(InputText::BUTTON_OK, ok));
  // The press lands 10 units inside the button's corner. The release at (10, 10) is near the
  // bottom left of the screen, well outside the window.
  Platform::Input::InjectDown(1, ok.X + 10, 1080.0f - (ok.Y + 10));
  Frame();
  Platform::Input::InjectUp(1, 10, 10);
  Frame();
  EXPECT_TRUE(entry_->IsOpen);
  // And a press that starts outside and ends on the button neither.
  Platform::Input::InjectDown(1, 10, 10);
  Frame();
  // Both ends of a click have to be on the same button, so this release must not count without its
  // press.
  Platform::Input::InjectUp(1, ok.X + 10, 1080.0f - (ok.Y + 10));
  Frame();
  EXPECT_TRUE(entry_->IsOpen);
}

TEST_F(InputTextTest, EditingWithCaretAndComposition) {
  entry_->Open("ab", 10);
  Frame();
  TextInput::InjectKey(Platform::TextEdit::Kind::LEFT);
  // Events waiting for the same frame are applied in order: the caret moves from 2 to 1, then X
  // goes in between a and b.
  TextInput::InjectCommit("X");
  Frame();
  EXPECT_EQ(entry_->Text, "aXb");
  EXPECT_EQ(Field()->caret, 2);
  TextInput::InjectComposition("かな", 1);
  Frame();
  EXPECT_EQ(entry_->Text, "aXb");  // nothing is committed yet
  // The field shows the composition at the caret while Text holds only committed characters. It
  // starts at 2 and ends at 4, and its own caret 1 becomes 2 + 1 = 3.
  EXPECT_EQ(Field()->text, "aXかなb");
  EXPECT_EQ(Field()->composition_begin, 2);
  EXPECT_EQ(Field()->composition_end, 4);
  EXPECT_EQ(Field()->caret, 3);
  // A commit replaces the composition, after which the composition range is back at zero.
  TextInput::InjectCommit("仮名");
  Frame();
  EXPECT_EQ(entry_->Text, "aX仮名b");
  EXPECT_EQ(Field()->composition_end, 0);
  // The caret stands at 4, behind the two committed characters. Backspace removes the second of
  // them, Home goes to 0 and the forward delete takes the a.
  TextInput::InjectKey(Platform::TextEdit::Kind::BACKSPACE);
  TextInput::InjectKey(Platform::TextEdit::Kind::HOME);
  TextInput::InjectKey(Platform::TextEdit::Kind::DELETE_FORWARD);
  Frame();
  EXPECT_EQ(entry_->Text, "X仮b");
  EXPECT_EQ(Field()->caret, 0);
}

TEST_F(InputTextTest, LongTextScrollsToKeepTheCaretInView) {
  entry_->Open("", 64);
  Frame();
  std::string typed;
  // Sixty letters stay below the limit of 64, so a shorter field text can only come from
  // scrolling.
  for (int i = 0; i < 60; ++i) typed += static_cast<char>('a' + i % 26);
  TextInput::InjectCommit(typed);
  Frame();
  EXPECT_EQ(entry_->Text, typed);  // all of it is kept
  // Copied, because the next frame records new commands.
  const std::string tail = Field()->text;
  ASSERT_LT(tail.size(), typed.size());
  EXPECT_GT(tail.size(), 10u);
  EXPECT_EQ(typed.substr(typed.size() - tail.size()), tail);  // the end is shown
  // The caret is relative to the part shown and not to the whole text, so at the end it equals the
  // length of the visible tail.
  EXPECT_EQ(Field()->caret, static_cast<int>(tail.size()));
  TextInput::InjectKey(Platform::TextEdit::Kind::HOME);
  Frame();
  EXPECT_EQ(Field()->caret, 0);
  EXPECT_EQ(typed.substr(0, Field()->text.size()), Field()->text);  // now the start
  // A composition at the end scrolls with it.
  TextInput::InjectKey(Platform::TextEdit::Kind::END);
  // The composition caret 4 is behind its fourth and last character, which is why it must equal
  // composition_end.
  TextInput::InjectComposition("へんかん", 4);
  Frame();
  const auto* f = Field();
  EXPECT_EQ(f->caret, f->composition_end);
  EXPECT_EQ(f->composition_end - f->composition_begin, 4);
  EXPECT_EQ(f->text.substr(f->text.size() - std::string("へんかん").size()), "へんかん");
}

TEST_F(InputTextTest, LongCompositionArrivesWhole) {
  entry_->Open("", 10);
  Frame();
  // Fifteen kana at three bytes each are 45 bytes, so one plain editing event could not carry
  // them.
  const std::string comp = "とうきょうとっきょきょかきょく";  // longer than SDL's 32-byte event
  TextInput::InjectComposition(comp, 3);
  Frame();
  EXPECT_EQ(Field()->text, comp);
  EXPECT_EQ(Field()->caret, 3);
}

TEST_F(InputTextTest, SecureWindowMasksTheText) {
  // The last argument makes the entry secure.
  entry_->Open("pass", 10, Platform::KeyboardType::ASCII_CAPABLE, InputText::NONE, true, false, true);
  Frame();
  TextInput::InjectCommit("wörd");
  Frame();
  EXPECT_EQ(entry_->Text, "passwörd");
  // One star stands for a character, not a byte: the text has 8 characters but 9 bytes. The
  // composition below adds a ninth star.
  EXPECT_EQ(Field()->text, "********");
  TextInput::InjectComposition("ひ", 1);
  Frame();
  EXPECT_EQ(Field()->text, "*********");
  // All commands are searched, so the text must not show through another label either.
  for (const auto& c : entry_->GuiState().Commands()) EXPECT_EQ(c.text.find("pass"), std::string::npos);
}

TEST_F(InputTextTest, ClosingStopsTextInput) {
  entry_->Open("", 10);
  Frame();
  // Text input is active only while the window is open; leaving it on would go on collecting typed
  // text after the entry has ended.
  EXPECT_TRUE(TextInput::Active());
  Tap(InputText::BUTTON_OK);
  EXPECT_FALSE(TextInput::Active());
}

// Repeats the entry with a scripted keyboard in place of the window, so results come from Type,
// Submit and Cancel instead of taps.
class InputTextKeyboardTest : public InputTextTest {
 protected:
  // The constructor runs before SetUp, where the flag is read; setting it in a test body would be
  // too late.
  InputTextKeyboardTest() { scripted_ = true; }
  // Asked for on each use rather than stored, since another Open may bring another keyboard.
  std::shared_ptr<Platform::ScreenKeyboard> Kb() const { return Platform::ScreenKeyboard::Last(); }
};

TEST_F(InputTextKeyboardTest, AcceptedFromTheKeyboard) {
  ASSERT_TRUE(entry_->IsSupported);
  entry_->Open("x", 10, Platform::KeyboardType::ASCII_CAPABLE);
  ASSERT_NE(Kb(), nullptr);
  EXPECT_EQ(Kb()->Request().text, "x");
  EXPECT_EQ(Kb()->Request().type, Platform::KeyboardType::ASCII_CAPABLE);
  EXPECT_TRUE(Kb()->Request().autocorrection);
  EXPECT_FALSE(Kb()->Request().secure);
  // Typing adds to the text the request started with: x becomes x#y.
  Kb()->Type("#y");
  Frame();
  EXPECT_FALSE(entry_->IsDone());
  EXPECT_TRUE(entry_->IsOpen);
  Kb()->Submit();
  // No frame runs between Submit and this call, so the result has to be picked up without one.
  EXPECT_TRUE(entry_->IsDone());
  EXPECT_EQ(entry_->Text, "x＃y");
  EXPECT_FALSE(entry_->IsOpen);
  EXPECT_FALSE(entry_->IsDone());
  EXPECT_TRUE(entry_->GuiState().Commands().empty());  // no window with a keyboard
}

TEST_F(InputTextKeyboardTest, SecureTurnsAutocorrectionOff) {
  entry_->Open("", 10, Platform::KeyboardType::DEFAULT, InputText::NONE, true, false, true);
  ASSERT_NE(Kb(), nullptr);
  EXPECT_TRUE(Kb()->Request().secure);
  // An ordinary request has autocorrection on, so secure must override it here.
  EXPECT_FALSE(Kb()->Request().autocorrection);
}

TEST_F(InputTextKeyboardTest, RejectionsFromTheKeyboard) {
  entry_->Open("", 10);
  Kb()->Type("\xF0\x9F\x98\x80");
  Kb()->Submit();
  // The keyboard path keeps the window's distinction: an emoji is answered with true and an error,
  // a text of the wrong class with false and an error.
  EXPECT_TRUE(entry_->IsDone());
  EXPECT_TRUE(entry_->IsError);
  EXPECT_EQ(entry_->Text, "");
  EXPECT_FALSE(entry_->IsDone());

  entry_->Open("", 10, Platform::KeyboardType::DEFAULT, InputText::KATAKANA);
  Kb()->Type("ひら");
  Kb()->Submit();
  EXPECT_FALSE(entry_->IsDone());
  EXPECT_TRUE(entry_->IsError);
  EXPECT_EQ(entry_->Text, "");
  // The rejected text must also be gone from the keyboard and not only from the entry.
  EXPECT_EQ(Kb()->Text(), "");
}

TEST_F(InputTextKeyboardTest, BackingOutOfTheKeyboardCancels) {
  entry_->Open("abc", 10);
  Kb()->Cancel();
  EXPECT_FALSE(entry_->IsDone());
  EXPECT_TRUE(entry_->IsCancel);
  EXPECT_FALSE(entry_->IsOpen);
  EXPECT_FALSE(entry_->IsDone());
}

TEST_F(InputTextKeyboardTest, CutToMaxLength) {
  entry_->Open("", 4);
  Kb()->Type("abcdefgh");
  // The keyboard takes all eight characters; the cut to four happens when the entry is accepted.
  Kb()->Submit();
  EXPECT_TRUE(entry_->IsDone());
  EXPECT_EQ(entry_->Text, "abcd");
}

// Whole frames of the running game: the window's own late task draws it and reads the mouse.
TEST(InputTextHostTest, WindowRunsAsATaskThroughHostFrames) {
  ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
  QvTest::ResetWorld();
  Platform::Input::Shutdown();
  Platform::Input::Init();
  Qv::Sys::Create();
  Platform::SceneObject* object = Platform::SceneObject::Create("entry");
  InputText* entry = object->Attach<InputText>("", 8);
  entry->Open("ab#", 8);
  // A frame has to pass before the window's task has recorded anything to look up.
  QvTest::RunFrames(1);
  ASSERT_FALSE(entry->GuiState().Commands().empty());
  TextInput::InjectCommit("c");
  QvTest::RunFrames(1);
  // While the window is up Text keeps the plain sign; the replacement shows only after acceptance,
  // as checked below.
  EXPECT_EQ(entry->Text, "ab#c");
  Qv::Rect ok;
  for (const auto& c : entry->GuiState().Commands()) {
    if (c.kind == Kind::LABEL && c.text == InputText::BUTTON_OK) ok = c.rect;
  }
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  // SDL counts mouse positions from the top left, as the commands do, so no flip of y is needed as
  // it is for touches.
  ev.button.x = static_cast<int>(ok.X + ok.W / 2);
  ev.button.y = static_cast<int>(ok.Y + ok.H / 2);
  // SDL copies the event into its queue and returns 1 when it was added, so the same variable can
  // be changed and pushed again.
  ASSERT_EQ(SDL_PushEvent(&ev), 1);
  ev.type = SDL_MOUSEBUTTONUP;
  ASSERT_EQ(SDL_PushEvent(&ev), 1);
  QvTest::RunFrames(2);  // press, then release on the button
  EXPECT_FALSE(entry->IsOpen);
  EXPECT_TRUE(entry->IsDone());
  EXPECT_EQ(entry->Text, "ab＃c");
  EXPECT_FALSE(entry->IsDone());
  // After closing, another frame must leave the command list empty, so no stale button can be
  // found in it.
  QvTest::RunFrames(1);
  EXPECT_TRUE(entry->GuiState().Commands().empty());
  // The entry and its task must not live on into tests that share this host.
  QvTest::ResetWorld();
}

}  // namespace
