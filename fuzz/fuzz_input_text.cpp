// Typed text is input: the entry's checks must take any bytes, and an accepted text must hold no
// '#' and stay within the length limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/input/input_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool bmp = QvUtil::InputText::SurrogateCheck(text);
  const std::string replaced = QvUtil::InputText::ReplaceSymbol(text);
  if (replaced.find('#') != std::string::npos) __builtin_trap();
  if (bmp && !QvUtil::InputText::SurrogateCheck(replaced)) __builtin_trap();
  return 0;
}
