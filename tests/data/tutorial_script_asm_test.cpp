// The tutorial script format's checks and the assembler over it: text to bytes and back, and the
// mistakes of a hand-written script reported by line.

#include <gtest/gtest.h>

#include <string>

#include "data/tutorial/script_format.h"
#include "tools/content/tutorial_script_asm.h"

namespace {

TEST(TutorialScriptAsm, AssemblesTheLayoutThePlayerReads) {
  const ScriptAsm::Result r = ScriptAsm::Assemble(
      ".version 3\n.table 5 6\nstart:\n  AeAreaTap TutoHome01 Tutorial \"Button\"  ; the gacha button\n"
      "  FlagCheck FIRST_HOME_END start\n  Jump end\nend:\n");
  ASSERT_TRUE(r.ok) << r.error;
  const ScriptFormat::Checked c = ScriptFormat::Check(r.bytes);
  ASSERT_TRUE(c.ok) << c.error;
  EXPECT_EQ(c.version, 3);
  EXPECT_EQ(c.table, (std::vector<int32_t>{5, 6}));
  // The code starts after the version, the table's length and its two entries, four bytes each: 4
  // + 4 + 8 = 16.
  EXPECT_EQ(c.code, 16u);
  // The labels and the comment produce no commands, so only the three instructions remain.
  ASSERT_EQ(c.commands.size(), 3u);
  EXPECT_EQ(c.commands[0].op, 7);
  // Names are turned into their numbers while assembling: TutoHome01 is 81, Tutorial is 25, and
  // FIRST_HOME_END below is 103.
  EXPECT_EQ(c.commands[0].ints[0], 81);
  EXPECT_EQ(c.commands[0].ints[1], 25);
  EXPECT_EQ(c.commands[0].str, u"Button");
  EXPECT_EQ(c.commands[1].ints[0], 103);
  EXPECT_EQ(c.commands[1].ints[1], 16);  // absolute: the header and the table come first
  // A label after the last command stands for the file's size, and the format check accepts a jump
  // there as the end of the script.
  EXPECT_EQ(static_cast<size_t>(c.commands[2].ints[0]), r.bytes.size());

  const ScriptAsm::Result e = ScriptAsm::Assemble("AeAreaTap 1 2 \"a\\nb\\r\\tc\\\\n\\q\"");
  ASSERT_TRUE(e.ok) << e.error;
  const ScriptFormat::Checked ce = ScriptFormat::Check(e.bytes);
  ASSERT_TRUE(ce.ok) << ce.error;
  // The doubled backslash is taken first, so it gives a backslash followed by a plain n and no
  // line break. An escape without a meaning of its own, here before q, gives just the letter.
  EXPECT_EQ(ce.commands[0].str, u"a\nb\r\tc\\nq");
}

TEST(TutorialScriptAsm, DisassemblyAssemblesToTheSameBytes) {
  // Bytes are compared and not text, as label names and spacing aren't kept in the file. The
  // sources include two labels at one place, a jump far past the end, a flag number without a
  // name, quotes and backslashes inside strings, non-ASCII text and a negative operand.
  const char* sources[] = {
      "FlagSet",
      "a:\nb:\nWait 10\nJump a\nFlagCheck 999 b\nJump 100000\n",
      "SceneChangeLoad \"Ga\\\"cha\\\\\"\nSceneChangeWait \"ホーム\"\nTutorialText 77\nMainGameCheckPoint 9",
      "TutorialGachaTap 5 6\nGachaCheckPoint Point01\nTutorialDescription -3\nFadeIn 120\nFadeOut 0\nFadeWait",
      // Line breaks and tabs inside a string are written as escapes, or the string would end its line.
      "AeAreaTap TutoHome01 Tutorial \"two\\nlines\\r\\tend\"\nAeAreaTap 1 2 \"\\n\"",
  };
  for (const char* src : sources) {
    const ScriptAsm::Result a = ScriptAsm::Assemble(src);
    ASSERT_TRUE(a.ok) << src << ": " << a.error;
    const ScriptAsm::Text t = ScriptAsm::Disassemble(a.bytes);
    ASSERT_TRUE(t.ok) << t.error;
    const ScriptAsm::Result b = ScriptAsm::Assemble(t.source);
    ASSERT_TRUE(b.ok) << t.source << ": " << b.error;
    EXPECT_EQ(b.bytes, a.bytes) << t.source;
  }
}

TEST(TutorialScriptAsm, MistakesAreReportedByLine) {
  struct Case {
    const char* src;
    const char* error;
  };
  // Each text is looked for inside the message, so it may be only a part. The jump to -4 is listed
  // without a line number; it is refused because no command begins there, while a target past the
  // end is allowed above.
  const Case cases[] = {
      {"", "no command"},
      {"; only a comment", "no command"},
      {"Wait", "line 1: Wait takes 1 operand"},
      {"FlagSet\nWalk 3", "line 2: unknown command \"Walk\""},
      {"Jump nowhere", "line 1: no label \"nowhere\""},
      {"x:\nx:\nFlagSet", "line 2: the label \"x\" is defined twice"},
      {"FlagComplete NOT_A_FLAG", "line 1: \"NOT_A_FLAG\" is not a known name"},
      {"SceneChangeLoad Home", "line 1: SceneChangeLoad wants a quoted string"},
      {"SceneChangeLoad \"Home", "line 1: a string without its closing quote"},
      {"Wait \"3\"", "line 1: Wait wants a value"},
      {"FlagSet\n.version 2", "line 2: .version comes before the first command"},
      {"Jump -4", "starts no command"},
  };
  for (const Case& c : cases) {
    const ScriptAsm::Result r = ScriptAsm::Assemble(c.src);
    EXPECT_FALSE(r.ok) << c.src;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.src << " -> " << r.error;
  }
}

TEST(TutorialScriptAsm, DisassemblyRefusesABadFile) {
  // Little-endian words: version 1, a table of length 0, then 99 where the first opcode belongs.
  const ScriptAsm::Text t = ScriptAsm::Disassemble({1, 0, 0, 0, 0, 0, 0, 0, 99, 0, 0, 0});
  EXPECT_FALSE(t.ok);
  EXPECT_NE(t.error.find("opcode 99"), std::string::npos) << t.error;
}

TEST(TutorialScriptFormat, EveryOpcodeHasItsName) {
  // Going from number to name and back must give the same number, so two opcodes sharing a name
  // would fail here.
  for (int32_t op = 0; op < ScriptFormat::OP_COUNT; ++op) EXPECT_EQ(ScriptFormat::FindOp(ScriptFormat::Info(op).name), op);
  EXPECT_EQ(ScriptFormat::FindOp("Nothing"), -1);
}

}  // namespace
