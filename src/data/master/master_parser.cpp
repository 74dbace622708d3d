#include "data/master/master_parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <vector>

#include <simdjson.h>

#include "data/master/master_field.h"

namespace {

namespace dom = simdjson::dom;
namespace od = simdjson::ondemand;
static_assert(MasterParser::kPadding >= simdjson::SIMDJSON_PADDING);

class Reader;

// The rows of one array. Each table's rows are read by code made for its row type, so a field is
// found and set without a virtual call per value.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void Clear() = 0;
  virtual bool ReadRows(Reader& reader, std::string_view table, od::array rows) = 0;
};

inline uint64_t Load8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint32_t Load4(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Keys are short: compared in two overlapping words (or three bytes), every load inside both keys. A
// loop over the bytes would end at a different count for each key of a row, a branch the processor
// misses once per key.
inline bool SameKey(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8) {
    if (n > 16) return std::memcmp(x, y, n) == 0;
    return ((Load8(x) ^ Load8(y)) | (Load8(x + n - 8) ^ Load8(y + n - 8))) == 0;
  }
  if (n >= 4) return ((Load4(x) ^ Load4(y)) | (Load4(x + n - 4) ^ Load4(y + n - 4))) == 0;
  if (n == 0) return true;
  return (x[0] == y[0]) & (x[n / 2] == y[n / 2]) & (x[n - 1] == y[n - 1]);
}

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// What a value is by the first byte of its token (as simdjson's own `type` tells it); an empty or
// unknown start is left to the getters to refuse.
[[gnu::always_inline]] inline simdjson::ondemand::json_type KindOf(std::string_view token) {
  using T = simdjson::ondemand::json_type;
  switch (token.empty() ? '\0' : token[0]) {
    case '"':
      return T::string;
    case '{':
      return T::object;
    case '[':
      return T::array;
    case 't':
    case 'f':
      return T::boolean;
    case 'n':
      return T::null;
    default:
      return T::number;  // anything else is read as a number, whose grammar is checked
  }
}

// A token without the white space simdjson leaves after it.
inline std::string_view TrimEnd(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
    t.remove_suffix(1);
  return t;
}

// The length of a string's raw text from just after its opening quote up to its closing quote, or
// npos when it holds an escape (then simdjson unescapes it). The text was checked by simdjson's first
// pass (encoding, no bare control bytes, the quote closes), and the padding past it is readable, so
// the search goes eight bytes at a time.
static_assert(std::endian::native == std::endian::little);
size_t PlainStringLength(const char* p) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  for (size_t at = 0;; at += 8) {
    const uint64_t w = Load8(p + at);
    const uint64_t quote = w ^ (kOnes * '"');
    const uint64_t slash = w ^ (kOnes * '\\');
    const uint64_t hits = ((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash);
    const uint64_t found = hits & kHigh;  // exact at its lowest byte, all that is read
    if (found != 0) {
      const size_t end = at + static_cast<size_t>(std::countr_zero(found) / 8);
      return p[end] == '"' ? end : std::string_view::npos;
    }
  }
}

// Whether a short text holds a backslash, eight bytes at a time (the last eight overlap the ones
// before), without a call per text.
inline bool HasBackslash(std::string_view t) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const auto any = [](uint64_t w) {
    const uint64_t x = w ^ (kOnes * '\\');
    return ((x - kOnes) & ~x & kHigh) != 0;
  };
  const size_t n = t.size();
  if (n < 8) {
    for (const char c : t) {
      if (c == '\\') return true;
    }
    return false;
  }
  for (size_t at = 0; at + 8 < n; at += 8) {
    if (any(Load8(t.data() + at))) return true;
  }
  return any(Load8(t.data() + n - 8));
}

// A number token as JSON's grammar reads it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
struct NumberScan {
  uint64_t digits = 0;   // all the digits as one integer, when there are at most 19 of them
  int significant = 0;   // how many of those are significant (past leading zeros); 20 for more digits
  int64_t exponent = 0;  // of ten, applying to `digits`; bounded far past any float
  bool negative = false;
  bool integer = true;  // no fraction and no exponent
};

