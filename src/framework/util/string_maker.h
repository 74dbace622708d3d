#pragma once
// A reusable text buffer with a small printf-like formatter, fixed-width number conversion,
// simple parsing and word/line splitting, for building texts without intermediate strings.
// Text is bytes (UTF-8 passes through untouched; only ASCII is interpreted).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Qv {

class StringMaker {
 public:
  // One Format argument. Kinds mirror what the directives accept; anything else is OTHER and
  // formats as 0 (or nothing for %s).
  class Arg {
   public:
    enum class Kind { NONE, INT, UINT, BOOL, FLOAT, DOUBLE, STRING, OTHER };
    Arg() = default;
    Arg(int v) : kind_(Kind::INT), i_(v) {}
    Arg(unsigned v) : kind_(Kind::UINT), u_(v) {}
    Arg(short v) : kind_(Kind::INT), i_(v) {}
    Arg(unsigned short v) : kind_(Kind::INT), i_(v) {}
    Arg(signed char v) : kind_(Kind::INT), i_(v) {}
    Arg(unsigned char v) : kind_(Kind::INT), i_(v) {}
    Arg(bool v) : kind_(Kind::BOOL), b_(v) {}
    Arg(float v) : kind_(Kind::FLOAT), f_(v) {}
    Arg(double v) : kind_(Kind::DOUBLE), d_(v) {}
    Arg(const char* v) : kind_(Kind::STRING), s_(v ? v : "") {}
    Arg(std::string_view v) : kind_(Kind::STRING), s_(v) {}
    Arg(const std::string& v) : kind_(Kind::STRING), s_(v) {}
    template <class T>
    Arg(const T&) : kind_(Kind::OTHER) {}

    Kind GetKind() const { return kind_; }
    int32_t AsInt() const;
    uint32_t AsUInt() const { return static_cast<uint32_t>(AsInt64()); }
    float AsFloat() const;
    std::string_view AsString() const;

   private:
    int64_t AsInt64() const;

    Kind kind_ = Kind::NONE;
    union {
      int32_t i_;
      uint32_t u_;
      bool b_;
      float f_;
      double d_ = 0;
    };
    std::string_view s_;
  };

  StringMaker() = default;
  explicit StringMaker(size_t capacity) { str_.reserve(capacity); }
  explicit StringMaker(std::string_view s) : str_(s) {}
  StringMaker(std::string_view s, size_t capacity) {
    str_.reserve(capacity);
    str_.assign(s);
  }

  // Out of range reads give '\0'; out of range writes are ignored.
  char Item(size_t i) const { return i < str_.size() ? str_[i] : '\0'; }
  void SetItem(size_t i, char c) {
    if (i < str_.size()) str_[i] = c;
  }
  size_t Length() const { return str_.size(); }
  // Cuts, or pads with '\0'.
  void SetLength(size_t n) { str_.resize(n); }

  std::string ToString() const { return str_; }
  std::string_view View() const { return str_; }
  std::string& Buffer() { return str_; }
  operator std::string_view() const { return str_; }

  void Set(std::string_view s) { str_.assign(s); }
  void Add(std::string_view s) { str_.append(s); }
  void Add(char c) { str_.push_back(c); }
  // Inserts at position a (clamped to the end).
  void Add(size_t a, std::string_view s) { str_.insert(a < str_.size() ? a : str_.size(), s); }
  void Clear() { str_.clear(); }
  void Clear(size_t a) { SetLength(a); }

  // %d, %x, %f, %s with optional width ("%5d") and zero fill ("%05d"). The k-th directive takes
  // argument k; a missing argument formats as 0 or nothing. Unknown conversions print nothing but
  // use their argument, so "%%" prints nothing. A '%' at the very end is dropped.
  template <class... Args>
  void Format(std::string_view s, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      FormatArgs(s, {});
    } else {
      const Arg list[] = {Arg(args)...};
      FormatArgs(s, list);
    }
  }
  void FormatArgs(std::string_view s, std::span<const Arg> args);

  // da right-aligned in a field of `digit` characters ('0' or space fill); the most significant
  // digits are lost when the field is too short. Widths are limited to kMaxWidth.
  void Change(int32_t da, int digit, bool zero);
  // Sign column ('-' or space) then the digits.
  void Change(int32_t da);
  // "0x" and lower-case hex digits in a field of digit + 2 characters.
  void ChangeX(uint32_t da, int digit, bool zero);
  void ChangeX(uint32_t da);
  // Eight significant digits, no exponent: " 1.5000000", " 12.250000", "-3.7500000".
  void Change(float f);

  // Parsers of the current text.
  int32_t Change() const;
  uint32_t ChangeX() const;
  float ChangeF() const;

  // Replaces every occurrence of a by b, left to right, without overlaps; an empty a does nothing.
  void Change(std::string_view a, std::string_view b);

  // The leading run of characters above ' ' (text unchanged).
  std::string Word() const;
  // Drops the leading word and the spaces and control characters after it.
  void Next();
  // Removes and returns the first line with its '\n' (or all of the text when there is none).
  std::string Line();

  bool Equals(const StringMaker& other) const { return str_ == other.str_; }
  bool Equals(std::string_view s) const { return str_ == s; }

  static constexpr int kMaxWidth = 256;

 private:
  // The conversions append to `out` so Format can write straight into str_.
  static void AppendInt(std::string& out, int32_t da, int digit, bool zero);
  static void AppendInt(std::string& out, int32_t da);
  static void AppendHex(std::string& out, uint32_t da, int digit, bool zero);
  static void AppendHex(std::string& out, uint32_t da);
  static void AppendFloat(std::string& out, float f);

  std::string str_;
};

}  // namespace Qv
