// End to end: the home screen's character work (paid draws, power-up, lock, combine) and moving the
// account to another phone, each checked against what the development server reports on the next login.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "framework/core/scene_manager.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_gacha.h"
#include "tools/dev_client.h"

namespace {

using namespace Network;

constexpr int32_t kPremiumGacha = 2;
// A new account starts with 300 coins, so the one or two draws a test makes are covered without
// topping up.
constexpr int32_t kPremiumSingleButton = 21;  // 30 premium coins

class E2eCharaTransferTest : public E2e::Fixture {
 protected:
  // One paid draw, applied as the gacha screen applies it; the new uid.
  int32_t Draw() {
    // Stays 0 when the reply does not hold exactly one character, which is why callers check the
    // result with ASSERT_GT. Capturing it by reference works because Send steps frames until the
    // callback has run.
    int32_t uid = 0;
    Send<ApiGachaPlay>(
        [&uid](ApiGachaPlay& draw) {
          if (draw.Result().charas.size() != 1) return;
          uid = draw.Result().charas[0].uid;
          // Brings the local user data up to date from the reply, so the character count and the
          // coins can be checked without another login.
          UserData::CommonReceive(draw.Result());
        },
        kPremiumGacha, kPremiumSingleButton, false);
    return uid;
  }

  // Drops the local copy first, so whatever is checked afterwards came from the server and not
  // from what the callbacks wrote.
  void Relogin() {
    ResetUserData();
    ASSERT_TRUE(Login());
  }
};

TEST_F(E2eCharaTransferTest, PowerUpLockAndCombineAsTheServerKeepsThem) {
  const std::string hash = SignUp("きょうか");
  ASSERT_FALSE(hash.empty());
  ASSERT_TRUE(Login());
  const int32_t base = Draw();
  const int32_t material = Draw();
  ASSERT_GT(base, 0);
  ASSERT_GT(material, 0);
  ASSERT_NE(base, material);
  EXPECT_EQ(UserData::Chara()->Count(), 2);
  EXPECT_EQ(UserData::Player()->FreeCurrency, 240) << "two draws of 30 from 300";

  // Power-up: paid with the character's own points; the reply's character replaces ours.
  ASSERT_TRUE(DevTest::SetCharaPoints(*server_, hash, base, 5000));
  Send<ApiCharaPowerUp>(
      [](ApiCharaPowerUp& up) {
        ASSERT_TRUE(up.Result().chara.has_value());
        UserData::Chara()->SetDataOw(*up.Result().chara);
      },
      base, Id::POWER_UP_PLACES::SPEED, false);
  ASSERT_NE(UserData::Chara()->Item(base), nullptr);
  EXPECT_EQ(UserData::Chara()->Item(base)->LvMaxSpeed, 2);

  // A locked material is refused; the window's give-up goes to our handler.
  Send<ApiCharaLock>([&](ApiCharaLock&) { UserData::Chara()->Item(material)->SetLock(true); }, material, true,
                     false);
  // Built and connected by hand because Send waits for the success callback, which a refused
  // request never reaches.
  auto refused = Api::Create<ApiCharaMix>(base, std::vector<int32_t>{material}, false);
  int errors = 0;
  // Passing an error handler matters: without one, giving up in the window restarts the game
  // instead of returning here.
  WebUtility::Connect<ApiCharaMix>(refused, nullptr, [&errors] { ++errors; });
  Popup::TwoWindow* win = nullptr;
  // The cast gives null while no popup, or one of another type, is in front. Waiting for MAIN as
  // well keeps the tap from landing before the window takes input.
  ASSERT_TRUE(RunUntil([&win] {
    win = dynamic_cast<Popup::TwoWindow*>(Popup::System::Head().get());
    return win != nullptr && win->GetState() == Popup::OneWindow::State::MAIN;
  }));
  EXPECT_EQ(win->Text(), UserText::WEB_API_ERROR_TEXT() + "合成できません");
  // The other button, kButtonNo, would send the same request again.
  Tap(UiContent::kButtonYes);
  ASSERT_TRUE(RunUntil([&errors] { return errors > 0; }));
  // Lets the refused request leave the queue before the next one is sent.
  ASSERT_TRUE(Settle());

  // Unlocked, the combine goes through and the material is gone.
  Send<ApiCharaLock>([&](ApiCharaLock&) { UserData::Chara()->Item(material)->SetLock(false); }, material,
                     false, false);
  Send<ApiCharaMix>(
      [&](ApiCharaMix& mix) {
        ASSERT_TRUE(mix.Result().chara.has_value());
        UserData::Chara()->SetDataOw(*mix.Result().chara);
        // The material is removed locally here; the relogin below shows whether the server dropped
        // it too.
        UserData::Chara()->RemoveData({material});
      },
      base, std::vector<int32_t>{material}, false);
  EXPECT_EQ(UserData::Chara()->Count(), 1);
  // Read back rather than fixed, so the later check is that client and server agree, whatever
  // amount the combine added.
  const int32_t skill_level = UserData::Chara()->Item(base)->LvSkill;
  Send<ApiCharaNewFlagDown>([&](ApiCharaNewFlagDown&) { UserData::Chara()->Item(base)->DelNew(); },
                            std::vector<int64_t>{base}, false);

  Relogin();
  ASSERT_EQ(UserData::Chara()->Count(), 1);
  // Looked up after the relogin, since ResetUserData discards the earlier character data.
  const CharaData* kept = UserData::Chara()->Item(base);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->LvMaxSpeed, 2);
  EXPECT_EQ(kept->LvSkill, skill_level);
  EXPECT_FALSE(kept->IsNew);
  EXPECT_FALSE(UserData::Chara()->ContainsKey(material));
  EXPECT_EQ(UserData::Player()->Credit, 1000) << "a power-up costs the character's points, not gold";
  EXPECT_EQ(UserData::Player()->FreeCurrency, 240);
}

