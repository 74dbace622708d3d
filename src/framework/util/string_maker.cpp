/*
 * Formats, converts and parses text in one buffer, str_. Format wraps its arguments as Arg and
 * hands them to FormatArgs, which walks the format text and sends numeric directives to the Append
 * functions, writing straight into the buffer. The Change and ChangeX overloads that take a number
 * clear the buffer and use the same functions. The parsers without arguments read from the front
 * and stop at the first character that does not fit. Word, Next and Line split the text from the
 * front, so a reader can alternate Word and Next until nothing is left.
 */
#include "framework/util/string_maker.h"

#include <cmath>

namespace Qv {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

// Bounds the fill that one conversion can append, whatever width the caller or the format text
// asks for.
int ClampWidth(int digit) {
  if (digit < 0) return 0;
  return digit > StringMaker::kMaxWidth ? StringMaker::kMaxWidth : digit;
}

}  // namespace

// 64 bits hold the full range of both int and unsigned, so AsInt and AsUInt can each take the low
// 32 bits: an unsigned 4294967295 prints as -1 with %d.
int64_t StringMaker::Arg::AsInt64() const {
  switch (kind_) {
    case Kind::INT:
      return i_;
    case Kind::UINT:
      return u_;
    case Kind::BOOL:
      return b_ ? 1 : 0;
    case Kind::FLOAT:
    case Kind::DOUBLE: {
      // The upper limit reaches past the int range so that %x can show values such as
      // 4000000000.0. NaN fails both comparisons and so gives 0 as well.
      const double d = kind_ == Kind::FLOAT ? f_ : d_;
      // Truncation toward zero; values no int can hold give 0 rather than undefined behaviour.
      if (!(d > -2147483649.0 && d < 4294967296.0)) return 0;
      return static_cast<int64_t>(d);
    }
    default:
      return 0;
  }
}

int32_t StringMaker::Arg::AsInt() const {
  return static_cast<int32_t>(static_cast<uint32_t>(AsInt64()));
}

float StringMaker::Arg::AsFloat() const {
  switch (kind_) {
    case Kind::INT:
      return static_cast<float>(i_);
    case Kind::UINT:
      return static_cast<float>(u_);
    case Kind::BOOL:
      return b_ ? 1.0f : 0.0f;
    case Kind::FLOAT:
      return f_;
    case Kind::DOUBLE:
      return static_cast<float>(d_);
    default:
      return 0.0f;
  }
}

// Numbers give an empty view here. For strings the view points at the caller's text, which must
// outlive the Arg.
std::string_view StringMaker::Arg::AsString() const {
  if (kind_ == Kind::STRING) return s_;
  if (kind_ == Kind::BOOL) return b_ ? "true" : "false";
  return {};
}

void StringMaker::FormatArgs(std::string_view s, std::span<const Arg> args) {
  // Cleared before anything is read, so neither the format text nor a string argument may be a
  // view of this same buffer.
  str_.clear();
  size_t next_arg = 0;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i++];
    if (c != '%') {
      str_.push_back(c);
      continue;
    }
    const Arg none{};
    const Arg& arg = next_arg < args.size() ? args[next_arg] : none;
    ++next_arg;
    bool zero = false;
    int width = 0;
    bool has_width = false;
    if (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      has_width = true;
      // Only a leading 0 selects zero fill: "%05d" is width 5 with zeros, while "%10d" is width 10
      // with spaces.
      if (s[i] == '0') {
        zero = true;
        ++i;
      }
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Accumulation stops once the width passes kMaxWidth, so a long run of digits cannot
        // overflow; the remaining digits are still consumed.
        if (width <= kMaxWidth) width = width * 10 + (s[i] - '0');
        ++i;
      }
    }
    if (i >= s.size()) break;  // '%' (and width) at the very end
    const char conv = s[i++];
    // A width of 0 ("%0d") is treated as no width: an empty field would print nothing at all.
    const bool sized = has_width && width > 0;
    switch (conv) {
      case 'd':
        if (sized) {
          AppendInt(str_, arg.AsInt(), width, zero);
        } else {
          AppendInt(str_, arg.AsInt());
        }
        break;
      case 'x':
        if (sized) {
          AppendHex(str_, arg.AsUInt(), width, zero);
        } else {
          AppendHex(str_, arg.AsUInt());
        }
        break;
      case 'f':
        // A width before 'f' is parsed but has no effect.
        AppendFloat(str_, arg.AsFloat());
        break;
      case 's':
        str_.append(arg.AsString());
        break;
      default:
        break;
    }
  }
}