// False when the whole token is not a JSON number. One pass: the digits are gathered as they are
// checked.
[[gnu::always_inline]] inline bool ScanJsonNumber(std::string_view t, NumberScan& n) {
  const char* p = t.data();
  const char* const end = p + t.size();
  uint64_t v = 0;
  int count = 0;        // digits gathered into v
  int significant = 0;  // of them, those from the first that is not zero
  const auto gather = [&] {
    if (count < 19) {
      v = v * 10 + static_cast<uint64_t>(*p - '0');
      significant += v != 0;
    }
    ++count;
    ++p;
  };
  if (p < end && *p == '-') {
    n.negative = true;
    ++p;
  }
  if (p < end && *p == '0') {
    gather();
  } else if (p < end && *p >= '1' && *p <= '9') {
    do gather();
    while (p < end && IsDigit(*p));
  } else {
    return false;
  }
  int64_t fraction_count = 0;
  if (p < end && *p == '.') {
    n.integer = false;
    const char* const start = ++p;
    while (p < end && IsDigit(*p)) gather();
    if (p == start) return false;
    fraction_count = p - start;
  }
  int64_t e = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    n.integer = false;
    ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* const start = p;
    for (; p < end && IsDigit(*p); ++p) e = std::min<int64_t>(e * 10 + (*p - '0'), int64_t{1} << 40);
    if (p == start) return false;
    if (negative) e = -e;
  }
  if (p != end) return false;
  if (count > 19) {
    n.significant = 20;  // left to the general conversion
    return true;
  }
  n.digits = v;
  n.significant = significant;
  n.exponent = e - fraction_count;
  return true;
}

// The float nearest a scanned number when one operation of two exact floats gives it: at most seven
// significant digits (below 2^24) and a power of ten up to 10^10 (5^10 is below 2^24). IEEE rounds that
// operation once, so the result is the decimal rounded once. False for the other numbers.
[[gnu::always_inline]] inline bool QuickFloat(const NumberScan& n, float& out) {
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  if (n.significant > 7 || n.exponent < -10 || n.exponent > 10) return false;
  const float m = static_cast<float>(static_cast<int32_t>(n.digits));  // exact: below 2^24
  const float f = n.exponent < 0 ? m / kPowers[-n.exponent] : m * kPowers[n.exponent];
  out = n.negative ? -f : f;
  return true;
}

// Whether a JSON number lies below 1 in magnitude, from its digits and exponent alone (for numbers
// beyond a double's range): the place of its first significant digit plus its exponent is negative.
bool BelowOne(std::string_view t) {
  size_t i = t[0] == '-' ? 1 : 0;
  int64_t whole_digits = 0;   // before the point
  int64_t leading_zeros = 0;  // of all the digits, before the first significant one
  bool significant = false;
  bool after_point = false;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.') {
      after_point = true;
      continue;
    }
    if (!after_point) ++whole_digits;
    if (!significant && t[i] != '0') significant = true;
    if (!significant) ++leading_zeros;
  }
  if (!significant) return true;  // a zero
  int64_t exponent = 0;
  if (i < t.size()) {
    const bool negative = t[i + 1] == '-';
    for (i += (t[i + 1] == '-' || t[i + 1] == '+') ? 2 : 1; i < t.size(); ++i) {
      exponent = std::min<int64_t>(exponent * 10 + (t[i] - '0'), int64_t{1} << 40);
    }
    if (negative) exponent = -exponent;
  }
  return whole_digits - 1 - leading_zeros + exponent < 0;
}

// Whether a number that is not an integer rounds to a finite double (one too small is a zero), as
// simdjson's validating parse holds every such number to.
bool FiniteDouble(std::string_view text) {
  double d = 0.0;
  const auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  return ec == std::errc{} || BelowOne(text);
}

template <class Row>
class Sink final : public RowSink {
 public:
  // `pool` takes the table's pooled texts; a table without them needs none.
  Sink(std::vector<Row>& rows, std::span<const MasterField<Row>> fields, std::string* pool = nullptr)
      : rows_(rows), fields_(fields), pool_(pool), keys_(KeysOf(fields)) {}
  void Clear() override { rows_.clear(); }
  bool ReadRows(Reader& reader, std::string_view table, od::array rows) override;

