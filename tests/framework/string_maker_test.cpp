/*
 * Fixes the formatting, parsing and editing rules of a reusable text buffer, whose format
 * directives differ from printf in several ways. Most tests are tables that run row after row on
 * one shared maker and compare the whole text, so content left over from an earlier row would
 * show. The overloads of Change do quite different work: with a number they rewrite the buffer,
 * with two strings they replace inside it, and without arguments they parse it.
 */
#include "framework/util/string_maker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Qv::StringMaker;

TEST(StringMakerTest, FormatDirectives) {
  StringMaker m;
  struct Case {
    // A callable per row, because the rows pass different numbers and types of arguments.
    std::function<void(StringMaker&)> run;
    std::string want;
  };
  const std::string abc = "abc";
  // Without a width, %d keeps a column for the sign: 42 gives " 42" and -7 gives "-7". With a
  // width the field is exact, padded or cut on the left, so 12345 in %3d leaves "345". An unsigned
  // 4294967295 is read as -1, a float beyond the integer range gives 0, and a number passed to %s
  // prints nothing.
  const Case cases[] = {
      {[](StringMaker& s) { s.Format("%d|%5d|%05d", 42, -42, 42); }, " 42|  -42|00042"},
      {[](StringMaker& s) { s.Format("%x|%6x", 255, 255); }, "0xff|    0xff"},
      {[&](StringMaker& s) { s.Format("%s %s", abc, true); }, "abc true"},
      {[](StringMaker& s) { s.Format("%s-%s", "lit", false); }, "lit-false"},
      {[](StringMaker& s) { s.Format("%d %d %d", true, 3.9f, -3.9); }, " 1  3 -3"},
      {[](StringMaker& s) { s.Format("%d %d", int16_t{-7}, uint8_t{200}); }, "-7  200"},
      {[](StringMaker& s) { s.Format("%d", 5L); }, " 0"},            // 64-bit is not an accepted kind
      {[](StringMaker& s) { s.Format("%d|%s|%x", 1); }, " 1||0x0"},  // missing arguments
      {[](StringMaker& s) { s.Format("a%%b", 1); }, "ab"},
      {[](StringMaker& s) { s.Format("%q%d", 1, 2); }, " 2"},  // unknown conversion uses its argument
      {[](StringMaker& s) { s.Format("tail%", 1); }, "tail"},
      {[](StringMaker& s) { s.Format("%0d", -4); }, "-4"},
      {[](StringMaker& s) { s.Format("%f", 1.5); }, " 1.5000000"},
      {[](StringMaker& s) { s.Format("%f|%f", 2, true); }, " 2.0000000| 1.0000000"},
      {[](StringMaker& s) { s.Format("%s", 12); }, ""},
      {[](StringMaker& s) { s.Format("%d", 4294967295u); }, "-1"},
      {[](StringMaker& s) { s.Format("%x", -1); }, "0xffffffff"},
      {[](StringMaker& s) { s.Format("plain"); }, "plain"},
      {[](StringMaker& s) { s.Format("%3d", 12345); }, "345"},
      {[](StringMaker& s) { s.Format("%d", 1e20f); }, " 0"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Shows that Format replaces the content and does not append to it.
    m.Set("old text");
    cases[i].run(m);
    EXPECT_EQ(m.ToString(), cases[i].want) << "case " << i;
  }
}

TEST(StringMakerTest, IntegerFields) {
  struct Case {
    int32_t v;
    int digit;
    bool zero;
    const char* want;
  };
  // The sign counts toward the width and survives the cut: -123 in three columns keeps the minus
  // and the last two digits, and -1 in one column keeps the minus alone. Zero fill goes after the
  // sign, space fill before it.
  const Case cases[] = {
      {-5, 3, true, "-05"},
      {-42, 5, false, "  -42"},
      {-123, 3, false, "-23"},
      {42, 5, true, "00042"},
      {0, 2, false, " 0"},
      {12345, 3, true, "345"},
      {std::numeric_limits<int32_t>::min(), 12, false, " -2147483648"},
      {-1, 1, false, "-"},
  };
  StringMaker m;
  for (const auto& c : cases) {
    m.Change(c.v, c.digit, c.zero);
    EXPECT_EQ(m.View(), c.want) << c.v << " " << c.digit;
  }
  // The smallest value has no positive counterpart in 32 bits; its ten digits and sign fill eleven
  // columns exactly.
  m.Change(std::numeric_limits<int32_t>::min(), 11, false);
  EXPECT_EQ(m.View(), "-2147483648");
  m.Change(-17);
  EXPECT_EQ(m.View(), "-17");
  m.Change(0);
  EXPECT_EQ(m.View(), " 0");
  // An oversized width is cut to the maximum.
  m.Change(5, 100000, false);
  EXPECT_EQ(m.Length(), static_cast<size_t>(StringMaker::kMaxWidth));
}

TEST(StringMakerTest, HexFields) {
  struct Case {
    uint32_t v;
    int digit;
    bool zero;
    const char* want;
  };
  // The width counts hex digits only and the prefix adds two characters, so 255 in six digits
  // takes eight. Fill goes in front of the prefix, even when it is zeros.
  const Case cases[] = {
      {255, 6, false, "    0xff"}, {255, 2, false, "0xff"},    {0x12345678, 4, false, "0x5678"},
      {0, 3, false, "  0x0"},      {255, 6, true, "00000xff"},
  };
  StringMaker m;
  for (const auto& c : cases) {
    m.ChangeX(c.v, c.digit, c.zero);
    EXPECT_EQ(m.View(), c.want) << c.v << " " << c.digit;
  }
  m.ChangeX(0xDEADBEEFu);
  EXPECT_EQ(m.View(), "0xdeadbeef");
}

TEST(StringMakerTest, FloatForm) {
  struct Case {
    float f;
    const char* want;
  };
  // After the sign column the number takes nine characters including the point, but at least one
  // decimal is kept, so 12345678 grows to ten. NAN and INF are padded to the usual width.
  const Case cases[] = {
      {1.5f, " 1.5000000"},
      {12.25f, " 12.250000"},
      {-3.75f, "-3.7500000"},
      {0.0f, " 0.0000000"},
      {100000000.0f, " 100000000.0"},
      {12345678.0f, " 12345678.0"},
      {std::nanf(""), " NAN      "},
      {std::numeric_limits<float>::infinity(), " INF      "},
      {-std::numeric_limits<float>::infinity(), "-INF      "},
  };
  StringMaker m;
  for (const auto& c : cases) {
    m.Change(c.f);
    EXPECT_EQ(m.View(), c.want) << c.f;
  }
  m.Change(3.0e38f);
  // Sign, 39 integer digits and ".0".
  EXPECT_EQ(m.Length(), 1u + 39u + 2u);
}

TEST(StringMakerTest, Parsers) {
  struct Case {
    const char* text;
    int32_t i;
    uint32_t x;
    float f;
  };
  // Each parser stops at the first character it cannot use. Too many digits wrap to 32 bits:
  // 99999999999 - 23 x 4294967296 = 1215752191, and in hex the last eight digits remain.
  const Case cases[] = {
      {"1.25", 1, 1, 1.25f},
      {"-42abc", -42, 0, -42.0f},
      {"0xff", 0, 255, 0.0f},
      {"ff", 0, 255, 0.0f},
      {"0x", 0, 0, 0.0f},
      {"7F;", 7, 127, 7.0f},
      {"", 0, 0, 0.0f},
      {"-0.5", 0, 0, -0.5f},
      {"99999999999", 1215752191, 0x99999999u, 99999999999.0f},
  };
  StringMaker m;
  for (const auto& c : cases) {
    m.Set(c.text);
    // Parsing leaves the text alone, so all three can read the same content.
    EXPECT_EQ(m.Change(), c.i) << c.text;
    EXPECT_EQ(m.ChangeX(), c.x) << c.text;
    EXPECT_FLOAT_EQ(m.ChangeF(), c.f) << c.text;
  }
}

TEST(StringMakerTest, ReplaceWordsAndLines) {
  StringMaker m("aaa-aa");
  // Matches are taken from the left without overlap: "aa" becomes "b", the third "a" stays, and
  // the last pair becomes "b". An empty search string changes nothing.
  m.Change("aa", "b");
  EXPECT_EQ(m.View(), "ba-b");
  m.Change("", "x");
  EXPECT_EQ(m.View(), "ba-b");
  m.Change("-", "");
  EXPECT_EQ(m.View(), "bab");

  m.Set("first  \t\nsecond third");
  // Word only looks; Next drops the word together with all the white space after it, line breaks
  // included.
  EXPECT_EQ(m.Word(), "first");
  EXPECT_EQ(m.View(), "first  \t\nsecond third");
  m.Next();
  EXPECT_EQ(m.View(), "second third");
  m.Next();
  EXPECT_EQ(m.Word(), "third");
  m.Next();
  EXPECT_EQ(m.Length(), 0u);

  m.Set("l1\nl2\nl3");
  // Unlike Word, Line moves on by itself and returns the line break with the text.
  EXPECT_EQ(m.Line(), "l1\n");
  EXPECT_EQ(m.Line(), "l2\n");
  EXPECT_EQ(m.Line(), "l3");
  EXPECT_EQ(m.Line(), "");
}

TEST(StringMakerTest, BufferOperations) {
  StringMaker m("hello", 64);
  EXPECT_EQ(m.Item(1), 'e');
  m.SetItem(0, 'j');
  // Beyond the end, a write is ignored and a read gives a null character.
  m.SetItem(99, 'x');
  EXPECT_EQ(m.Item(99), '\0');
  // An index equal to the length inserts at the end.
  m.Add(5, "!");
  m.Add(0, ">");
  m.Add(" ok");
  m.Add('.');
  EXPECT_EQ(m.View(), ">jello! ok.");
  m.Clear(3);
  EXPECT_EQ(m.View(), ">je");
  m.SetLength(5);
  EXPECT_EQ(m.Length(), 5u);
  EXPECT_EQ(m.Item(4), '\0');
  // Growing the length adds null characters that count as content, so the expected text needs an
  // explicit length of 5; a plain literal would end at the first of them.
  EXPECT_TRUE(m.Equals(StringMaker(std::string_view(">je\0\0", 5))));
  EXPECT_FALSE(m.Equals(">je"));
  m.Clear();
  EXPECT_TRUE(m.Equals(""));
}

}  // namespace
