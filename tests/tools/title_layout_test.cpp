// The title's first choice: each button stands on the picture of its own word, so the left button reads
// what it does (the take-over form) and the right one the sign-up.

#include <gtest/gtest.h>

#include <string>

#include "framework/ae/ae_reader.h"
#include "tools/content/app_title_content.h"
#include "tools/content/placeholder_art.h"

namespace {

// Every sprite name is found (only the names the layout asks for matter here).
class AnySprite : public Qv::AeSpriteLookup {
 public:
  int AtlasCount() const override { return 1; }
  int Find(int, const std::string&) const override { return 0; }
  int Length(int) const override { return 1; }
};

std::string SpriteOf(const Qv::AeModel& m, const std::string& layer) {
  for (const auto& l : m.layers)
    if (l.name == layer) return l.sprite_name;
  ADD_FAILURE() << "no layer " << layer;
  return {};
}

TEST(TitleLayoutTest, EachFirstChoiceStandsOnThePictureOfItsOwnWord) {
  const auto bytes = AppTitleContent::UserSettingAe();
  const auto read = Qv::AeReader::Read(std::span<const uint8_t>(bytes), AnySprite{});
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(PlaceholderArt::PlayerLabel(SpriteOf(*read.model, "SignUpButton")), "はじめから");
  EXPECT_EQ(PlaceholderArt::PlayerLabel(SpriteOf(*read.model, "TakeOverButton")), "引き継ぐ");
}

}  // namespace