 private:
  // The field's index, or -1 when the row has no field of that key. Rows usually list their keys in
  // declaration order, so the field after the last one found (`hint`) is tried first.
  int Find(std::string_view key, size_t& hint) const {
    const size_t n = keys_.size();
    size_t i = hint < n ? hint : 0;
    for (size_t k = 0; k < n; ++k) {
      if (SameKey(keys_[i], key)) {
        hint = i + 1;
        return static_cast<int>(i);
      }
      if (++i == n) i = 0;
    }
    return -1;
  }
  // The same for a key as it stands in the text (`raw`, just past its opening quote): a field's key
  // matches when its bytes are followed by the closing quote (no field's key holds a quote or an
  // escape). -1 when none does; the key may still be one written with escapes.
  int FindRaw(const char* raw, size_t& hint) const {
    const size_t n = keys_.size();
    size_t i = hint < n ? hint : 0;
    for (size_t k = 0; k < n; ++k) {
      const std::string_view key = keys_[i];
      if (raw[key.size()] == '"' && SameKey(key, std::string_view(raw, key.size()))) {
        hint = i + 1;
        return static_cast<int>(i);
      }
      if (++i == n) i = 0;
    }
    return -1;
  }

  // The refusal of a value its field cannot take, out of the way of the values it can.
  [[gnu::noinline]] bool Wrong(Reader& reader, std::string_view table, int index) const;

  std::vector<Row>& rows_;
  std::span<const MasterField<Row>> fields_;
  std::string* pool_;
  std::span<const std::string_view> keys_;

  // The fields' keys with their lengths, found once per row type (a table has one field list).
  static std::span<const std::string_view> KeysOf(std::span<const MasterField<Row>> fields) {
    static const std::vector<std::string_view> keys = [&] {
      std::vector<std::string_view> k;
      k.reserve(fields.size());
      for (const auto& f : fields) k.emplace_back(f.key);
      return k;
    }();
    return keys;
  }
};

struct Table {
  std::string_view name;
  RowSink* sink;
};

// One pass of simdjson's on-demand reader over the text, straight into the rows: its fastest kernel for
// this CPU (chosen at run time) indexes the text and checks its encoding, then every value is read
// once, where it lies, and converted once (numbers from their own text). Values of unknown keys are
// walked too, so the whole text is held to JSON's grammar and to the same length bounds as the rest.
//
// A text this pass refuses is looked at once more by simdjson's validating parse, so a file that is
// not JSON is reported as such wherever its fault lies, before any fault of its contents; refusals are
// rare, and only they pay for the second look.
class Reader {
 public:
  Reader(std::span<const Table> tables, const MasterParser::Limits& limits, std::string& error)
      : tables_(tables), limits_(limits), error_(error) {}

  // `capacity` bytes are readable from text.data() (simdjson reads ahead); the text is copied once
  // when they are not enough.
  bool Read(std::string_view text, size_t capacity) {
    if (text.empty()) return Fail("the master text is empty");
    text_ = text;
    capacity_ = capacity;
    if (!ReadAll()) return Explain();
    return true;
  }