TEST_F(E2eCharaTransferTest, TransferMovesTheAccountAndTheOldHashIsRefused) {
  const std::string old_hash = SignUp("ひっこし");
  ASSERT_FALSE(old_hash.empty());
  ASSERT_TRUE(Login());
  const int32_t uid = Draw();
  ASSERT_GT(uid, 0);
  // Noted before the move: the id stays with the account, while the hash changes.
  const std::string qv_id = UserData::Player()->QvID;

  std::string given_qv_id;
  // This sets the password that the check and the transfer below must present.
  Send<ApiQvUserChangePass>([&](ApiQvUserChangePass& p) { given_qv_id = p.Result().qv_id.value_or(""); },
                            std::string("pass1234"), false);
  EXPECT_EQ(given_qv_id, qv_id);

  // On the new phone: a wrong password is told apart from a right one, then the account moves.
  struct CheckCase {
    const char* pass;
    ApiUserTransferCheck::QvLoginState want;
  };
  // Both cases come back as ordinary replies that differ only in their state, so Send's callback
  // runs for the wrong password too and no window opens.
  for (const CheckCase& c : {CheckCase{"wrong", ApiUserTransferCheck::QvLoginState::LOGIN_ERROR},
                             CheckCase{"pass1234", ApiUserTransferCheck::QvLoginState::SUCCESS}}) {
    SCOPED_TRACE(c.pass);
    Send<ApiUserTransferCheck>(
        [&](ApiUserTransferCheck& check) {
          EXPECT_EQ(check.Result().state, c.want);
          if (c.want == ApiUserTransferCheck::QvLoginState::SUCCESS) {
            EXPECT_EQ(check.Result().name.value_or(""), "ひっこし");
          }
        },
        qv_id, std::string(c.pass), false);
  }
  std::string new_hash;
  Send<ApiUserTransfer>(
      [&](ApiUserTransfer& t) {
        new_hash = t.Result().hash.value_or("");
        UserData::Player()->SetData(t.Result());
        // The next login identifies itself with this saved hash, so it must be stored before
        // Relogin.
        Platform::Preferences::SetString(PlayerData::kPrefUserId, new_hash);
        Platform::Preferences::Save();
      },
      qv_id, std::string("pass1234"), false);
  ASSERT_FALSE(new_hash.empty());
  EXPECT_NE(new_hash, old_hash);

  Relogin();
  EXPECT_EQ(Network::System::UserId(), new_hash);
  EXPECT_EQ(UserData::Player()->UserName, "ひっこし");
  EXPECT_EQ(UserData::Player()->QvID, qv_id);
  EXPECT_TRUE(UserData::Chara()->ContainsKey(uid));

  // The old phone's hash names no account any more: the user-error window, then the restart.
  Platform::Preferences::SetString(PlayerData::kPrefUserId, old_hash);
  ResetUserData();
  // Called directly because the fixture's Login waits for the chain to end, and a refused login
  // does not get that far.
  CallApi::Login(nullptr, nullptr);
  Popup::ErrorWindow* win = nullptr;
  ASSERT_TRUE(RunUntil([&win] {
    win = dynamic_cast<Popup::ErrorWindow*>(Popup::System::Head().get());
    return win != nullptr && win->GetState() == Popup::OneWindow::State::MAIN;
  }));
  EXPECT_EQ(win->Text(), UserText::WEB_USER_ERROR_TEXT());
  Tap(UiContent::kButtonOk);
  ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::SceneName() == "Restart"; }));
  // One call from the first login and one from the relogin; a chain that ran on after the refusal
  // would make it 3.
  EXPECT_EQ(server_->Calls(ApiUserCharaList::method), 2) << "the chain stops at the refused login";
}

}  // namespace
