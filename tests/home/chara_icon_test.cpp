/*
 * Checks how a character tile dresses the layers of its animation player and which taps it
 * reports. The fixture makes one owned character, a player and a tile on it; starting the tile
 * sets the layers, which the tests then read straight from the player. Since a tile looks its
 * character up by uid, changes to the owned record show through a tile built earlier, but the
 * layers follow only after another Start.
 */
#include "home/icon/chara_icon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/ids/ae_id.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/core/task.h"
#include "home_scene_support.h"

namespace {

using L = AeId::CharaIcon;
using HomeSceneTest::Owned;

class CharaIconTest : public HomeSceneTest::World {
 protected:
  // Makes the character owned, builds a fresh player, then creates and starts the tile on it. Each
  // call replaces `ae_`, so the layer helpers below describe the tile built last.
  std::shared_ptr<CharaIcon> Tile(const Owned& o, CharaIcon::Mark mark, bool kp = true) {
    HomeSceneTest::Own({o});
    ae_ = HomeSceneTest::IconAe();
    EXPECT_TRUE(ae_->Ready());
    // The record is looked up and dereferenced here, so the character must already be owned under
    // this uid.
    auto tile = std::make_shared<CharaIcon>(HomeSceneTest::IconAtlas(), ae_, nullptr, mark, *UserData::Chara()->Item(o.uid),
                                            L::CharaSelectSmall, kp);
    tile->Start(nullptr);
    return tile;
  }
  bool Visible(int layer) const { return ae_->Item(layer)->Visible; }
  bool Active(int layer) const { return ae_->Item(layer)->Active; }

  // Frames with the tile drawn at the centre and its tap read, as a screen does.
  std::vector<CharaIcon::TapType> TapFrames(const std::shared_ptr<CharaIcon>& tile, int frames) {
    std::vector<CharaIcon::TapType> seen;
    Qv::Task task([&] {
      // The tap is read before the player is drawn, so the first read in a run comes before this
      // task has drawn anything. Tests that touch the tile therefore run two frames first to have
      // it placed.
      seen.push_back(tile->Tap());
      ae_->Disp();
    }, Qv::Priority::QV_SCENE_MAIN);
    for (int i = 0; i < frames; ++i) Frame();
    task.Clear();
    return seen;
  }
  // True if the kind turned up in at least one frame; the tests do not depend on which frame
  // reported it.
  static bool Saw(const std::vector<CharaIcon::TapType>& seen, CharaIcon::TapType t) {
    return std::find(seen.begin(), seen.end(), t) != seen.end();
  }

