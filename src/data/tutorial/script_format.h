#pragma once
// Tutorial script files (asset group Bytes), little-endian:
//   0       4      not read by the player (our files: the format version)
//   4       4      int32 N, entries in the table that follows
//   8       4 x N  int32 entries, skipped by the player (our files: none)
//   8 + 4N  ...    the command stream: int32 opcode, then that command's operands
// Operands are int32s or strings (UTF-16LE units up to a 0 unit). Jump targets are absolute byte
// offsets into the file.
//
// Scripts arrive with the downloaded asset packs, so Check walks a whole file before anything runs it:
// every count, opcode, operand and string must lie inside the file and every jump must land on a
// command (or at or past the end, which ends the script). The player, the assembler and the fuzz
// target share this one description of the format.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ScriptFormat {

enum class Op : int32_t {
  Wait = 0,
  Jump = 1,
  TapWait = 2,
  FadeIn = 3,
  FadeOut = 4,
  FadeWait = 5,
  ApiWait = 6,
  AeAreaTap = 7,
  Clear = 8,
  SceneChangeLoad = 9,
  SceneChangeWait = 10,
  LoaderScreenWait = 11,
  FlagSet = 12,
  FlagCheck = 13,
  FlagComplete = 14,
  TutorialText = 15,
  TutorialDescription = 16,
  TutorialGachaTap = 17,
  FilterOff = 18,
  FilterOn = 19,
  MainGameCheckPoint = 20,
  MainGamePause = 21,
  MainGameResume = 22,
  GachaCheckPoint = 23,
};
inline constexpr int32_t OP_COUNT = 24;

// What an operand means (all but String are int32 in the file); the assembler names values by kind.
enum class Arg : uint8_t { Int, Offset, String, Flag, Text, Ae, Atlas, Point };

struct OpInfo {
  const char* name;
  std::array<Arg, 3> args;
  int arg_count;
};

// The opcode's name and operands; op must be 0..OP_COUNT-1.
const OpInfo& Info(int32_t op);
// The opcode of a name, or -1.
int32_t FindOp(std::string_view name);

inline constexpr size_t HEADER_SIZE = 8;
// Far above any tutorial; bounds the work of checking a file from outside.
inline constexpr size_t MAX_FILE_SIZE = 1 << 20;
// Layer and scene names are short; a longer string is a broken file, not a name.
inline constexpr size_t MAX_STRING_UNITS = 256;

struct Command {
  size_t pos = 0;  // offset of the opcode
  int32_t op = 0;
  std::array<int32_t, 3> ints{};  // int operands in order (strings are not counted)
  std::u16string str;             // the string operand, if the command has one
};

struct Checked {
  bool ok = false;
  std::string error;  // why not, with the offset
  int32_t version = 0;
  std::vector<int32_t> table;
  size_t code = 0;  // start of the command stream
  std::vector<Command> commands;
};

// Reads and checks a whole file.
Checked Check(std::span<const uint8_t> file);

}  // namespace ScriptFormat
