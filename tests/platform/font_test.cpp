/*
 * Gets fonts by name, as the built-in face and from a file, then checks their glyph sizes and the
 * atlas that holds them. A glyph must be requested at a size before its info is read at that size,
 * and rebuilding a full atlas can drop earlier glyphs. Handlers and the file override are set for
 * the class, not for one font, so the tests that set them also take them back.
 */
#include "platform/gfx/font.h"

#include <gtest/gtest.h>

namespace {

TEST(Font, GameFontIsServedByTheRoundedJapaneseFace) {
  auto font = Platform::Font::Load("Font/DFMaruGothicStdN-W9");
  ASSERT_TRUE(font);
  EXPECT_NE(font->FilePath().find("motoya"), std::string::npos) << font->FilePath();
  EXPECT_EQ(Platform::Font::Load("Font/DFMaruGothicStdN-W9"), font);  // one font per name
  font->RequestCharacters(std::string_view("あA"), 32);
  Platform::CharacterInfo info;
  ASSERT_TRUE(font->GetCharacterInfo(U'あ', 32, info));
  EXPECT_GT(info.Width(), 10);
  EXPECT_GT(info.Height(), 10);
  // Loose bounds around the nominal size of 32, so the exact metrics of the face do not matter.
  EXPECT_GT(info.advance, 20);
  EXPECT_LE(info.advance, 40);
  EXPECT_FALSE(font->GetCharacterInfo(U'あ', 33, info));  // another size is another glyph
}

TEST(Font, BuiltinIsALatinFace) {
  auto font = Platform::Font::Builtin();
  ASSERT_TRUE(font);
  font->RequestCharacters(std::string_view("Ag"), 20);
  Platform::CharacterInfo a, g;
  ASSERT_TRUE(font->GetCharacterInfo('A', 20, a));
  ASSERT_TRUE(font->GetCharacterInfo('g', 20, g));
  EXPECT_LT(g.min_y, 0);  // the descender goes below the baseline
  EXPECT_GT(a.max_y, 10);
}

TEST(Font, FullAtlasRebuildsAndNotifies) {
  auto font = Platform::Font::FromFile(Platform::Font::Builtin()->FilePath());
  ASSERT_TRUE(font);
  // 64 by 64 has room for 16 cells of 16 by 16: enough for the eight capitals, but too tight once
  // 26 small letters join them.
  font->SetMaxAtlasSize(64);
  int calls = 0;
  Platform::Font* told = nullptr;
  const int id = Platform::Font::AddRebuiltHandler([&](Platform::Font* f) {
    ++calls;
    told = f;
  });
  font->RequestCharacters(std::string_view("ABCDEFGH"), 16);
  Platform::CharacterInfo info;
  ASSERT_TRUE(font->GetCharacterInfo('A', 16, info));
  // Read after the first request, so a rebuild during that one is not counted.
  const int before = font->RebuildCount();
  font->RequestCharacters(std::string_view("abcdefghijklmnopqrstuvwxyz"), 16);
  EXPECT_GT(font->RebuildCount(), before);
  EXPECT_GE(calls, 1);
  EXPECT_EQ(told, font.get());
  // The rebuilt atlas holds what was asked last, not what was there before.
  EXPECT_TRUE(font->GetCharacterInfo('z', 16, info));
  EXPECT_FALSE(font->GetCharacterInfo('A', 16, info));
  EXPECT_LE(font->AtlasSize(), 64);
  // The handler refers to local variables, so it must not outlive this test.
  Platform::Font::RemoveRebuiltHandler(id);
}

TEST(Font, OverrideNamesTheFileDirectly) {
  const std::string latin = Platform::Font::Builtin()->FilePath();
  Platform::Font::SetFontFileOverride(latin);
  auto font = Platform::Font::Load("Font/SomeOtherName");
  // Taken back before the assertion, which would leave the test early if loading failed.
  Platform::Font::SetFontFileOverride("");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->FilePath(), latin);
}

}  // namespace
