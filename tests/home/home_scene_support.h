#pragma once
// Shared set-up of the home scene tests (pages, lists, tiles): a headless host with the system object and touch, a small master
// table, owned characters in the user data, and the home's development atlases and animations made
// straight from the content code (ready at once, no asset pack).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/master/master_data.h"
#include "framework/ae/ae_player.h"
#include "framework/core/sys.h"
#include "framework/draw/atlas.h"
#include "framework/input/touch.h"
#include "net/records/common_records.h"
#include "net/user/user_data.h"
#include "platform/input/input.h"
#include "support/headless.h"
#include "support/touch.h"
#include "tools/content/home_content.h"

namespace HomeSceneTest {

// Characters 1-4 of rarity 1-4; character 5 of rarity 7 (outside the frames); skills with kana names
// that sort あ < か < さ; level-up rates 10, 20, 30 for skill levels 1-3.
inline constexpr const char* kMasterJson = R"({
  "Chara": [
    {"id": 1, "disp_name": "ソラ", "chara_kind": 1, "rarity": 1, "type": 1, "atlas": 48, "power_up_cost": 10,
     "max_sha": 5, "max_spd": 5, "max_jmp": 5, "max_fli": 5},
    {"id": 2, "disp_name": "カゼ", "chara_kind": 2, "rarity": 2, "type": 2, "atlas": 49, "power_up_cost": 10,
     "max_sha": 5, "max_spd": 5, "max_jmp": 5, "max_fli": 5},
    {"id": 3, "disp_name": "ミズハ", "chara_kind": 3, "rarity": 3, "type": 3, "atlas": 50, "power_up_cost": 10,
     "max_sha": 5, "max_spd": 5, "max_jmp": 5, "max_fli": 5},
    {"id": 4, "disp_name": "モリオ", "chara_kind": 1, "rarity": 4, "type": 1, "atlas": 48, "power_up_cost": 10,
     "max_sha": 1, "max_spd": 1, "max_jmp": 1, "max_fli": 1},
    {"id": 5, "disp_name": "テツ", "chara_kind": 2, "rarity": 7, "type": 1, "atlas": 49, "power_up_cost": 10,
     "max_sha": 5, "max_spd": 5, "max_jmp": 5, "max_fli": 5}
  ],
  "CharaKind": [{"id": 1, "profile": "p1"}, {"id": 2, "profile": "p2"}, {"id": 3, "profile": "p3"}],
  "Skill": [
    {"id": 1, "name": "カ", "kana_name": "か"},
    {"id": 2, "name": "ア", "kana_name": "あ"},
    {"id": 3, "name": "サ", "kana_name": "さ"}
  ],
  "SkillLevelUpRate": [{"id": 1, "level": 1, "rate": 10}, {"id": 2, "level": 2, "rate": 20},
                       {"id": 3, "level": 3, "rate": 30}],
  "PowerUpPlaces": [{"id": 1, "name": "a"}, {"id": 2, "name": "b"}, {"id": 3, "name": "c"}, {"id": 4, "name": "d"}],
  "Constants": [{"id": 23, "value": 200}, {"id": 24, "value": 50}, {"id": 25, "value": 10}],
  "TextSystem": [
    {"id": 45, "ja": "キャラ順", "en": "x"}, {"id": 46, "ja": "レア度順", "en": "x"},
    {"id": 49, "ja": "スキル順", "en": "x"}, {"id": 50, "ja": "五十", "en": "x"},
    {"id": 100, "ja": "{0}/{1}/{2}/{3}/{4}", "en": "x"}
  ]})";

struct Owned {
  int uid, cid, sid = 1, slv = 1, kp = 0, tkp = 0, level = 1;
  bool lock = false, isnew = false;
};

inline Network::Api::CommonCharaResultData Record(const Owned& o) {
  Network::Api::CommonCharaResultData r;
  r.uid = o.uid;
  r.cid = o.cid;
  r.sid = o.sid;
  r.slv = o.slv;
  r.kp = o.kp;
  r.tkp = o.tkp;
  r.sdw = o.level;
  r.spd = o.level;
  r.jmp = o.level;
  r.fly = o.level;
  r.lck = o.lock;
  r.isnew = o.isnew;
  return r;
}

// Replaces the owned characters with these.
inline void Own(const std::vector<Owned>& list) {
  UserData::OnDestroy();
  UserData::Init();
  for (const Owned& o : list) UserData::Chara()->SetDataOw(Record(o));
}

inline std::shared_ptr<Qv::Atlas> IconAtlas() {
  static std::shared_ptr<Qv::Atlas> atlas;
  if (!atlas || !atlas->Ready()) atlas = Qv::Atlas::Create(HomeContent::CharaIconAtlas());
  return atlas;
}

inline std::shared_ptr<Qv::AePlayer> IconAe() {
  static const std::vector<uint8_t> bytes = HomeContent::CharaIconAe();
  return Qv::AePlayer::Create(std::span<const uint8_t>(bytes), IconAtlas(), false);
}

// Headless host, system object, touch and master data; user data with no characters.
class World : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    Qv::Sys::Create();
    ASSERT_TRUE(MasterData::InitForTest(kMasterJson, Platform::SystemLanguage::JAPANESE));
    UserData::Init();
    QvTest::RunFrames(1);
  }
  void TearDown() override {
    UserData::OnDestroy();
    MasterData::OnDestroy();
    QvTest::ResetWorld();
    Platform::Input::Shutdown();
    Platform::Input::Init();
    Qv::Touch::Reset();
  }
  void Frame() { QvTest::RunFrames(1); }
  // Virtual pixels (origin centre, y up) to the screen's.
  static void Down(float vx, float vy) { Platform::Input::InjectDown(1, vx + 960.0f, vy + 540.0f); }
  static void Move(float vx, float vy) { Platform::Input::InjectMove(1, vx + 960.0f, vy + 540.0f); }
  static void Up(float vx, float vy) { Platform::Input::InjectUp(1, vx + 960.0f, vy + 540.0f); }
};

}  // namespace HomeSceneTest
