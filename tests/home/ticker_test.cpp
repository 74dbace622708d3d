// The news ticker: rests, slides of long lines, the quick change to the next line, and line widths
// that skip colour escapes.

#include <gtest/gtest.h>

#include "data/ids/ae_id.h"
#include "framework/ae/ae_layer_text.h"
#include "home/ticker/ticker.h"
#include "home_test_support.h"

namespace {

using Home::Ticker;
using S = Ticker::State;

// Runs the real ticker on the development layout. Time moves only through the seconds passed to
// Update, so the tests choose each step exactly.
class TickerTest : public HomeTest::World {
 protected:
  // The ticker is given a pointer to the lines, so each test declares them before the ticker and
  // they outlive it.
  std::unique_ptr<Ticker> Make(const std::vector<std::string>* lines) {
    atlas_ = HomeTest::Atlas(Id::Atlas::Ticker);
    auto ae = HomeTest::Ae(Id::Ae::Ticker, atlas_);
    auto t = std::make_unique<Ticker>(lines, atlas_, ae);
    t->Start();
    return t;
  }
  std::shared_ptr<Qv::Atlas> atlas_;
};

// An escape is '#' with six hex digits, or '#r'. It takes no width wherever it stands in the line,
// so a coloured line is measured like a plain one.
TEST_F(TickerTest, WidthSkipsColourEscapes) {
  const float plain = Ticker::GetSizeW("abc", 36);
  ASSERT_GT(plain, 0);
  EXPECT_FLOAT_EQ(Ticker::GetSizeW("#FF0000abc", 36), plain);
  EXPECT_FLOAT_EQ(Ticker::GetSizeW("#rabc", 36), plain) << "'#' and 'r' end the escape at once";
  EXPECT_FLOAT_EQ(Ticker::GetSizeW("a#00FF00b#rc", 36), plain);
  EXPECT_GT(Ticker::GetSizeW("abcabc", 36), plain);
}

// Ten seconds would end both rests of a real line; without lines the state never leaves NONE.
TEST_F(TickerTest, NoLinesLeavesTheTextEmptyAndStill) {
  const std::vector<std::string> none;
  auto t = Make(&none);
  EXPECT_EQ(t->GetState(), S::NONE);
  t->Update(10);
  EXPECT_EQ(t->GetState(), S::NONE);
  EXPECT_EQ(t->Ae()->Item(AeId::Ticker::TickerText)->String(), "");
}

// The ten seconds are two rests of five: 4.9 stays in STOP, 5.1 passes to STOP2, and five more
// start the change.
TEST_F(TickerTest, ShortLineRestsTenSecondsThenTheNextComesIn) {
  const std::vector<std::string> lines = {"short", "second"};
  auto t = Make(&lines);
  ASSERT_EQ(t->GetState(), S::STOP);
  EXPECT_FLOAT_EQ(t->FrameSizeW(), 1200 - Ticker::TEXT_MARGIN);
  t->Update(4.9f);
  EXPECT_EQ(t->GetState(), S::STOP);
  t->Update(0.2f);
  EXPECT_EQ(t->GetState(), S::STOP2) << "a line that fits does not slide";
  t->Update(5.0f);
  EXPECT_EQ(t->GetState(), S::NEXT_TEXT);
  // Leaves at 4000 per second until its right end has passed the frame's left edge.
  while (t->GetState() == S::NEXT_TEXT) t->Update(0.1f);
  EXPECT_EQ(t->GetState(), S::NEXT_TEXT2);
  // The index and text change only once the old line is out of sight.
  EXPECT_EQ(t->TextIndex(), 1);
  EXPECT_EQ(t->TextLayer()->String(), "second");
  EXPECT_FLOAT_EQ(t->TextLayer()->POS_X, t->FrameSizeW()) << "enters from the right";
  while (t->GetState() == S::NEXT_TEXT2) t->Update(0.1f);
  EXPECT_EQ(t->GetState(), S::STOP);
  // The last step would overshoot, so the position is set to exactly 0.
  EXPECT_FLOAT_EQ(t->TextLayer()->POS_X, 0);
}

TEST_F(TickerTest, LongLineSlidesToItsEndAndAStallIsClamped) {
  const std::vector<std::string> lines = {std::string(200, 'W')};
  auto t = Make(&lines);
  t->Update(5.0f);
  ASSERT_EQ(t->GetState(), S::SLIDE);
  // The threshold is the position at which the line's end is in view; it is negative because the
  // text moves left.
  const float thres = t->ScrollThreshold();
  ASSERT_LT(thres, 0);
  t->Update(1.0f);
  EXPECT_FLOAT_EQ(t->TextLayer()->POS_X, -Ticker::TEXT_SPEED);
  t->Update(1000.0f);  // a long stall stops at the end, not past it
  EXPECT_FLOAT_EQ(t->TextLayer()->POS_X, thres);
  EXPECT_EQ(t->GetState(), S::STOP2);
  // The stall's spare time is not carried into the second rest: 2 seconds are too few, and 2 + 3 =
  // 5 end it.
  t->Update(2.0f);
  EXPECT_EQ(t->GetState(), S::STOP2);
  t->Update(3.0f);
  EXPECT_EQ(t->GetState(), S::NEXT_TEXT);
  while (t->GetState() == S::NEXT_TEXT) t->Update(0.05f);
  // The index wraps at the number of lines, so 0 + 1 becomes 0 again.
  EXPECT_EQ(t->TextIndex(), 0) << "one line comes back as its own next line";
}

}  // namespace