  bool Fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
    return false;
  }
  // A fault of the JSON itself, said by the validating parse (Explain).
  bool Malformed(simdjson::error_code e) {
    if (malformed_ == simdjson::SUCCESS) malformed_ = e == simdjson::SUCCESS ? simdjson::TAPE_ERROR : e;
    return false;
  }

  const MasterParser::Limits& Limits() const { return limits_; }

  // Depth of the value about to be entered (the root object is 1); false past the bound.
  bool Enter(int depth) { return depth <= limits_.max_depth || Malformed(simdjson::DEPTH_ERROR); }

  // A key where it lies in the text, or unescaped when it holds an escape.
  bool Key(od::field& field, std::string_view& key) {
    const char* raw = field.key().raw();
    const size_t n = PlainStringLength(raw);
    if (n != std::string_view::npos) {
      key = std::string_view(raw, n);
      return true;
    }
    if (const auto e = field.unescaped_key().get(key)) return Malformed(e);
    return true;
  }

  // A string value (where it lies, unless it holds an escape), held to the length bound.
  bool String(od::value& value, std::string_view& out) {
    return String(value, TrimEnd(value.raw_json_token()), out);
  }
  // The same with the value's token already looked up: it runs from the opening quote to the next
  // token simdjson marked, past the closing quote.
  bool String(od::value& value, std::string_view token, std::string_view& out) {
    if (token.size() >= 2 && token.back() == '"' && !HasBackslash(token.substr(1))) {
      // Stepped over here: left to the iterator, a string before a ':' would pass for a key.
      od::raw_json_string consumed;
      if (const auto e = value.get_raw_json_string().get(consumed)) return Malformed(e);
      out = token.substr(1, token.size() - 2);
    } else if (const auto e = value.get_string().get(out)) {
      return Malformed(e);
    }
    if (out.size() > limits_.max_string)
      return Fail("a text is longer than " + std::to_string(limits_.max_string));
    return true;
  }

  // A literal null, checked as such.
  bool Null(od::value& value) {
    bool is_null = false;
    if (const auto e = value.is_null().get(is_null)) return Malformed(e);
    return is_null || Malformed(simdjson::N_ATOM_ERROR);
  }

  // A number's own text, read by JSON's grammar, for the field that converts it.
  bool Number(od::value& value, std::string_view& text, NumberScan& scan) {
    text = TrimEnd(value.raw_json_token());
    return Number(text, scan);
  }
  bool Number(std::string_view text, NumberScan& scan) {
    return ScanJsonNumber(text, scan) || Malformed(simdjson::NUMBER_ERROR);
  }

  // A value of no interest, at `depth`: read through all the same (grammar, bounds).
  bool Walk(od::value value, int depth) {
    od::json_type type;
    if (const auto e = value.type().get(type)) return Malformed(e);
    switch (type) {
      case od::json_type::object: {
        if (!Enter(depth)) return false;
        od::object object;
        if (const auto e = value.get_object().get(object)) return Malformed(e);
        for (auto member : object) {
          if (const auto e = member.error()) return Malformed(e);
          od::field& field = member.value_unsafe();
          std::string_view key;
          if (!Key(field, key)) return false;
          if (!Walk(field.value(), depth + 1)) return false;
        }
        return true;
      }
      case od::json_type::array: {
        if (!Enter(depth)) return false;
        od::array array;
        if (const auto e = value.get_array().get(array)) return Malformed(e);
        for (auto item : array) {
          if (const auto e = item.error()) return Malformed(e);
          if (!Walk(item.value_unsafe(), depth + 1)) return false;
        }
        return true;
      }
      case od::json_type::string: {
        std::string_view s;
        return String(value, s);
      }
      case od::json_type::number: {
        // Any integer is JSON, however long; other numbers must be finite doubles.
        std::string_view token;
        NumberScan scan;
        if (!Number(value, token, scan)) return false;
        return scan.integer || FiniteDouble(token) || Malformed(simdjson::NUMBER_ERROR);
      }
      case od::json_type::boolean: {
        bool b = false;
        if (const auto e = value.get_bool().get(b)) return Malformed(e);
        return true;
      }
      case od::json_type::null:
        return Null(value);
    }
    return Malformed(simdjson::TAPE_ERROR);
  }

 private:
  bool ReadAll() {
    od::parser parser;
    // One level more than the bound: a value one past it is entered before the walk refuses it, and the
    // reader keeps a position for every level it enters.
    if (const auto e = parser.allocate(text_.size(), static_cast<size_t>(limits_.max_depth) + 1))
      return Malformed(e);
    simdjson::padded_string copy;
    const char* data = text_.data();
    size_t capacity = capacity_;
    if (capacity < text_.size() + simdjson::SIMDJSON_PADDING) {
      copy = simdjson::padded_string(text_.data(), text_.size());
      data = copy.data();
      capacity = text_.size() + simdjson::SIMDJSON_PADDING;
    }
    od::document doc;
    if (const auto e = parser.iterate(data, text_.size(), capacity).get(doc)) return Malformed(e);
    od::json_type type;
    if (const auto e = doc.type().get(type)) return Malformed(e);
    if (type != od::json_type::object) return Fail("the text is not an object");
    if (!Enter(1)) return false;
    od::object root;
    if (const auto e = doc.get_object().get(root)) return Malformed(e);
    for (auto member : root) {
      if (const auto e = member.error()) return Malformed(e);
      od::field& field = member.value_unsafe();
      std::string_view key;
      if (!Key(field, key)) return false;
      const Table* table = Find(key);
      if (table == nullptr) {
        if (!Walk(field.value(), 2)) return false;
      } else if (!ReadTable(*table, field.value())) {
        return false;
      }
    }
    // Nothing after the root: the iterator stands past the last token.
    const char* rest = nullptr;
    if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
      return Malformed(simdjson::TRAILING_CONTENT);
    return true;
  }

  const Table* Find(std::string_view key) const {
    for (const Table& t : tables_) {
      if (t.name == key) return &t;
    }
    return nullptr;
  }

  bool ReadTable(const Table& table, od::value value) {
    od::json_type type;
    if (const auto e = value.type().get(type)) return Malformed(e);
    if (type == od::json_type::null) {
      if (!Null(value)) return false;
      table.sink->Clear();  // null: no rows
      return true;
    }
    if (type != od::json_type::array) return Fail(std::string(table.name) + " is not an array");
    if (!Enter(2)) return false;
    od::array rows;
    if (const auto e = value.get_array().get(rows)) return Malformed(e);
    table.sink->Clear();  // a table given twice keeps its last array
    return table.sink->ReadRows(*this, table.name, rows);
  }

  // Why the text was refused: simdjson's validating parse of the whole text says whether it is JSON
  // (and if not, what is wrong with it); a text that is JSON keeps the fault this pass found.
  bool Explain() {
    dom::parser parser;
    simdjson::error_code e = parser.allocate(text_.size(), static_cast<size_t>(limits_.max_depth));
    if (e == simdjson::SUCCESS) {
      const bool padded = capacity_ >= text_.size() + simdjson::SIMDJSON_PADDING;
      dom::element doc;
      simdjson::padded_string narrowed;
      e = parser.parse(text_.data(), text_.size(), !padded).get(doc);
      if (e == simdjson::NUMBER_ERROR && NarrowBigIntegers(narrowed)) e = parser.parse(narrowed).get(doc);
    }
    if (e != simdjson::SUCCESS) {
      error_.clear();
      if (e == simdjson::DEPTH_ERROR) return Fail("nested deeper than " + std::to_string(limits_.max_depth));
      return Fail(std::string("JSON error: ") + simdjson::error_message(e));
    }
    if (malformed_ != simdjson::SUCCESS) {
      // Not expected: this pass and the validating parse disagree on what is JSON. Refused all the same.
      return Fail(std::string("JSON error: ") + simdjson::error_message(malformed_));
    }
    return false;
  }

  // The number token at or after `at` (a position outside any string); empty at the end of the text.
  static std::string_view NextNumber(std::string_view text, size_t& at) {
    const auto is_number_byte = [](char c) {
      return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    const size_t n = text.size();
    while (at < n) {
      const char c = text[at];
      if (c == '"') {
        for (++at; at < n; ++at) {
          if (text[at] == '\\') {
            ++at;
          } else if (text[at] == '"') {
            break;
          }
        }
        ++at;
      } else if (c == '-' || IsDigit(c)) {
        const size_t start = at;
        while (at < n && is_number_byte(text[at])) ++at;
        return text.substr(start, at - start);
      } else {
        ++at;
      }
    }
    return {};
  }

  // An integer token beyond 64 bits (valid JSON, which simdjson's validating parse refuses).
  static bool IsBigInteger(std::string_view token) {
    const bool negative = token[0] == '-';
    const std::string_view digits = token.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    if (digits.size() > 1 && digits[0] == '0') return false;  // not a JSON number: left to simdjson
    uint64_t magnitude = 0;
    const auto [at, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec == std::errc::result_out_of_range) return true;
    return negative && magnitude > uint64_t{1} << 63;
  }

  // A copy of the text with every integer beyond 64 bits written as a 0 of the same width, for the
  // validating parse; false when the text holds none (the number error is another).
  bool NarrowBigIntegers(simdjson::padded_string& narrowed) const {
    bool any = false;
    size_t at = 0;
    for (std::string_view token = NextNumber(text_, at); !token.empty(); token = NextNumber(text_, at)) {
      if (!IsBigInteger(token)) continue;
      if (!any) narrowed = simdjson::padded_string(text_.data(), text_.size());
      any = true;
      char* p = narrowed.data() + (token.data() - text_.data());
      p[0] = '0';
      std::memset(p + 1, ' ', token.size() - 1);
    }
    return any;
  }

  std::span<const Table> tables_;
  const MasterParser::Limits& limits_;
  std::string& error_;
  std::string_view text_;
  size_t capacity_ = 0;
  simdjson::error_code malformed_ = simdjson::SUCCESS;
};