void StringMaker::AppendInt(std::string& out, int32_t da, int digit, bool zero) {
  digit = ClampWidth(digit);
  if (digit == 0) return;
  const size_t start = out.size();
  out.append(static_cast<size_t>(digit), zero ? '0' : ' ');
  // Taken after the append, which may have moved the string's storage.
  char* field = out.data() + start;
  // Magnitude in unsigned arithmetic: -INT_MIN does not fit an int.
  uint32_t mag = da < 0 ? 0u - static_cast<uint32_t>(da) : static_cast<uint32_t>(da);
  int pos = digit - 1;
  // Runs at least once, so 0 still prints a digit.
  do {
    field[pos--] = kDigits[mag % 10];
    mag /= 10;
  } while (mag != 0 && pos >= 0);
  if (da < 0) {
    // With zero fill the sign goes to the front of the field, otherwise right before the digits:
    // -42 in width 5 gives "-0042" or "  -42". When the digits fill the field, the sign replaces
    // the first one, so width 2 gives "-2".
    if (zero || pos < 0) {
      field[0] = '-';
    } else {
      field[pos] = '-';
    }
  }
}

void StringMaker::AppendInt(std::string& out, int32_t da) {
  out.push_back(da < 0 ? '-' : ' ');
  uint32_t mag = da < 0 ? 0u - static_cast<uint32_t>(da) : static_cast<uint32_t>(da);
  // Ten digits are enough for the largest magnitude, 2147483648.
  char tmp[10];
  int n = 0;
  do {
    tmp[n++] = kDigits[mag % 10];
    mag /= 10;
  } while (mag != 0);
  while (n > 0) out.push_back(tmp[--n]);
}

void StringMaker::AppendHex(std::string& out, uint32_t da, int digit, bool zero) {
  const int field_len = ClampWidth(digit) + 2;
  const size_t start = out.size();
  out.append(static_cast<size_t>(field_len), zero ? '0' : ' ');
  char* field = out.data() + start;
  int pos = field_len - 1;
  do {
    field[pos--] = kDigits[da & 0xF];
    da >>= 4;
  } while (da != 0 && pos >= 0);
  // The "0x" goes left of the digits, or over the first two when the digits reach the front.
  int x = pos;
  // 0x12345 with digit 2 has a field of four characters: the digits first fill it as "2345", then
  // the prefix makes it "0x45".
  if (x < 1) x = 1;
  field[x] = 'x';
  field[x - 1] = '0';
}

void StringMaker::AppendHex(std::string& out, uint32_t da) {
  out.append("0x");
  // 32 bits are at most eight hex digits.
  char tmp[8];
  int n = 0;
  do {
    tmp[n++] = kDigits[da & 0xF];
    da >>= 4;
  } while (da != 0);
  while (n > 0) out.push_back(tmp[--n]);
}

void StringMaker::AppendFloat(std::string& out, float f) {
  if (std::isnan(f)) {
    // Ten characters, the same length as a sign, eight digits and a point.
    out.append(" NAN      ");
    return;
  }
  // Dividing an infinity by ten never gets below ten; give it a fixed text like NaN.
  if (std::isinf(f)) {
    out.append(f < 0 ? "-INF      " : " INF      ");
    return;
  }
  out.push_back(f < 0 ? '-' : ' ');
  double a = std::fabs(static_cast<double>(f));
  int e = 0;
  // Brings the value below ten so that its integer part is the first digit, while e counts the
  // places moved. 12.25 has e = 1, giving two integer digits and six decimals; values below 1 are
  // not scaled and start with a 0.
  while (a >= 10.0) {
    a *= 0.1;
    ++e;
  }
  const int int_digits = e + 1;
  const int frac_digits = 7 - e;
  // Takes the leading digit and moves the next one into its place. Digits past the last are cut,
  // not rounded; the clamp keeps the result a digit if rounding error carries a to ten.
  auto next_digit = [&a]() {
    int d = static_cast<int>(a);
    if (d < 0) d = 0;
    if (d > 9) d = 9;
    a = (a - d) * 10.0;
    return static_cast<char>('0' + d);
  };
  for (int k = 0; k < int_digits; ++k) out.push_back(next_digit());
  if (frac_digits >= 1) {
    out.push_back('.');
    for (int k = 0; k < frac_digits; ++k) out.push_back(next_digit());
  } else {
    // From ten million up, the integer part uses all the digits, and a fixed ".0" keeps the
    // decimal point.
    out.append(".0");
  }
}

