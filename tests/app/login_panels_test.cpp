/*
 * Drives the title screen's login panels through simulated taps and a fake on-screen keyboard, and
 * checks what they store, show and report. A panel is created, given its content and opened, then
 * updated and drawn on each frame while the fixture counts its tap flags. The tests read those
 * counts to tell whether a tap was accepted, or answer the popup that refused it. Field values are
 * either set directly, to test the checks alone, or typed through the keyboard, to test limits and
 * masking. The last test covers the text helpers without a panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/title/login_panels.h"
#include "data/ids/ae_id.h"
#include "platform/input/text_input.h"
#include "title_test_support.h"

namespace {

using AppTitleContent::kFieldLower;
using AppTitleContent::kFieldUpper;
using AppTitleContent::kPanelNo;
using AppTitleContent::kPanelYes;

// Counts in frames rather than keeping the last flag value: a flag that stayed up for two frames
// would count 2, so an expected 1 also proves that it was cleared.
class LoginPanelsTest : public TitleTest::Fixture {
 protected:
  // Opens the panel, steps and draws it every frame and counts the frames each flag was raised in.
  template <class Panel>
  Panel* OpenPanel(const std::vector<uint8_t>& ae) {
    Panel* p = UIBase::Create<Panel>();
    // The content has to be in place before Open. The step given to Drive keeps the pointer and
    // uses it on later frames.
    TitleTest::GiveContent(p, ae);
    p->Open();
    Drive([this, p] {
      p->UpdateMain();
      // Panels name their flags in two ways. Those with TapDecide also have TapBack; the select
      // menu has TapNew and TapInherit, which share the same two counters. The flags are read
      // between UpdateMain and Disp, in the frame that raised them.
      if constexpr (requires { p->TapDecide; }) {
        decide_ += p->TapDecide ? 1 : 0;
        back_ += p->TapBack ? 1 : 0;
      } else {
        decide_ += p->TapNew ? 1 : 0;
        back_ += p->TapInherit ? 1 : 0;
      }
      p->Disp();
    });
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(Until([p] { return p->GetState() == UIBaseInOut::BaseState::Main; }));
    return p;
  }

  static std::string LayerText(UIBase* p, int layer) { return p->Ae->Item(layer)->String(); }

  // Frames with TapDecide or TapNew up. Tests that loop over cases set it back to 0 for each case.
  int decide_ = 0;
  // Frames with TapBack or TapInherit up.
  int back_ = 0;
};

TEST_F(LoginPanelsTest, LabelsAreWrittenFromTheMasterTexts) {
  auto* select = OpenPanel<UISelectCreateMenu>(AppTitleContent::UserSettingAe());
  EXPECT_EQ(LayerText(select, AeId::UserSetting::GuideText), "はじめから");
  EXPECT_EQ(LayerText(select, AeId::UserSetting::SignUpText), "新規登録");
  EXPECT_EQ(LayerText(select, AeId::UserSetting::TakeOverText), "データ引き継ぎ");
  auto* create = OpenPanel<UIInheritCreate>(AppTitleContent::OutputAe());
  EXPECT_EQ(LayerText(create, AeId::Output::NoText), "戻る");
  EXPECT_EQ(LayerText(create, AeId::Output::YesText), "確認");
  EXPECT_EQ(LayerText(create, AeId::Output::Password1TextLabel), "パスワード");
  EXPECT_EQ(LayerText(create, AeId::Output::Password2TextLabel), "パスワード（確認）");
}

TEST_F(LoginPanelsTest, SelectMenuRaisesOneFlagForOneFrame) {
  OpenPanel<UISelectCreateMenu>(AppTitleContent::UserSettingAe());
  AppTest::Tap(AppTitleContent::kSelectSignUp);
  // The second frame is there to catch a flag that is not cleared, which would make the count 2.
  QvTest::RunFrames(2);
  EXPECT_EQ(decide_, 1);  // TapNew, raised once and cleared by the next update
  EXPECT_EQ(back_, 0);
  AppTest::Tap(AppTitleContent::kSelectTakeOver);
  QvTest::RunFrames(2);
  EXPECT_EQ(decide_, 1);
  EXPECT_EQ(back_, 1);  // TapInherit
}

struct PassCase {
  const char* pass1;
  const char* pass2;
  const char* popup;  // nullptr: decided without a popup
};

TEST_F(LoginPanelsTest, InheritCreateChecksItsPasswords) {
  const PassCase cases[] = {
      {"", "", "未入力の項目があります"},         {"", "abc", "未入力の項目があります"},
      {"abc", "", "パスワードが一致しません"},  // the second field empty is a mismatch, not an empty input
      {"abc", "abd", "パスワードが一致しません"}, {"abc", "abc", nullptr},
  };
  auto* p = OpenPanel<UIInheritCreate>(AppTitleContent::OutputAe());
  for (const PassCase& c : cases) {
    SCOPED_TRACE(std::string(c.pass1) + "/" + c.pass2);
    decide_ = 0;
    // The setters bypass the keyboard, so only the check behind the Yes button is tested here.
    p->SetInheritPass1Str(c.pass1);
    p->SetInheritPass2Str(c.pass2);
    AppTest::Tap(kPanelYes);
    if (c.popup != nullptr) {
      AnswerPopup(c.popup, UiContent::kButtonOk);
      // The popup must be gone before the next case taps the panel.
      ASSERT_TRUE(Until([] { return !Popup::System::Active(); }));
      EXPECT_FALSE(p->Hidden);  // this panel stays visible under its popups
      EXPECT_EQ(decide_, 0);
    } else {
      QvTest::RunFrames(1);
      EXPECT_EQ(decide_, 1);
      EXPECT_FALSE(Popup::System::Active());
    }
  }
}

struct FieldCase {
  const char* id;
  const char* pass;
  bool refused;
};

// Either field empty is enough for a refusal with the same text, unlike UIInheritCreate, where an
// empty second field is reported as a mismatch.
TEST_F(LoginPanelsTest, InheritRefusesAnEmptyFieldAndHidesUnderThePopup) {
  const FieldCase cases[] = {
      {"", "", true},
      {"ABC123", "", true},
      {"", "secret", true},
      {"ABC123", "secret", false},
  };
  auto* p = OpenPanel<UIInherit>(AppTitleContent::TakeOverAe());
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.id) + "/" + c.pass);
    decide_ = 0;
    p->SetInheritIdStr(c.id);
    p->SetInheritPassStr(c.pass);
    AppTest::Tap(kPanelYes);
    if (c.refused) {
      // The popup is answered by hand here, because Hidden has to be looked at between its
      // appearance and the tap on OK.
      ASSERT_TRUE(Until([] { return TitleTest::HeadPopupText() == "未入力の項目があります"; }));
      EXPECT_TRUE(p->Hidden);
      AppTest::Tap(UiContent::kButtonOk);
      // The panel comes back some frames after the tap, so this waits for it; the next case needs
      // it visible.
      ASSERT_TRUE(Until([p] { return !p->Hidden; }));
      EXPECT_EQ(decide_, 0);
    } else {
      QvTest::RunFrames(1);
      EXPECT_EQ(decide_, 1);
      EXPECT_FALSE(p->Hidden);
    }
  }
}

TEST_F(LoginPanelsTest, UserCreateDecidesOnlyWithAName) {
  auto* p = OpenPanel<UIUserCreate>(AppTitleContent::SignUpAe());
  AppTest::Tap(kPanelYes);
  AnswerPopup("未入力の項目があります", UiContent::kButtonOk);
  ASSERT_TRUE(Until([] { return !Popup::System::Active(); }));
  EXPECT_EQ(decide_, 0);
  p->SetUsernameStr("ルナ");
  AppTest::Tap(kPanelYes);
  QvTest::RunFrames(1);
  EXPECT_EQ(decide_, 1);
  AppTest::Tap(kPanelNo);
  QvTest::RunFrames(1);
  EXPECT_EQ(back_, 1);
}

TEST_F(LoginPanelsTest, TypedNameIsEscapedAndCutToTheLimit) {
  struct Typed {
    const char* typed;
    const char* stored;
  };
  // The '#' is replaced by its full-width form, so the name keeps its three characters. The second
  // name is cut from 11 characters to 8.
  const Typed cases[] = {
      {"a#b", "a＃b"},              // '#' would start a colour escape when the name is drawn
      {"abcdefghijk", "abcdefgh"},  // NAME_MAX is 8 in this table
      {"ルナ", "ルナ"},
  };
  auto* p = OpenPanel<UIUserCreate>(AppTitleContent::SignUpAe());
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.typed);
    AppTest::Tap(kFieldUpper);
    ASSERT_EQ(p->GetInputState(), LoginFieldPanel::State::InputText);
    // Fetched again after each tap on a field, so that the test types into the keyboard of the
    // current entry.
    auto kb = Platform::ScreenKeyboard::Last();
    ASSERT_TRUE(kb);
    EXPECT_FALSE(kb->Request().secure);
    EXPECT_EQ(kb->Request().type, Platform::KeyboardType::DEFAULT);
    kb->SetText(c.typed);
    kb->Submit();
    // The name is read only once the panel is back in Idle, when the entry has been taken over.
    ASSERT_TRUE(Until([p] { return p->GetInputState() == LoginFieldPanel::State::Idle; }));
    EXPECT_EQ(p->UsernameStr(), c.stored);
  }
  // A cancelled entry leaves the name as it was.
  AppTest::Tap(kFieldUpper);
  auto kb = Platform::ScreenKeyboard::Last();
  ASSERT_TRUE(kb);
  kb->SetText("zzz");
  kb->Cancel();
  ASSERT_TRUE(Until([p] { return p->GetInputState() == LoginFieldPanel::State::Idle; }));
  // Still the name from the last case above, not the cancelled "zzz".
  EXPECT_EQ(p->UsernameStr(), "ルナ");
}

TEST_F(LoginPanelsTest, PasswordIsTypedSecurelyAndShownMasked) {
  auto* p = OpenPanel<UIInherit>(AppTitleContent::TakeOverAe());
  AppTest::Tap(kFieldLower);  // Password
  auto kb = Platform::ScreenKeyboard::Last();
  ASSERT_TRUE(kb);
  EXPECT_TRUE(kb->Request().secure);
  EXPECT_EQ(kb->Request().type, Platform::KeyboardType::ASCII_CAPABLE);
  kb->SetText("pw12345678901234");  // longer than the 12 allowed
  kb->Submit();
  ASSERT_TRUE(Until([p] { return p->GetInputState() == LoginFieldPanel::State::Idle; }));
  // The 16 typed characters are cut to 12. The stored value stays readable, and only the layer's
  // text is masked, with 12 marks.
  EXPECT_EQ(p->InheritPassStr(), "pw1234567890");
  EXPECT_EQ(LayerText(p, AeId::TakeOver::PasswordText), "************");
  EXPECT_TRUE(p->InheritIdStr().empty());  // the other field is untouched

  AppTest::Tap(kFieldUpper);  // UserId
  kb = Platform::ScreenKeyboard::Last();
  EXPECT_FALSE(kb->Request().secure);
  kb->SetText("QV0001");
  kb->Submit();
  ASSERT_TRUE(Until([p] { return p->GetInputState() == LoginFieldPanel::State::Idle; }));
  EXPECT_EQ(p->InheritIdStr(), "QV0001");
  EXPECT_EQ(LayerText(p, AeId::TakeOver::UserIdText), "QV0001");
  // Typing the ID must not disturb the password stored before it.
  EXPECT_EQ(p->InheritPassStr(), "pw1234567890");
}

TEST_F(LoginPanelsTest, ReopeningEmptiesTheFields) {
  auto* p = OpenPanel<UIInheritCreate>(AppTitleContent::OutputAe());
  p->SetInheritPass1Str("abc");
  p->SetInheritPass2Str("abc");
  bool closed = false;
  p->Close([&closed] { closed = true; });
  // Closing takes frames, and the callback marks its end; the panel is opened again only after
  // that.
  ASSERT_TRUE(Until([&] { return closed; }));
  p->Open();
  ASSERT_TRUE(Until([p] { return p->GetState() == UIBaseInOut::BaseState::Main; }));
  EXPECT_TRUE(p->InheritPass1Str().empty());
  EXPECT_TRUE(p->InheritPass2Str().empty());
  // The layer is checked as well as the values, since it could still show the old mask over an
  // empty field.
  EXPECT_EQ(LayerText(p, AeId::Output::Password1Text), "");
}

TEST_F(LoginPanelsTest, FieldsAreEmptyUntilThePanelIsReady) {
  // Created without content and not opened, so the setters have nowhere to put their values and
  // both fields read back empty.
  auto* p = UIBase::Create<UIInherit>();
  p->SetInheritIdStr("X");
  p->SetInheritPassStr("Y");
  EXPECT_EQ(p->InheritIdStr(), "");
  EXPECT_EQ(p->InheritPassStr(), "");
  auto* c = UIBase::Create<UIInheritCreate>();
  EXPECT_FALSE(c->CheckPassOverlap());  // two empty fields of a panel not ready are not a match
}

// Marks may come in any order and repeat: "{1}{0}{0}" with a and b gives "baa". A mark without an
// argument, such as {2} here, and a lone brace stay as they are.
TEST(LoginTextTest, FormatAndMask) {
  EXPECT_EQ(LoginText::Format("ID {0} / PASS {1}", "Q1", "pw"), "ID Q1 / PASS pw");
  EXPECT_EQ(LoginText::Format("{1}{0}{0}", "a", "b"), "baa");
  EXPECT_EQ(LoginText::Format("no marks", "a"), "no marks");
  EXPECT_EQ(LoginText::Format("{2}{", "a"), "{2}{");
  EXPECT_EQ(LoginText::Mask(""), "");
  EXPECT_EQ(LoginText::Mask("abc"), "***");
  EXPECT_EQ(LoginText::Mask("ルナ"), "**");  // one mark per character, not per byte
}

}  // namespace
