/*
 * Decodes a tutorial script into a list of commands, or reports the first thing wrong with it.
 * Check reads the header and table, then takes commands back to back using the operand layouts in
 * kOps. Jump targets are tested in a second pass, since a jump may point forward to a command not
 * yet decoded. On failure ok stays false and the command list may be partial.
 */
#include "data/tutorial/script_format.h"

#include <algorithm>

#include "framework/util/binary_reader.h"

namespace ScriptFormat {

namespace {

using A = Arg;
constexpr A N = A::Int;  // padding of unused slots

// Indexed by opcode, so the rows must stay in the order of Op; a misplaced row would decode
// operands with another command's layout. Check looks at the first arg_count slots only.
constexpr std::array<OpInfo, OP_COUNT> kOps = {{
    {"Wait", {A::Int, N, N}, 1},
    {"Jump", {A::Offset, N, N}, 1},
    {"TapWait", {N, N, N}, 0},
    {"FadeIn", {A::Int, N, N}, 1},
    {"FadeOut", {A::Int, N, N}, 1},
    {"FadeWait", {N, N, N}, 0},
    {"ApiWait", {N, N, N}, 0},
    {"AeAreaTap", {A::Ae, A::Atlas, A::String}, 3},
    {"Clear", {N, N, N}, 0},
    {"SceneChangeLoad", {A::String, N, N}, 1},
    {"SceneChangeWait", {A::String, N, N}, 1},
    {"LoaderScreenWait", {N, N, N}, 0},
    {"FlagSet", {N, N, N}, 0},
    {"FlagCheck", {A::Flag, A::Offset, N}, 2},
    {"FlagComplete", {A::Flag, N, N}, 1},
    {"TutorialText", {A::Text, N, N}, 1},
    {"TutorialDescription", {A::Int, N, N}, 1},
    {"TutorialGachaTap", {A::Ae, A::Atlas, N}, 2},
    {"FilterOff", {N, N, N}, 0},
    {"FilterOn", {N, N, N}, 0},
    {"MainGameCheckPoint", {A::Point, N, N}, 1},
    {"MainGamePause", {N, N, N}, 0},
    {"MainGameResume", {N, N, N}, 0},
    {"GachaCheckPoint", {A::Point, N, N}, 1},
}};

std::string At(size_t pos, std::string_view what) { return "at byte " + std::to_string(pos) + ": " + std::string(what); }

// One string operand: units up to a 0 unit, all inside the file and not too long.
bool ReadString(Qv::BinaryReader& r, std::u16string& out, std::string& error) {
  const size_t start = r.Pos();
  out.clear();
  while (true) {
    if (!r.Has(2)) {
      error = At(start, "a string runs past the end of the file");
      return false;
    }
    const char16_t u = static_cast<char16_t>(r.GetUShort());
    if (u == 0) return true;
    // The terminator is tested before the length, so exactly 256 units followed by a 0 unit pass,
    // while a 257th non-zero unit is refused.
    if (out.size() >= MAX_STRING_UNITS) {
      error = At(start, "a string longer than " + std::to_string(MAX_STRING_UNITS) + " units");
      return false;
    }
    out.push_back(u);
  }
}

}  // namespace

// An opcode out of range makes at() throw, a negative one included because the cast turns it into
// a huge index.
const OpInfo& Info(int32_t op) { return kOps.at(static_cast<size_t>(op)); }

int32_t FindOp(std::string_view name) {
  for (int32_t i = 0; i < OP_COUNT; ++i)
    if (name == kOps[static_cast<size_t>(i)].name) return i;
  return -1;
}

Checked Check(std::span<const uint8_t> file) {
  Checked c;
  if (file.size() > MAX_FILE_SIZE) {
    c.error = "the file is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
    return c;
  }
  if (file.size() < HEADER_SIZE) {
    c.error = "the file is shorter than its header (" + std::to_string(file.size()) + " bytes)";
    return c;
  }
  Qv::BinaryReader r(file);
  c.version = r.GetInt();
  const int32_t n = r.GetInt();
  // The product is formed in 64 bits so a large count cannot wrap, and the test comes before the
  // reserve that depends on it. A 20-byte file has 12 bytes after the header, so 3 entries fit and
  // 4 are refused.
  if (n < 0 || static_cast<uint64_t>(n) * 4 > file.size() - HEADER_SIZE) {
    c.error = At(4, "a table of " + std::to_string(n) + " entries does not fit in the file");
    return c;
  }
  c.table.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) c.table.push_back(r.GetInt());
  c.code = r.Pos();
  if (r.AtEnd()) {
    c.error = "the file holds no command";
    return c;
  }
  while (!r.AtEnd()) {
    Command cmd;
    cmd.pos = r.Pos();
    if (!r.Has(4)) {
      c.error = At(cmd.pos, "an opcode cut short by the end of the file");
      return c;
    }
    cmd.op = r.GetInt();
    if (cmd.op < 0 || cmd.op >= OP_COUNT) {
      c.error = At(cmd.pos, "opcode " + std::to_string(cmd.op) + " is not one of 0.." + std::to_string(OP_COUNT - 1));
      return c;
    }
    const OpInfo& info = Info(cmd.op);
    // Counts int operands apart from i because strings take no slot in ints. AeAreaTap therefore
    // stores its first two operands in ints[0] and ints[1], and its third in str.
    size_t ints = 0;
    for (int i = 0; i < info.arg_count; ++i) {
      if (info.args[static_cast<size_t>(i)] == Arg::String) {
        // A command has one str, so a layout with two strings would keep just the last.
        if (!ReadString(r, cmd.str, c.error)) return c;
        continue;
      }
      if (!r.Has(4)) {
        c.error = At(cmd.pos, std::string(info.name) + " is cut short by the end of the file");
        return c;
      }
      cmd.ints[ints++] = r.GetInt();
    }
    c.commands.push_back(std::move(cmd));
  }
  // Jumps land on a command, or at or past the end (which ends the script).
  for (const Command& cmd : c.commands) {
    const OpInfo& info = Info(cmd.op);
    size_t ints = 0;
    for (int i = 0; i < info.arg_count; ++i) {
      const Arg a = info.args[static_cast<size_t>(i)];
      if (a == Arg::String) continue;
      const int32_t v = cmd.ints[ints++];
      if (a != Arg::Offset) continue;
      // A target equal to the file size already counts as the end of the script.
      if (v >= 0 && static_cast<size_t>(v) >= file.size()) continue;
      // Commands were appended in file order, so pos is ascending and a binary search works. Take
      // a Wait at byte 12 with its operand at 16: a jump to 12 finds it, while a jump to 16 finds
      // the next command at 20, or none, and is refused. A negative target becomes huge in the
      // cast and is rejected by the sign test below.
      const auto it = std::lower_bound(c.commands.begin(), c.commands.end(), static_cast<size_t>(v),
                                       [](const Command& x, size_t p) { return x.pos < p; });
      const bool lands = v >= 0 && it != c.commands.end() && it->pos == static_cast<size_t>(v);
      if (!lands) {
        c.error = At(cmd.pos, std::string(info.name) + " jumps to byte " + std::to_string(v) + ", which starts no command");
        return c;
      }
    }
  }
  c.ok = true;
  return c;
}

}  // namespace ScriptFormat
