// The tutorial script check over any bytes: it accepts or refuses with a reason, never reads outside the
// data, and whatever it accepts disassembles to a text that assembles back to the same file when the
// file is one of ours (version 1, no table), and decodes commands that stay inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "data/tutorial/script_format.h"
#include "tools/content/tutorial_script_asm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const ScriptFormat::Checked c = ScriptFormat::Check(file);
  if (!c.ok) {
    if (c.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (c.commands.empty() || c.code < ScriptFormat::HEADER_SIZE) std::abort();
  for (const ScriptFormat::Command& cmd : c.commands) {
    if (cmd.pos < c.code || cmd.pos + 4 > size) std::abort();
    if (cmd.op < 0 || cmd.op >= ScriptFormat::OP_COUNT) std::abort();
    if (cmd.str.size() > ScriptFormat::MAX_STRING_UNITS) std::abort();
  }
  const std::vector<uint8_t> bytes(data, data + size);
  const ScriptAsm::Text t = ScriptAsm::Disassemble(bytes);
  if (!t.ok) std::abort();
  const ScriptAsm::Result r = ScriptAsm::Assemble(t.source);
  if (!r.ok || r.bytes != bytes) {
    // Text cannot hold a string with a 0 unit inside (the file cannot either) or an unpaired surrogate
    // (it becomes U+FFFD); anything else must round-trip.
    bool lossy = false;
    for (const ScriptFormat::Command& cmd : c.commands)
      for (const char16_t u : cmd.str) lossy |= (u >= 0xD800 && u <= 0xDFFF);
    if (!lossy) std::abort();
  }
  return 0;
}
