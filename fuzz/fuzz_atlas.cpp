// Atlas file reader: header, LZ blocks, sprite table. Whatever the bytes, the reader must stay inside
// its buffers and either fail or give blocks of exactly the texture's raw size; a file it accepts must
// come back the same through the writer.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "framework/draw/atlas_file.h"
#include "framework/draw/atlas_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Qv::AtlasFile::Parsed parsed;
  std::string error;
  if (!Qv::AtlasFile::Parse(std::span<const uint8_t>(data, size), parsed, error)) return 0;
  const size_t raw = Qv::AtlasFile::RawSize(parsed.header);
  if (parsed.color.size() != raw) std::abort();
  if (Qv::AtlasFile::HasAlphaBlock(parsed.header.format) != !parsed.alpha.empty() && raw != 0) std::abort();
  const auto again =
      Qv::AtlasWriter::Write(parsed.header.format, parsed.header.width, parsed.header.height, parsed.color,
                             parsed.alpha, parsed.sprites, parsed.header.version);
  Qv::AtlasFile::Parsed back;
  if (!Qv::AtlasFile::Parse(again, back, error)) std::abort();
  if (back.color != parsed.color || back.alpha != parsed.alpha ||
      back.sprites.size() != parsed.sprites.size()) {
    std::abort();
  }
  return 0;
}
