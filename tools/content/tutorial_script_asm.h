#pragma once
// The tutorial script assembler: a readable text, one command a line, to the script file format
// (data/tutorial/script_format.h), and a file back to text that assembles to the same bytes.
//
//   ; a comment (also #), to the end of the line
//   .version 1                 the file's first 4 bytes (the player does not read them)
//   .table 3 4                 the N-entry table (the player skips it); none by default
//   again:                     a label: the offset of the next command (or of the end)
//   FilterOn
//   TutorialText TUTO_HOME01_01
//   AeAreaTap TutoHome01 Tutorial "Button"
//   FlagCheck FIRST_HOME_END done
//   Jump again
//   done:
//
// Operands are numbers or, by kind, names: tutorial flags (FIRST_HOME_END), texts (TUTO_HOME01_01,
// GACHA_FREE), Ae files (TutoHome01), atlases (Tutorial), checkpoints (Point01) and labels for jumps.
// Strings are in double quotes (\" \\ \n \r \t inside), written as UTF-16.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ScriptAsm {

struct Result {
  bool ok = false;
  std::string error;  // "line N: why"
  std::vector<uint8_t> bytes;
};

Result Assemble(std::string_view source);

struct Text {
  bool ok = false;
  std::string error;
  std::string source;
};

// A file that does not pass the format check is refused with the check's reason.
Text Disassemble(const std::vector<uint8_t>& file);

}  // namespace ScriptAsm