template <class Row>
bool Sink<Row>::Wrong(Reader& reader, std::string_view table, int index) const {
  return reader.Fail(std::string(table) + "." + std::string(keys_[static_cast<size_t>(index)]) +
                     " has a value of the wrong type or range");
}

template <class Row>
bool Sink<Row>::ReadRows(Reader& reader, std::string_view table, od::array rows) {
  using Type = typename MasterField<Row>::Type;
  const size_t max_rows = reader.Limits().max_rows;
  for (auto item : rows) {
    if (const auto e = item.error()) return reader.Malformed(e);
    od::value& value = item.value_unsafe();
    // In a text that is JSON only a row that is no object fails here (any other fault is the text's,
    // and the validating parse says so first).
    od::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
      return reader.Fail("a row of " + std::string(table) + " is not an object");
    if (!reader.Enter(3)) return false;
    if (rows_.size() >= max_rows) {
      return reader.Fail(std::string(table) + " has more than " + std::to_string(max_rows) + " rows");
    }
    Row& row = rows_.emplace_back();
    size_t hint = 0;
    for (auto member : object) {
      if (const auto e = member.error()) return reader.Malformed(e);
      od::field& field = member.value_unsafe();  // where it lies: a copy of the pair costs a stall
      int index = FindRaw(field.key().raw(), hint);
      if (index < 0) {
        std::string_view key;
        if (!reader.Key(field, key)) return false;
        index = Find(key, hint);
      }
      od::value& v = field.value();
      if (index < 0) {
        if (!reader.Walk(v, 4)) return false;
        continue;
      }
      const MasterField<Row>& f = fields_[static_cast<size_t>(index)];
      const auto wrong = [&] { return Wrong(reader, table, index); };
      // The value's kind by its first byte, as simdjson tells it, from the one look at its token.
      const std::string_view token = TrimEnd(v.raw_json_token());
      switch (KindOf(token)) {
        case od::json_type::null:
          if (!reader.Null(v)) return false;
          continue;  // the zero value
        case od::json_type::object:
        case od::json_type::array:
          return reader.Fail(std::string(table) + "." + std::string(keys_[static_cast<size_t>(index)]) +
                             " is not a plain value");
        case od::json_type::string: {
          std::string_view s;
          if (!reader.String(v, token, s)) return false;
          if (f.type == Type::TEXT) {
            std::string& text = row.*f.text_member;
            if (text.empty()) {
              text = std::string(s);  // made at its size in one step
            } else {
              text.assign(s);
            }
          } else if (f.type == Type::POOLED_TEXT) {
            if (pool_ == nullptr || !MasterAppendPooled(row.*f.pooled_member, s, *pool_)) return wrong();
          } else {
            return wrong();
          }
          continue;
        }
        case od::json_type::number:
          if (f.type == Type::FLOAT) {
            NumberScan scan;
            if (!reader.Number(token, scan)) return false;
            if (!QuickFloat(scan, row.*f.float_member) && !MasterFloatFromText(token, row.*f.float_member))
              return wrong();
            continue;
          }
          if (f.type == Type::INT || f.type == Type::ENUM) {
            NumberScan scan;
            if (!reader.Number(token, scan)) return false;
            // A whole number of at most ten digits, then within 32 bits ("-0" is the integer 0).
            if (!scan.integer || scan.significant > 10) return wrong();
            const int64_t i =
                scan.negative ? -static_cast<int64_t>(scan.digits) : static_cast<int64_t>(scan.digits);
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
              return wrong();
            if (f.type == Type::INT) {
              row.*f.int_member = static_cast<int32_t>(i);
            } else {
              f.set(row, static_cast<int32_t>(i));
            }
            continue;
          }
          return wrong();
        case od::json_type::boolean:
          return wrong();
      }
      return reader.Malformed(simdjson::TAPE_ERROR);
    }
  }
  return true;
}

}  // namespace