  std::shared_ptr<Qv::AePlayer> ae_;
};

TEST_F(CharaIconTest, NewAndLockMarksFollowTheMarkAndTheRecord) {
  struct Case {
    CharaIcon::Mark mark;
    bool isnew, lock;
    bool shows_new, shows_lock;
  };
  // New outranks the lock: with both set only the new mark shows, and the lock appears once the
  // character is no longer new. The other two mark modes hide both, whatever the record says.
  for (const Case c : {Case{CharaIcon::Mark::NEW_LOCK, true, true, true, false},
                       Case{CharaIcon::Mark::NEW_LOCK, false, true, false, true},
                       Case{CharaIcon::Mark::NEW_LOCK, false, false, false, false},
                       Case{CharaIcon::Mark::NONE, true, true, false, false},
                       Case{CharaIcon::Mark::CHANGE, false, true, false, false}}) {
    Tile({.uid = 1, .cid = 2, .lock = c.lock, .isnew = c.isnew}, c.mark);
    EXPECT_EQ(Visible(L::New), c.shows_new) << static_cast<int>(c.mark) << c.isnew << c.lock;
    EXPECT_EQ(Visible(L::LockClose), c.shows_lock) << static_cast<int>(c.mark) << c.isnew << c.lock;
    EXPECT_EQ(Visible(L::ChangeButton), c.mark == CharaIcon::Mark::CHANGE);
    // Visible and Active are separate flags on a layer and must agree here, otherwise a hidden
    // change button could still count as active.
    EXPECT_EQ(Active(L::ChangeButton), c.mark == CharaIcon::Mark::CHANGE);
  }
}

TEST_F(CharaIconTest, RarityLightsOneFrameAndItsStars) {
  // Characters 1-4 have rarities 1-4; character 5 has 7.
  const int frames[] = {L::IconBlue, L::IconSilver, L::IconGold, L::IconRainbow};
  for (int cid = 1; cid <= 5; ++cid) {
    Tile({.uid = 1, .cid = cid}, CharaIcon::Mark::NEW_LOCK);
    // Rarity 7 matches none of the four frames, so none is lit, yet it passes all three star
    // thresholds and shows every extra star.
    const int rarity = cid == 5 ? 7 : cid;
    for (int r = 1; r <= 4; ++r) {
      EXPECT_EQ(Visible(frames[r - 1]), r == rarity) << cid << " frame " << r;
      EXPECT_EQ(Active(frames[r - 1]), r == rarity) << cid << " frame " << r;
    }
    EXPECT_EQ(Visible(L::Star2), rarity > 1) << cid;
    EXPECT_EQ(Visible(L::Star3), rarity > 2) << cid;
    EXPECT_EQ(Visible(L::Star4), rarity > 3) << cid;
    EXPECT_FALSE(Visible(L::SelectBlue));
    EXPECT_FALSE(Visible(L::SelectRed));
  }
}

TEST_F(CharaIconTest, KpReadoutShowsTotalAndMaximum) {
  Tile({.uid = 1, .cid = 2, .tkp = 37}, CharaIcon::Mark::NEW_LOCK);
  EXPECT_EQ(ae_->Item(L::KPText)->String(), "37");
  EXPECT_EQ(ae_->Item(L::MaxKPText)->String(), "160");  // cost 10 x (5 + 5 + 5 + 5 - 4)
  // All four maxima 1: nothing to gain.
  Tile({.uid = 1, .cid = 4}, CharaIcon::Mark::NEW_LOCK);
  // The formula takes 4 off the sum of the four maxima, so 1 + 1 + 1 + 1 - 4 = 0 whatever the
  // cost.
  EXPECT_EQ(ae_->Item(L::MaxKPText)->String(), "0");
  // The last argument turns the KP readout off: its frame and both numbers must go together.
  Tile({.uid = 1, .cid = 2}, CharaIcon::Mark::NEW_LOCK, false);
  EXPECT_FALSE(Visible(L::KPFrame));
  EXPECT_FALSE(Visible(L::KPText));
  EXPECT_FALSE(Visible(L::MaxKPText));
}

TEST_F(CharaIconTest, TheTileDressesFromTheOwnedRecordOfItsUid) {
  auto tile = Tile({.uid = 1, .cid = 2, .tkp = 10}, CharaIcon::Mark::NEW_LOCK);
  // A power-up or combine replaced the owned record, then a lock came: the tile built before sees both.
  UserData::Chara()->SetDataOw(HomeSceneTest::Record({.uid = 1, .cid = 2, .tkp = 25}));
  UserData::Chara()->Item(1)->SetLock(true);
  // Read without another Start: the data comes from the owned record at the moment of the call, so
  // both the replacement and the lock are already seen.
  EXPECT_EQ(tile->CharaData().TotalKP, 25);
  EXPECT_TRUE(tile->CharaData().Lock);
  // The layers keep what the last Start wrote, so the tile has to be started again before the text
  // and the lock mark change.
  tile->Start(nullptr);
  EXPECT_EQ(ae_->Item(L::KPText)->String(), "25");
  EXPECT_TRUE(Visible(L::LockClose));
  // Once the character is gone (a material), the tile keeps the record it showed last.
  UserData::Chara()->RemoveData({1});
  // The uid now finds no owned record, so the tile answers with its last copy, whose total is
  // still 25.
  EXPECT_EQ(tile->CharaData().TotalKP, 25);
}

TEST_F(CharaIconTest, ChangeButtonWinsOverTheFrameAndLongTapsAreReported) {
  auto tile = Tile({.uid = 1, .cid = 1}, CharaIcon::Mark::CHANGE);
  TapFrames(tile, 2);  // placed
  // The change button lies on the frame (upper right of the tile).
  Down(55, 55);
  // The press is held over one frame in which nobody polls the tile; the tap must still be
  // reported when polling resumes after the release.
  Frame();
  Up(55, 55);
  auto seen = TapFrames(tile, 2);
  EXPECT_TRUE(Saw(seen, CharaIcon::TapType::CHANGE_BUTTON));
  // The button overlaps the frame, so one touch could answer as both. Only the button's tap may
  // come out, or the screen would act twice.
  EXPECT_FALSE(Saw(seen, CharaIcon::TapType::NORMAL_TAP));

  Down(-40, -20);
  Frame();
  Up(-40, -20);
  seen = TapFrames(tile, 2);
  EXPECT_TRUE(Saw(seen, CharaIcon::TapType::NORMAL_TAP));

  Down(-40, -20);
  // `seen` covers only the frames before the release, so the long tap has to be reported while the
  // finger is still down.
  seen = TapFrames(tile, 70);  // held for more than a second
  Up(-40, -20);
  // Lets the release pass through; its result is dropped because the check below is about the held
  // frames.
  TapFrames(tile, 2);
  EXPECT_TRUE(Saw(seen, CharaIcon::TapType::LONG_TAP));
}

TEST_F(CharaIconTest, AnUnknownRarityAnswersNoTapAndNothingAnswersBeforeStart) {
  auto tile = Tile({.uid = 1, .cid = 5}, CharaIcon::Mark::NEW_LOCK);
  TapFrames(tile, 2);
  // The same point gives a normal tap on a character of rarity 1 in the test above. Here no rarity
  // frame is active, so there is nothing to hit.
  Down(-40, -20);
  Frame();
  Up(-40, -20);
  EXPECT_FALSE(Saw(TapFrames(tile, 2), CharaIcon::TapType::NORMAL_TAP));

  HomeSceneTest::Own({{.uid = 2, .cid = 1}});
  CharaIcon fresh(HomeSceneTest::IconAtlas(), ae_, nullptr, CharaIcon::Mark::NEW_LOCK, *UserData::Chara()->Item(2),
                  L::CharaSelectSmall, true);
  // This tile was never started, so it has to answer from its initial state without relying on any
  // layer setup.
  EXPECT_EQ(fresh.Tap(), CharaIcon::TapType::NONE);
  EXPECT_EQ(fresh.GetState(), CharaIcon::State::NONE);
}

}  // namespace
