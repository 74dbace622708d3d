// unkai_script_asm: tutorial scripts between their text form and the script file format.
//   unkai_script_asm SOURCE.tuto OUT.bytes        assemble
//   unkai_script_asm --disassemble FILE.bytes      print the text form (assembles to the same bytes)
//   unkai_script_asm --check FILE.bytes            the format check alone

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/tutorial/script_format.h"
#include "tools/content/tutorial_script_asm.h"

namespace {

// Binary mode keeps the bytes unchanged on platforms that translate line ends. An empty file
// counts as a successful read and leaves `out` empty.
bool Read(const char* path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Exit status 2 marks a wrong call, apart from the 1 that main returns for a failed read, check,
// conversion or write.
int Usage() {
  std::fprintf(stderr,
               "usage: unkai_script_asm SOURCE OUT | --disassemble FILE | --check FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Each form takes exactly two arguments, so one count covers all three.
  if (argc != 3) return Usage();
  std::vector<uint8_t> in;
  const bool dis = std::strcmp(argv[1], "--disassemble") == 0;
  const bool check = std::strcmp(argv[1], "--check") == 0;
  // With an option the input is the second argument; otherwise it is the first, and the second
  // names the output.
  const char* path = dis || check ? argv[2] : argv[1];
  if (!Read(path, in)) {
    std::fprintf(stderr, "%s: cannot be read\n", path);
    return 1;
  }
  if (check) {
    const ScriptFormat::Checked c = ScriptFormat::Check(in);
    if (!c.ok) {
      std::fprintf(stderr, "%s: %s\n", path, c.error.c_str());
      return 1;
    }
    std::printf("%s: %zu commands\n", path, c.commands.size());
    return 0;
  }
  if (dis) {
    const ScriptAsm::Text t = ScriptAsm::Disassemble(in);
    if (!t.ok) {
      std::fprintf(stderr, "%s: %s\n", path, t.error.c_str());
      return 1;
    }
    // Written by length, so the text goes out exactly as produced, with no newline added.
    std::fwrite(t.source.data(), 1, t.source.size(), stdout);
    return 0;
  }
  // Assembly finishes before the output is opened, so a source with errors leaves an existing
  // output file as it was.
  const ScriptAsm::Result r = ScriptAsm::Assemble(std::string(in.begin(), in.end()));
  if (!r.ok) {
    std::fprintf(stderr, "%s: %s\n", path, r.error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size()));
  // A failed open also leaves the stream in a failed state, so this test covers it too.
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
