// LifeToken: a watch is alive while its token lives and has not been ended since the watch was taken.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/util/life_token.h"

namespace {

// What is done to the token between taking the watch and checking it. Each value has one case in
// the switch of the test below and one row in the instantiated list.
enum class After {
  NOTHING,
  END,
  DESTROY,
  END_THEN_TAKE_AGAIN,
  COPY_THEN_DESTROY_COPY,
  COPY_THEN_DESTROY_ORIGINAL
};

struct Case {
  const char* name;
  After after;
  bool alive;
};

class LifeTokenTest : public ::testing::TestWithParam<Case> {};

// Each case takes a watch, checks that it starts alive, applies one action and then compares both
// Alive() and the bool conversion with the expected result, so the two ways of asking cannot drift
// apart.
TEST_P(LifeTokenTest, AWatchLivesAsLongAsItsTokenHasNotEnded) {
  auto token = std::make_unique<Qv::LifeToken>();
  Qv::LifeToken::Watch watch = token->Take();
  ASSERT_TRUE(watch.Alive());
  // Declared outside the switch so that in COPY_THEN_DESTROY_ORIGINAL the copy is still living
  // when the watch is checked. Only then does a dead watch prove that it does not follow the copy.
  std::unique_ptr<Qv::LifeToken> copy;
  switch (GetParam().after) {
    case After::NOTHING:
      break;
    case After::END:
      token->End();
      break;
    case After::DESTROY:
      token.reset();
      break;
    case After::END_THEN_TAKE_AGAIN:
      token->End();
      // Checked here because the next line overwrites the watch, and the checks after the switch
      // see only the new one.
      EXPECT_FALSE(watch.Alive()) << "the watch taken before End";
      watch = token->Take();
      break;
    case After::COPY_THEN_DESTROY_COPY:
      copy = std::make_unique<Qv::LifeToken>(*token);
      copy.reset();
      break;
    case After::COPY_THEN_DESTROY_ORIGINAL:
      copy = std::make_unique<Qv::LifeToken>(*token);
      token.reset();
      break;
  }
  EXPECT_EQ(watch.Alive(), GetParam().alive);
  EXPECT_EQ(static_cast<bool>(watch), GetParam().alive);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifeTokenTest,
    ::testing::Values(Case{"kept", After::NOTHING, true}, Case{"ended", After::END, false},
                      Case{"destroyed", After::DESTROY, false},
                      Case{"takenAgainAfterEnd", After::END_THEN_TAKE_AGAIN, true},
                      // A copy has its own token: its end is not the original's,
                      // and the original's watches do not follow it.
                      Case{"copyDestroyed", After::COPY_THEN_DESTROY_COPY, true},
                      Case{"originalDestroyedCopyKept", After::COPY_THEN_DESTROY_ORIGINAL, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LifeTokenWatchTest, AWatchOfNoTokenIsNeverAlive) {
  EXPECT_FALSE(Qv::LifeToken::Watch().Alive());
}

TEST(LifeTokenWatchTest, AssigningATokenKeepsItsOwnWatchesAlive) {
  Qv::LifeToken a, b;
  const Qv::LifeToken::Watch watch = a.Take();
  // Assignment must not replace or end what a's watches look at: the watch stays alive here, and
  // ending b afterwards does not reach it either.
  a = b;
  EXPECT_TRUE(watch.Alive());
  b.End();
  EXPECT_TRUE(watch.Alive());
}

}  // namespace