bool MasterFloatFromText(std::string_view text, float& out) {
  const char* const end = text.data() + text.size();
  float f = 0.0f;
  const auto [at, ec] = std::from_chars(text.data(), end, f);
  if (at != end) return false;
  if (ec == std::errc::result_out_of_range) {
    // Past the largest float, or closer to zero than half the smallest: the double tells which,
    // unless the number is beyond a double too; then its decimal exponent does.
    double d = 0.0;
    const auto [at2, ec2] = std::from_chars(text.data(), end, d);
    if (ec2 == std::errc{}) {
      if (!(std::fabs(d) < 1.0)) return false;
    } else if (!BelowOne(text)) {
      return false;
    }
    f = text[0] == '-' ? -0.0f : 0.0f;
  } else if (ec != std::errc{}) {
    return false;
  }
  out = f;
  return true;
}

bool MasterParser::Parse(std::string_view json, MasterData::MasterDatas& out, std::string& error) {
  return Parse(json, out, error, Limits{});
}

bool MasterParser::Parse(std::string_view json, MasterData::MasterDatas& out, std::string& error,
                         const Limits& limits) {
  return ParsePadded(json, json.size(), out, error, limits);
}

bool MasterParser::ParsePadded(std::string_view json, size_t capacity, MasterData::MasterDatas& out,
                               std::string& error) {
  return ParsePadded(json, capacity, out, error, Limits{});
}