void StringMaker::Change(int32_t da, int digit, bool zero) {
  str_.clear();
  AppendInt(str_, da, digit, zero);
}

void StringMaker::Change(int32_t da) {
  str_.clear();
  AppendInt(str_, da);
}

void StringMaker::ChangeX(uint32_t da, int digit, bool zero) {
  str_.clear();
  AppendHex(str_, da, digit, zero);
}

void StringMaker::ChangeX(uint32_t da) {
  str_.clear();
  AppendHex(str_, da);
}

void StringMaker::Change(float f) {
  str_.clear();
  AppendFloat(str_, f);
}

// Leading spaces are not skipped, so text that starts with one gives 0, as does empty text.
int32_t StringMaker::Change() const {
  size_t i = 0;
  const bool neg = i < str_.size() && str_[i] == '-';
  if (neg) ++i;
  uint32_t v = 0;  // wraps like a 32-bit int on absurd input instead of overflowing
  for (; i < str_.size() && str_[i] >= '0' && str_[i] <= '9'; ++i)
    v = v * 10u + static_cast<uint32_t>(str_[i] - '0');
  if (neg) v = 0u - v;
  return static_cast<int32_t>(v);
}

uint32_t StringMaker::ChangeX() const {
  size_t i = 0;
  // Only a lower-case "0x" with something after it is skipped.
  if (str_.size() > 2 && str_[0] == '0' && str_[1] == 'x') i = 2;
  uint32_t v = 0;
  for (; i < str_.size(); ++i) {
    const char c = str_[i];
    uint32_t d = 0;
    if (c >= '0' && c <= '9') {
      d = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      d = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      d = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    // Older digits shift out at the top, so more than eight keep just the last eight.
    v = v << 4 | d;
  }
  return v;
}

// Exponents are not understood: "1.5e3" gives 1.5. The sum is kept in double and narrowed once at
// the end.
float StringMaker::ChangeF() const {
  size_t i = 0;
  const bool neg = i < str_.size() && str_[i] == '-';
  if (neg) ++i;
  double v = 0.0;
  for (; i < str_.size() && str_[i] >= '0' && str_[i] <= '9'; ++i) v = v * 10.0 + (str_[i] - '0');
  if (i < str_.size() && str_[i] == '.') {
    ++i;
    double place = 0.1;
    for (; i < str_.size() && str_[i] >= '0' && str_[i] <= '9'; ++i) {
      v += (str_[i] - '0') * place;
      place *= 0.1;
    }
  }
  return static_cast<float>(neg ? -v : v);
}

void StringMaker::Change(std::string_view a, std::string_view b) {
  if (a.empty()) return;
  size_t pos = str_.find(a);
  if (pos == std::string::npos) return;
  // Built apart from str_, which stays unchanged until the swap, so a and b may be views into it.
  // Inserted text is not searched again: replacing "a" by "aa" ends after one pass.
  std::string out;
  out.reserve(str_.size());
  size_t from = 0;
  while (pos != std::string::npos) {
    out.append(str_, from, pos - from);
    out.append(b);
    from = pos + a.size();
    pos = str_.find(a, from);
  }
  out.append(str_, from, std::string::npos);
  str_.swap(out);
}

// Bytes are compared as unsigned, so those of multi-byte UTF-8 characters count as part of the
// word.
std::string StringMaker::Word() const {
  size_t n = 0;
  while (n < str_.size() && static_cast<unsigned char>(str_[n]) > ' ') ++n;
  return str_.substr(0, n);
}

// If the text starts with spaces, the word is empty and only the spaces go. "ab  cd" becomes "cd".
void StringMaker::Next() {
  size_t n = 0;
  while (n < str_.size() && static_cast<unsigned char>(str_[n]) > ' ') ++n;
  while (n < str_.size() && static_cast<unsigned char>(str_[n]) <= ' ') ++n;
  str_.erase(0, n);
}

// A blank line comes back as "\n"; an empty result means that the buffer was already empty.
std::string StringMaker::Line() {
  const size_t lf = str_.find('\n');
  const size_t n = lf == std::string::npos ? str_.size() : lf + 1;
  std::string out = str_.substr(0, n);
  str_.erase(0, n);
  return out;
}

}  // namespace Qv
