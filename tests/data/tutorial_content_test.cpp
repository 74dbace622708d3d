// The eight tutorial scripts as the content builder writes them: each source assembles, passes the
// format check and reads back to the same bytes, and everything it names exists in the development
// content (texts in the master table, highlight and window animations in the packs).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "data/ids/resource_id.h"
#include "data/tutorial/script_format.h"
#include "tools/content/master_content.h"
#include "tools/content/tutorial_content.h"
#include "tools/content/tutorial_script_asm.h"

namespace {

TEST(TutorialContentTest, EveryScriptAssemblesAndNamesWhatExists) {
  const auto master = nlohmann::json::parse(MasterContent::BuildJson());
  std::set<int> texts;
  for (const auto& row : master["TextSystem"]) texts.insert(row.value("id", -1));
  std::set<int> aes, bytes;
  std::string error;
  for (const auto& f : TutorialContent::AssetFiles(&error)) {
    if (f.group == Asset::Group::Ae) aes.insert(f.id);
    if (f.group == Asset::Group::Bytes) bytes.insert(f.id);
  }
  EXPECT_EQ(error, "");
  EXPECT_EQ(bytes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_EQ(TutorialContent::Sources().size(), 8u);
  std::set<int32_t> completed;
  for (const auto& s : TutorialContent::Sources()) {
    std::string why;
    const std::vector<uint8_t> file = TutorialContent::Script(s, &why);
    ASSERT_FALSE(file.empty()) << why;
    const ScriptFormat::Checked c = ScriptFormat::Check(file);
    ASSERT_TRUE(c.ok) << s.name << ": " << c.error;
    const ScriptAsm::Text t = ScriptAsm::Disassemble(file);
    ASSERT_TRUE(t.ok) << t.error;
    EXPECT_EQ(ScriptAsm::Assemble(t.source).bytes, file) << s.name;
    for (const auto& cmd : c.commands) {
      using Op = ScriptFormat::Op;
      switch (static_cast<Op>(cmd.op)) {
        case Op::TutorialText:
          EXPECT_EQ(texts.count(cmd.ints[0]), 1u) << s.name << " shows text " << cmd.ints[0];
          EXPECT_EQ(aes.count(static_cast<int>(Id::Ae::TutoWindow)), 1u);
          break;
        case Op::AeAreaTap:
        case Op::TutorialGachaTap:
          EXPECT_EQ(aes.count(cmd.ints[0]), 1u) << s.name << " highlights with Ae " << cmd.ints[0];
          EXPECT_EQ(cmd.ints[1], static_cast<int32_t>(Id::Atlas::Tutorial)) << s.name;
          break;
        case Op::TutorialDescription:
          EXPECT_GE(cmd.ints[0], 0) << s.name;
          EXPECT_LT(cmd.ints[0], 9) << s.name;
          break;
        case Op::FlagComplete:
          completed.insert(cmd.ints[0]);
          break;
        default:
          break;
      }
    }
  }
  // Every step of the first run is completed by some script, the last one included.
  for (const int32_t flag : {103, 203, 302, 405, 502, 602, 803, 704}) EXPECT_EQ(completed.count(flag), 1u) << flag;
}

}  // namespace
