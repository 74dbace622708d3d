// Drives the reader with a script taken from the input itself: whatever is asked, reads stay inside
// the data and a failed read leaves the cursor at the end.
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/util/binary_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t split = data[0] % (size + 1);
  std::span<const uint8_t> script(data, split);
  Qv::BinaryReader r(std::span<const uint8_t>(data + split, size - split));
  for (uint8_t op : script) {
    const bool had_error = r.Error();
    switch (op % 12) {
      case 0:
        r.GetBool();
        break;
      case 1:
        r.GetByte();
        break;
      case 2:
        r.GetShort();
        break;
      case 3:
        r.GetInt();
        break;
      case 4:
        r.GetLong();
        break;
      case 5:
        r.GetFloat();
        break;
      case 6:
        r.GetStringAscii();
        break;
      case 7:
        r.GetString();
        break;
      case 8:
        r.GetStringUtf8();
        break;
      case 9:
        r.GetByteArray(static_cast<int64_t>(op) - 20);
        break;
      case 10:
        r.GetSpan(op);
        break;
      default:
        r.SetPos(static_cast<int64_t>(op) - 128);
        break;
    }
    if (r.Pos() > r.Size()) __builtin_trap();
    if (!had_error && r.Error() && r.Pos() != r.Size()) __builtin_trap();
  }
  return 0;
}
