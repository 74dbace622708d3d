/*
 * Feeds texts straight to the master file parser, without network or frames, and checks the
 * tables, the error text and the state of the output. ParseOk serves the texts that must parse;
 * tests of refusal call Parse themselves, some with a row already in the output to see that it is
 * emptied. The last tests start one stage earlier, at MasterData::Decode, which takes the bytes of
 * a file, undoes scrambling and compression unless the file is local, and then parses. Many tests
 * are tables of cases run in a loop, with a trace naming the case that failed.
 */
#include "data/master/master_parser.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/util/gzip.h"
#include "tools/content/master_content.h"

namespace {

// A failure is recorded but does not stop the test, since ASSERT cannot be used in a function that
// returns a value. A check should therefore assert a table's size before it indexes into it. Error
// text left behind after a success counts as a failure too.
MasterData::MasterDatas ParseOk(const std::string& json) {
  MasterData::MasterDatas out;
  std::string error;
  EXPECT_TRUE(MasterParser::Parse(json, out, error)) << error << "\n" << json;
  EXPECT_EQ(error, "");
  return out;
}

TEST(MasterParser, ReadsEveryTableOfTheDevelopmentFile) {
  const MasterData::MasterDatas d = ParseOk(MasterContent::BuildJson());
  // The literal counts mirror the generated content and have to change with it. The scripts' texts
  // are counted from their own array, so adding one there needs no change here.
  EXPECT_EQ(d.Chara.size(), 8u);
  EXPECT_EQ(d.Constants.size(), 25u);
  EXPECT_EQ(d.ConstantsFloat.size(), 22u);
  EXPECT_EQ(d.AtlasListBg.size(), 4u);
  EXPECT_EQ(d.TextSystem.size(), 106u + std::size(MasterContent::kScriptOnlyTexts));  // and the scripts' own
  EXPECT_EQ(d.PowerUpPlaces.size(), 4u);
  EXPECT_EQ(d.Skill.size(), 11u);  // one row per skill kind
  EXPECT_EQ(d.CharaKind.size(), 8u);
  EXPECT_EQ(d.StageDetail.size(), 3u);
  EXPECT_EQ(d.Stages.size(), 6u);
  EXPECT_EQ(d.TutorialItem.size(), 6u);
  EXPECT_EQ(d.Enemy.size(), 5u);
  EXPECT_EQ(d.SkillLevelUpRate.size(), 4u);
  EXPECT_EQ(d.Titles.size(), 5u);
  EXPECT_EQ(d.Quests.size(), 5u);
  EXPECT_EQ(d.QuestRewardSets.size(), 5u);
  EXPECT_EQ(d.QuestRewards.size(), 5u);
  EXPECT_EQ(d.ItemTypes.size(), 4u);
  EXPECT_EQ(d.Gachas.size(), 3u);  // gold, premium, advert

  // Fields of every kind land in the right member.
  const MasterChara::Items& c = d.Chara[2];
  // Rows are reached by position, not by id: index 2 holds the row with id 3.
  EXPECT_EQ(c.id, 3);
  EXPECT_EQ(c.name, "Morio");
  EXPECT_EQ(c.disp_name, "モリオ");
  EXPECT_EQ(c.rarity, 4);
  EXPECT_FLOAT_EQ(c.base_add_speed, 1.15f);
  EXPECT_FLOAT_EQ(c.kui_h, 160.0f);
  EXPECT_EQ(c.max_fli, 10);
  EXPECT_EQ(d.Enemy[3].type, Id::EnemyType::WOOD);
  EXPECT_EQ(d.TutorialItem[1].item_type, Id::ITEM_TYPE::SKILL);
  EXPECT_EQ(d.TextSystem[0].id, Id::SYSTEM_TEXT::URL_INFORMATION);
  EXPECT_FLOAT_EQ(d.StageDetail[0].s4enemy3, 0.2f);
  EXPECT_FLOAT_EQ(d.Skill[0].cooltime4, 9.0f);
  EXPECT_EQ(d.Stages[5].finish_at, "2099-12-31 23:59:59");
}

TEST(MasterParser, LenientWhereTheFormatAllows) {
  // The checks are lambdas without captures, held as plain function pointers. An ASSERT inside one
  // returns from that lambda only, so the cases after it still run.
  struct Case {
    const char* what;
    std::string json;
    void (*check)(const MasterData::MasterDatas&);
  };
  const Case cases[] = {
      {"unknown top-level keys are skipped, nested or not",
       R"({"Extra":{"a":[1,{"b":[]}]},"Num":5,"Gachas":[{"id":2,"name":"g"}],"Tail":[[[]]]})",
       [](const MasterData::MasterDatas& d) {
         // Gachas stands between skipped keys, so each skip has to end exactly where the skipped
         // value does, or this row would be lost.
         ASSERT_EQ(d.Gachas.size(), 1u);
         EXPECT_EQ(d.Gachas[0].id, 2);
         EXPECT_EQ(d.Gachas[0].name, "g");
       }},
      {"unknown row keys are skipped and later keys still read",
       R"({"Titles":[{"zz":{"deep":[1,2,{"x":null}]},"text":"t","more":[],"id":7}]})",
       [](const MasterData::MasterDatas& d) {
         ASSERT_EQ(d.Titles.size(), 1u);
         EXPECT_EQ(d.Titles[0].id, 7);
         EXPECT_EQ(d.Titles[0].text, "t");
       }},
      {"missing keys and nulls keep the zero value; a null table is empty",
       R"({"Chara":[{"id":4,"name":null,"jump_min":null}],"Stages":null})",
       [](const MasterData::MasterDatas& d) {
         // A null behaves like a missing key: jump_min is given as null and rarity is not given at
         // all, and both stay 0.
         ASSERT_EQ(d.Chara.size(), 1u);
         EXPECT_EQ(d.Chara[0].id, 4);
         EXPECT_EQ(d.Chara[0].name, "");
         EXPECT_EQ(d.Chara[0].jump_min, 0.0f);
         EXPECT_EQ(d.Chara[0].rarity, 0);
         EXPECT_TRUE(d.Stages.empty());
       }},
      {"keys in any order, integers into floats, negatives and the 32-bit ends",
       R"({"Enemy":[{"rate_hispeed":2,"type":4,"id":-2147483648,"x":-1.5}],)"
       R"("Constants":[{"value":2147483647,"id":1}]})",
       [](const MasterData::MasterDatas& d) {
         // The id and the constant sit on the two ends of the 32-bit range. One step further on
         // either side is refused, as RejectsWhatIsNotAMasterFile shows.
         ASSERT_EQ(d.Enemy.size(), 1u);
         EXPECT_EQ(d.Enemy[0].id, INT32_MIN);
         EXPECT_EQ(d.Enemy[0].type, Id::EnemyType::METAL);
         EXPECT_EQ(d.Enemy[0].rate_hispeed, 2.0f);
         EXPECT_EQ(d.Enemy[0].x, -1.5f);
         EXPECT_EQ(d.Constants.at(0).value, INT32_MAX);
       }},
      {"keys that differ from a field's in one byte are other keys",
       R"({"Chara":[{"jump_mXn":5,"jump_min":1,"kui_y":2,"kui_z":9,"Id":3,"id":4,"max_shaX":7,)"
       R"("power_up_cost_extra":8,"power_up_cosT":6,"x":1,"flight_maz":3,"box_h":4}]})",
       [](const MasterData::MasterDatas& d) {
         // The near misses differ by a middle byte (jump_mXn), the last byte (kui_z, flight_maz),
         // case alone (Id, power_up_cosT) or extra bytes at the end (max_shaX,
         // power_up_cost_extra). Matching by length, prefix or first letters would let one of them
         // through. box_h comes last to show that reading goes on behind them.
         ASSERT_EQ(d.Chara.size(), 1u);
         const MasterChara::Items& c = d.Chara[0];
         EXPECT_EQ(c.jump_min, 1.0f);
         EXPECT_EQ(c.kui_y, 2.0f);
         EXPECT_EQ(c.kui_x, 0.0f);
         EXPECT_EQ(c.id, 4);
         EXPECT_EQ(c.max_sha, 0);
         EXPECT_EQ(c.power_up_cost, 0);
         EXPECT_EQ(c.flight_max, 0.0f);
         EXPECT_EQ(c.box_h, 4.0f);
       }},
      {"a key given twice in a row keeps its last value",
       R"({"Titles":[{"text":"a","id":1,"text":"bb","id":2}],"Enemy":[{"type":1,"x":1,"type":3,"x":2.5}]})",
       [](const MasterData::MasterDatas& d) {
         // The repeated keys alternate with another field, so the later value has to win even when
         // the two are not side by side.
         ASSERT_EQ(d.Titles.size(), 1u);
         EXPECT_EQ(d.Titles[0].id, 2);
         EXPECT_EQ(d.Titles[0].text, "bb");
         ASSERT_EQ(d.Enemy.size(), 1u);
         EXPECT_EQ(d.Enemy[0].type, Id::EnemyType::WOOD);
         EXPECT_EQ(d.Enemy[0].x, 2.5f);
       }},
      {"a table given twice keeps its last array",
       R"({"ItemTypes":[{"id":1},{"id":2}],"ItemTypes":[{"id":9}]})",
       [](const MasterData::MasterDatas& d) {
         // The second array replaces the first instead of being appended: one row is left, not
         // three.
         ASSERT_EQ(d.ItemTypes.size(), 1u);
         EXPECT_EQ(d.ItemTypes[0].id, 9);
       }},
      {"texts keep their UTF-8 and escapes",
       R"({"TextSystem":[{"id":28,"ja":"決定\n\u3042","en":"OK \"q\""}]})",
       [](const MasterData::MasterDatas& d) {
         // The ja and en members are not read directly; Text() of the same MasterDatas turns them
         // into the actual text.
         ASSERT_EQ(d.TextSystem.size(), 1u);
         EXPECT_EQ(d.Text(d.TextSystem[0].ja), "決定\nあ");
         EXPECT_EQ(d.Text(d.TextSystem[0].en), "OK \"q\"");
       }},
      {"a pooled table given twice keeps its last array's texts",
       R"({"TextSystem":[{"id":1,"ja":"前","en":"before"}],"TextSystem":[{"id":4,"ja":"後","en":"after"}],)"
       R"("Titles":[{"id":5,"text":"not pooled"}]})",
       [](const MasterData::MasterDatas& d) {
         // Rows and pooled texts have to be replaced together. If only the rows were, the new row
         // could still resolve to the first array's text. Titles keeps its text as a plain string
         // and is read after the pooled table to show that the two do not mix.
         ASSERT_EQ(d.TextSystem.size(), 1u);
         EXPECT_EQ(d.Text(d.TextSystem[0].ja), "後");
         EXPECT_EQ(d.Text(d.TextSystem[0].en), "after");
         EXPECT_EQ(d.Titles.at(0).text, "not pooled");
       }},
      {"pooled texts: each row its own, a repeated key its last, null and missing ones empty",
       R"({"TextSystem":[{"id":1,"ja":"一つ目","en":"first","en":"last"},{"id":2,"ja":null},)"
       R"({"id":3,"en":"","ja":"三"}]})",
       [](const MasterData::MasterDatas& d) {
         // The second row has a null ja and no en, and the third gives en before ja. An empty or
         // absent text must not shift the texts of the rows around it.
         ASSERT_EQ(d.TextSystem.size(), 3u);
         EXPECT_EQ(d.Text(d.TextSystem[0].ja), "一つ目");
         EXPECT_EQ(d.Text(d.TextSystem[0].en), "last");
         EXPECT_EQ(d.Text(d.TextSystem[1].ja), "");
         EXPECT_EQ(d.Text(d.TextSystem[1].en), "");
         EXPECT_EQ(d.Text(d.TextSystem[2].ja), "三");
         EXPECT_EQ(d.Text(d.TextSystem[2].en), "");
       }},
      {"keys and texts written with escapes read as their characters",
       R"({"Ch\u0061ra":[{"i\u0064":5,"n\u0061me":"\u0041\/b","disp_name":"\"\\"}]})",
       [](const MasterData::MasterDatas& d) {
         ASSERT_EQ(d.Chara.size(), 1u);
         EXPECT_EQ(d.Chara[0].id, 5);
         EXPECT_EQ(d.Chara[0].name, "A/b");
         EXPECT_EQ(d.Chara[0].disp_name, "\"\\");
       }},
      {"skipped numbers of any length and exponent that are JSON",
       R"({"X":[123456789012345678901234567890.5,1e-99999999999999999999,-0.0e-999,0e99999],"Gachas":[{"id":1}]})",
       [](const MasterData::MasterDatas& d) {
         // These numbers are zero, shrink to zero or stay finite, so they pass as JSON although no
         // field takes them. A non-zero number with a huge positive exponent is refused even in a
         // skipped value, as RejectsWhatIsNotAMasterFile shows.
         ASSERT_EQ(d.Gachas.size(), 1u);
         EXPECT_EQ(d.Gachas[0].id, 1);
       }},
      {"empty arrays and an empty object", R"({"Chara":[],"Quests":[]})",
       [](const MasterData::MasterDatas& d) {
         EXPECT_TRUE(d.Chara.empty());
         EXPECT_TRUE(d.Quests.empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tables are a temporary that lives until the check returns, so a check must not keep
    // references into them.
    c.check(ParseOk(c.json));
  }
}

// A float field takes any JSON number that rounds to a finite float, rounded once from its text: the
// largest float's shortest text, integers past 64 bits, decimals beside a midpoint of two floats (where
// a double in between lands on the midpoint), integers past a double's precision, zeros of either sign.
TEST(MasterParser, FloatFieldsRoundEachNumberOnceFromItsText) {
  struct Case {
    const char* text;
    bool ok;
    float expected;
  };
  constexpr float kMax = std::numeric_limits<float>::max();
  // Rounding through a double goes wrong for 2^60 + 2^36 + 1. Floats there are 2^37 apart, so the
  // midpoint is 2^60 + 2^36 and the extra 1 must round up. Doubles there are 256 apart, so the 1
  // is lost, the value lands on the midpoint and the tie goes down to 2^60. 16777217 is a true tie
  // between 2^24 and 2^24 + 2 and goes to 2^24, whose last bit is even.
  const Case cases[] = {
      {"3.4028235e38", true, kMax},
      {"-3.4028235e38", true, -kMax},
      {"3.40282356e38", true, kMax},
      {"3.4028236e38", false, 0.0f},
      {"340282356779733661637539395458142568447", true, kMax},   // one below the overflow midpoint
      {"340282356779733661637539395458142568448", false, 0.0f},  // the midpoint: ties to infinity
      {"18446744073709551616", true, 0x1p64f},
      {"-18446744073709551617", true, -0x1p64f},
      {"100000000000000000000000000000", true, 0x1.431e1p96f},
      {"18446744073709551615", true, 0x1p64f},
      {"1152921573326323713", true, 0x1.000002p60f},  // 2^60 + 2^36 + 1: above the midpoint
      {"16777217", true, 0x1p24f},                    // a tie goes to the even float
      {"1.0000000596046448", true, 0x1.000002p0f},    // just above the midpoint of 1 and the next
      {"1.0000000596046447", true, 1.0f},             // just below it
      {"1.000000059604644775390625", true, 1.0f},     // the midpoint itself
      {"7.0064923216240860e-46", true, 0x1p-149f},    // above half the smallest float
      {"7.0064923216240850e-46", true, 0.0f},         // below it
      {"0.1", true, 0.1f},
      {"1e-50", true, 0.0f},
      {"-1e-50", true, -0.0f},
      {"0", true, 0.0f},
      {"-0", true, -0.0f},
      {"-0.0", true, -0.0f},
      {"-0e3", true, -0.0f},
      {"1e-400", true, 0.0f},  // beyond a double too
      {"-1e-400", true, -0.0f},
      {"0.00000000000000000000000000000000000000000000001", true, 0.0f},  // no exponent
      {"1e39", false, 0.0f},
      {"1.5e1", true, 15.0f},
      {"0.30000001192092896", true, 0.3f},
      {"9999999e10", true, 9999999e10f},
      {"1234567.5", true, 1234567.5f},
  };
  for (const Case& c : cases) {
    // Texts with digits, signs and quotes come first, so each number is found again behind them.
    const std::string json =
        std::string(R"({"Skip":[-0,"-0 \" 12",1e5,{"k":"9.5"}],"Chara":[{"name":"a-0 1.5e3 \"-0\"",)") +
        R"("id":-1,"jump_max":-0.5,"jump_min":)" + c.text + R"(,"flight_min":2}]})";
    SCOPED_TRACE(json);
    MasterData::MasterDatas out;
    std::string error;
    // A mismatch ends the whole test here, so the numbers after it are not tried.
    ASSERT_EQ(MasterParser::Parse(json, out, error), c.ok) << error;
    if (!c.ok) {
      // The message names table and field, which shows that the field refused the number and not
      // the JSON reader.
      EXPECT_NE(error.find("Chara.jump_min"), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(out.Chara.size(), 1u);
    // Compared bit by bit because 0.0f == -0.0f holds: a lost sign on "-1e-50" or "-0" would pass
    // an ordinary comparison.
    EXPECT_EQ(std::bit_cast<uint32_t>(out.Chara[0].jump_min), std::bit_cast<uint32_t>(c.expected))
        << out.Chara[0].jump_min;
    // The fields around the tested number show that it was read from its own place and that
    // reading went on correctly behind it.
    EXPECT_EQ(out.Chara[0].jump_max, -0.5f);
    EXPECT_EQ(out.Chara[0].flight_min, 2.0f);
    EXPECT_EQ(out.Chara[0].id, -1);
  }
}

// Integers past 64 bits are valid JSON: skipped where no field takes them, refused by integer fields,
// and several in one file each keep their own text.
TEST(MasterParser, IntegersPast64BitsWhereverTheyStand) {
  MasterData::MasterDatas out;
  std::string error;
  ASSERT_TRUE(MasterParser::Parse(R"({"X":[123456789012345678901234567890,-99999999999999999999],)"
                                  R"("Chara":[{"kui_x":36893488147419103232,"id":7,)"
                                  R"("kui_y":-73786976294838206464}]})",
                                  out, error))
      << error;
  ASSERT_EQ(out.Chara.size(), 1u);
  // The values are 2^65 and -2^66, which a float holds exactly, so plain equality will do. Two
  // skipped long integers come first in the text, so kui_x must get the third one's digits, not
  // the first one's.
  EXPECT_EQ(out.Chara[0].kui_x, 0x1p65f);
  EXPECT_EQ(out.Chara[0].kui_y, -0x1p66f);
  EXPECT_EQ(out.Chara[0].id, 7);

  // This is 2^64, one more than an unsigned 64-bit integer can hold. It is still valid JSON, so
  // the refusal names the field.
  EXPECT_FALSE(MasterParser::Parse(R"({"Chara":[{"id":18446744073709551616}]})", out, error));
  EXPECT_NE(error.find("Chara.id"), std::string::npos) << error;
  // 1e400 is beyond even a double and is reported as a fault of the text, whereas 1e39, which a
  // double can hold, is reported with the field's name.
  EXPECT_FALSE(MasterParser::Parse(R"({"Chara":[{"jump_min":1e400}]})", out, error));
  EXPECT_NE(error.find("JSON error"), std::string::npos) << error;
  // A leading zero is not allowed in JSON, and the number's length must not hide that.
  EXPECT_FALSE(MasterParser::Parse(R"({"Chara":[{"jump_min":012345678901234567890}]})", out, error));
  EXPECT_NE(error.find("JSON error"), std::string::npos) << error;
}

// An empty text (an empty download) is refused before simdjson sees it, even without a buffer.
TEST(MasterParser, AnEmptyTextIsRefusedBeforeTheParse) {
  // The first view has a null pointer, the second a valid pointer with length 0; both have to take
  // the same early way out.
  for (const std::string_view text : {std::string_view{}, std::string_view("", 0)}) {
    MasterData::MasterDatas out;
    // A row is put in beforehand, so the final check shows that the output was cleared and not
    // merely left alone.
    out.Gachas.push_back({});
    std::string error;
    EXPECT_FALSE(MasterParser::Parse(text, out, error));
    EXPECT_FALSE(MasterParser::ParsePadded(text, 0, out, error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    EXPECT_TRUE(out.Gachas.empty());
  }
}

TEST(MasterParser, RejectsWhatIsNotAMasterFile) {
  struct Case {
    std::string json;
    const char* error_part;
  };
  // Two hundred arrays inside the root object make 201 levels. The brackets are balanced, so depth
  // is the only thing wrong with the text.
  std::string deep = R"({"X":)";
  for (int i = 0; i < 200; ++i) deep += "[";
  for (int i = 0; i < 200; ++i) deep += "]";
  deep += "}";
  // The expected part tells what refused the text: "JSON error" stands for the text itself, a
  // table and field name for a value the field cannot take. An integer field refuses numbers
  // written with a fraction or an exponent even when their value is whole, as with 1e2 and -0.0.
  // When a text has both a bad field and a syntax fault further on, the syntax fault is the one
  // reported.
  const Case cases[] = {
      {"", "empty"},
      {"[]", "not an object"},
      {"42", "not an object"},
      {R"("text")", "not an object"},
      {R"({"Chara":{}})", "Chara is not an array"},
      {R"({"Chara":5})", "Chara is not an array"},
      {R"({"Chara":[1]})", "a row of Chara"},
      {R"({"Chara":[[]]})", "a row of Chara"},
      {R"({"Chara":[{"id":"1"}]})", "Chara.id"},
      {R"({"Chara":[{"id":1.5}]})", "Chara.id"},
      {R"({"Chara":[{"id":true}]})", "Chara.id"},
      {R"({"Chara":[{"id":2147483648}]})", "Chara.id"},
      {R"({"Chara":[{"id":-2147483649}]})", "Chara.id"},
      {R"({"Chara":[{"id":18446744073709551615}]})", "Chara.id"},
      {R"({"Chara":[{"name":5}]})", "Chara.name"},
      {R"({"Chara":[{"jump_min":"fast"}]})", "Chara.jump_min"},
      {R"({"Chara":[{"jump_min":1e300}]})", "Chara.jump_min"},
      {R"({"Chara":[{"id":{"v":1}}]})", "Chara.id is not a plain value"},
      {R"({"Titles":[{"text":["a"]}]})", "Titles.text is not a plain value"},
      {R"({"TextSystem":[{"ja":5}]})", "TextSystem.ja"},
      {R"({"TextSystem":[{"en":false}]})", "TextSystem.en"},
      {R"({"TextSystem":[{"ja":{"t":"a"}}]})", "TextSystem.ja is not a plain value"},
      {R"({"Chara":[]} x)", "JSON error"},
      {R"({"Chara":[{"id":1})", "JSON error"},
      {R"({"Chara":[{"id":1},)", "JSON error"},
      {R"({"X":"a":1})", "JSON error"},
      {R"({"Chara":[{"name":"a":1}]})", "JSON error"},
      {R"({"Chara":[{"id":"1"}]} x)", "JSON error"},  // the text's fault before a field's
      {R"({"Chara":[{"id":1}],"X":[1e99999999999999999999]})", "JSON error"},
      {R"({"X":[1.]})", "JSON error"},
      {R"({"Chara":[{"jump_min":01}]})", "JSON error"},
      {R"({"Chara":[{"jump_min":-}]})", "JSON error"},
      {R"({"Chara":[{"id":nul}]})", "JSON error"},
      {R"({"X":"\x"})", "JSON error"},
      {R"({"Chara":[{"id":1e2}]})", "Chara.id"},
      {R"({"Chara":[{"id":-0.0}]})", "Chara.id"},
      {"{\"Titles\":[{\"text\":\"\xff\"}]}", "JSON error"},
      {deep, "nested deeper"},
  };
  for (const Case& c : cases) {
    // The trace is cut at 80 characters because the deeply nested case alone is over 400 long.
    SCOPED_TRACE(c.json.substr(0, 80));
    MasterData::MasterDatas out;
    out.Gachas.push_back({});
    std::string error;
    EXPECT_FALSE(MasterParser::Parse(c.json, out, error));
    EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    EXPECT_TRUE(out.Gachas.empty()) << "nothing half-read is handed back";
  }
}

TEST(MasterParser, BoundsRowsAndTexts) {
  // The limits are set very low so that a short text can sit exactly on a bound and another just
  // past it.
  MasterParser::Limits limits;
  limits.max_rows = 3;
  limits.max_string = 8;
  limits.max_depth = 4;
  struct Case {
    std::string json;
    bool ok;
    const char* error_part;
  };
  const Case cases[] = {
      {R"({"Gachas":[{},{},{}]})", true, ""},
      {R"({"Gachas":[{},{},{},{}]})", false, "more than 3 rows"},
      {R"({"Gachas":[{"name":"12345678"}]})", true, ""},
      {R"({"Gachas":[{"name":"123456789"}]})", false, "longer than 8"},
      {R"({"TextSystem":[{"ja":"12345678","en":"123456789"}]})", false, "longer than 8"},
      {R"({"Unknown":"123456789"})", false, "longer than 8"},
      {R"({"Gachas":[{"name":"\n\n\n\n\n\n\n\n"}]})", true, ""},  // the bound counts the text's bytes
      {R"({"Gachas":[{"name":"\u3042\u3042\u3042"}]})", false, "longer than 8"},
      {R"({"Chara":[{"id":1}]})", true, ""},
      // Depth counts the root object as 1, skipped values included.
      {R"({"X":[[[]]]})", true, ""},
      {R"({"X":[[[[]]]]})", false, "nested deeper than 4"},
      {R"({"Gachas":[{"zz":[[{}]]}]})", false, "nested deeper than 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    MasterData::MasterDatas out;
    std::string error;
    EXPECT_EQ(MasterParser::Parse(c.json, out, error, limits), c.ok);
    // An empty error_part is found at the start of any text, so this line has an effect only for
    // the cases that must fail.
    EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
  }
}

}  // namespace

namespace {

TEST(MasterFileDecode, PlainOrScrambledGzipByEnvironment) {
  const std::string json = R"({"Gachas":[{"id":3,"name":"ガチャ"}]})";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool local;
    bool ok;
    const char* error_part;
  };
  // One bound limits both the size of the download and the size after decompression.
  constexpr size_t kBound = 4096;
  // One byte more than the bound. Given as a plain file it is refused for its size; as scrambled
  // gzip the run of spaces shrinks to far less than the bound, so only the check during
  // decompression can stop it.
  std::vector<uint8_t> bomb_text(kBound + 1, ' ');
  // A mismatch of form shows up at different stages: plain text or unscrambled gzip fails to
  // decompress, while scrambled bytes taken for a local file go to the parser unchanged and fail
  // there as JSON.
  const Case cases[] = {
      {"plain text, local", MasterContent::EncodeFile(json, true), true, true, ""},
      {"scrambled gzip", MasterContent::EncodeFile(json, false), false, true, ""},
      {"plain text where scrambled gzip is expected", MasterContent::EncodeFile(json, true), false, false,
       "does not decompress"},
      {"scrambled gzip where plain text is expected", MasterContent::EncodeFile(json, false), true, false,
       "JSON error"},
      {"gzip but not scrambled", QvUtil::GZip::Compress(json), false, false, "does not decompress"},
      {"inflates past the bound",
       MasterContent::EncodeFile(std::string(bomb_text.begin(), bomb_text.end()), false), false, false,
       "does not decompress"},
      {"too large a download", bomb_text, true, false, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Decode gets its own copy, so the bytes in the case table stay as they were whatever happens
    // to the buffer.
    std::vector<uint8_t> bytes = c.bytes;
    MasterData::MasterDatas out;
    std::string error;
    ASSERT_EQ(MasterData::Decode(bytes, c.local, out, error, kBound), c.ok) << error;
    if (!c.ok) {
      // A refused file leaves no rows, whichever stage refused it.
      EXPECT_TRUE(out.Gachas.empty());
    }
    EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    if (c.ok) {
      ASSERT_EQ(out.Gachas.size(), 1u);
      EXPECT_EQ(out.Gachas[0].name, "ガチャ");
    }
  }
}

// A file is read as the platform's UTF-8 decoder would hand it over: a broken sequence inside a text
// becomes U+FFFD instead of refusing the whole file, in both environments.
TEST(MasterFileDecode, BrokenUtf8BecomesTheReplacementCharacter) {
  // The bytes 0xff and 0xfe cannot occur in UTF-8. Parse on its own refuses such a text, as
  // RejectsWhatIsNotAMasterFile shows with 0xff, so Decode has to replace them before it parses.
  const std::string json = "{\"Gachas\":[{\"id\":3,\"name\":\"a\xff\xfe\"}]}";
  for (const bool local : {true, false}) {
    SCOPED_TRACE(local ? "local" : "scrambled gzip");
    std::vector<uint8_t> bytes = MasterContent::EncodeFile(json, local);
    MasterData::MasterDatas out;
    std::string error;
    ASSERT_TRUE(MasterData::Decode(bytes, local, out, error)) << error;
    ASSERT_EQ(out.Gachas.size(), 1u);
    // Each broken byte gets a U+FFFD of its own, written EF BF BD in UTF-8, so two bad bytes
    // become six; the "a" before them is kept.
    EXPECT_EQ(out.Gachas[0].name, "a\xEF\xBF\xBD\xEF\xBF\xBD");
  }
}

}  // namespace