bool MasterParser::ParsePadded(std::string_view json, size_t capacity, MasterData::MasterDatas& out,
                               std::string& error, const Limits& limits) {
  error.clear();
  out = MasterData::MasterDatas{};
  // The pooled texts are a part of the text: room for all of it once (the pool is the parse's own and
  // is copied out by the table; only the bytes written are ever touched) instead of regrowing.
  out.TextPool.reserve(json.size());
  Sink chara(out.Chara, MasterChara::Fields());
  Sink constants(out.Constants, MasterConstants::Fields());
  Sink constants_float(out.ConstantsFloat, MasterConstantsFloat::Fields());
  Sink atlas_list_bg(out.AtlasListBg, MasterAtlasListBg::Fields());
  Sink text_system(out.TextSystem, MasterTextSystem::Fields(), &out.TextPool);
  Sink power_up_places(out.PowerUpPlaces, MasterPowerUpPlaces::Fields());
  Sink skill(out.Skill, MasterSkill::Fields());
  Sink chara_kind(out.CharaKind, MasterCharaKind::Fields());
  Sink stage_detail(out.StageDetail, MasterStageDetail::Fields());
  Sink stages(out.Stages, MasterStages::Fields());
  Sink tutorial_item(out.TutorialItem, MasterTutorialItem::Fields());
  Sink enemy(out.Enemy, MasterEnemy::Fields());
  Sink skill_level_up_rate(out.SkillLevelUpRate, MasterSkillLevelUpRate::Fields());
  Sink titles(out.Titles, MasterTitles::Fields());
  Sink quests(out.Quests, MasterQuests::Fields());
  Sink quest_reward_sets(out.QuestRewardSets, MasterQuestRewardSets::Fields());
  Sink quest_rewards(out.QuestRewards, MasterQuestRewards::Fields());
  Sink item_types(out.ItemTypes, MasterItemTypes::Fields());
  Sink gachas(out.Gachas, MasterGachas::Fields());
  const std::array<Table, 19> tables = {{
      {"Chara", &chara},
      {"Constants", &constants},
      {"ConstantsFloat", &constants_float},
      {"AtlasListBg", &atlas_list_bg},
      {"TextSystem", &text_system},
      {"PowerUpPlaces", &power_up_places},
      {"Skill", &skill},
      {"CharaKind", &chara_kind},
      {"StageDetail", &stage_detail},
      {"Stages", &stages},
      {"TutorialItem", &tutorial_item},
      {"Enemy", &enemy},
      {"SkillLevelUpRate", &skill_level_up_rate},
      {"Titles", &titles},
      {"Quests", &quests},
      {"QuestRewardSets", &quest_reward_sets},
      {"QuestRewards", &quest_rewards},
      {"ItemTypes", &item_types},
      {"Gachas", &gachas},
  }};

  bool ok = false;
  try {
    Reader reader(tables, limits, error);
    ok = reader.Read(json, capacity);
  } catch (const std::exception& e) {  // allocation failure: the text is refused, nothing escapes
    if (error.empty()) error = std::string("master text: ") + e.what();
    ok = false;
  }
  if (!ok) {
    if (error.empty()) error = "the text is not a master file";
    out = MasterData::MasterDatas{};
  }
  return ok;
}
