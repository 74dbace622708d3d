#include "tools/content/tutorial_script_asm.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include "data/tutorial/script_format.h"
#include "framework/util/binary_builder.h"
#include "framework/util/binary_reader.h"

namespace ScriptAsm {

namespace {

using ScriptFormat::Arg;

struct Name {
  const char* name;
  int32_t value;
};

constexpr Name kFlags[] = {
    {"FIRST_HOME_START", 101},  {"FIRST_HOME_HOME_COIN", 102}, {"FIRST_HOME_END", 103},
    {"FIRST_GACHA_START", 201}, {"FIRST_GACHA_PLAY", 202},     {"FIRST_GACHA_END", 203},
    {"SECOND_HOME_START", 301}, {"SECOND_HOME_END", 302},      {"GAME_START", 401},
    {"GAME_SHADOW", 402},       {"GAME_SKILL", 403},           {"GAME_KUI", 404},
    {"GAME_END", 405},          {"THIRD_HOME_START", 501},     {"THIRD_HOME_END", 502},
    {"SECOND_GACHA_PLAY", 601}, {"SECOND_GACHA_END", 602},     {"MIX_START", 701},
    {"MIX_EXECUTION", 702},     {"MIX_KP", 703},               {"MIX_END", 704},
    {"LAST_HOME_START", 801},   {"LAST_HOME_POWER_UP", 802},   {"LAST_HOME_END", 803},
};

constexpr Name kTexts[] = {
    {"GACHA_FREE", 40},           {"TUTO_HOME01_01", 1000},     {"TUTO_HOME01_02", 1001},
    {"TUTO_HOME01_03", 1002},     {"TUTO_GACHA01_01", 1100},    {"TUTO_GACHA01_02", 1101},
    {"TUTO_GACHA01_03", 1102},    {"TUTO_HOME02_01", 1200},     {"TUTO_MAINGAME01_01", 1300},
    {"TUTO_MAINGAME01_02", 1301}, {"TUTO_MAINGAME01_03", 1302}, {"TUTO_MAINGAME01_04", 1303},
    {"TUTO_MAINGAME01_05", 1304}, {"TUTO_MAINGAME01_06", 1305}, {"TUTO_HOME03_01", 1400},
    {"TUTO_HOME03_02", 1401},     {"TUTO_GACHA02_01", 1500},    {"TUTO_GACHA02_02", 1501},
    {"TUTO_MIX01_01", 1600},      {"TUTO_MIX01_02", 1601},      {"TUTO_MIX01_03", 1602},
    {"TUTO_HOME04_01", 1700},     {"TUTO_HOME04_02", 1701},     {"TUTO_HOME04_03", 1702},
    {"TUTO_HOME04_04", 1703},     {"TUTO_HOME04_05", 1704},     {"TUTO_CHARA_COMBINE01", 1800},
    {"TUTO_CHARA_COMBINE02", 1801}, {"TUTO_CHARA_COMBINE03", 1802},
};

constexpr Name kAes[] = {
    {"TutoGacha", 39},         {"Tutorial", 79},          {"TutoGachaSelect01", 80}, {"TutoHome01", 81},
    {"TutoText", 82},          {"TutoFilter", 83},        {"TutoMainGameStart", 84}, {"TutoResultHome", 85},
    {"TutoGachaSelect02", 86}, {"TutoGachaCheck", 92},    {"TutoGachaResult", 93},   {"TutoGachaHomeBack", 94},
    {"TutoWindow", 96},
};

constexpr Name kAtlases[] = {{"Home", 16}, {"Tutorial", 25}};

constexpr Name kPoints[] = {{"Point01", 0}, {"Point02", 1}, {"Point03", 2}, {"Point04", 3}, {"Point05", 4}};

template <size_t N>
std::optional<int32_t> Lookup(const Name (&table)[N], std::string_view s) {
  for (const Name& n : table)
    if (s == n.name) return n.value;
  return std::nullopt;
}

template <size_t N>
const char* NameOf(const Name (&table)[N], int32_t v) {
  for (const Name& n : table)
    if (n.value == v) return n.name;
  return nullptr;
}

std::optional<int32_t> ByKind(Arg kind, std::string_view s) {
  switch (kind) {
    case Arg::Flag: return Lookup(kFlags, s);
    case Arg::Text: return Lookup(kTexts, s);
    case Arg::Ae: return Lookup(kAes, s);
    case Arg::Atlas: return Lookup(kAtlases, s);
    case Arg::Point: return Lookup(kPoints, s);
    default: return std::nullopt;
  }
}

const char* KindName(Arg kind, int32_t v) {
  switch (kind) {
    case Arg::Flag: return NameOf(kFlags, v);
    case Arg::Text: return NameOf(kTexts, v);
    case Arg::Ae: return NameOf(kAes, v);
    case Arg::Atlas: return NameOf(kAtlases, v);
    case Arg::Point: return NameOf(kPoints, v);
    default: return nullptr;
  }
}

std::optional<int32_t> Number(std::string_view s) {
  int32_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

bool IsIdent(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (const char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits one line into words and quoted strings; false on an unterminated string.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ';' || c == '#') break;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size()) {
          const char e = line[i++];
          t.text.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e);
          continue;
        }
        t.text.push_back(d);
      }
      if (!closed) {
        error = "a string without its closing quote";
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != ';' && line[i] != '#')
        t.text.push_back(line[i++]);
    }
    out.push_back(std::move(t));
  }
  return true;
}

struct Pending {
  size_t at;  // where the int32 goes
  std::string label;
  int line;
};

}  // namespace

Result Assemble(std::string_view source) {
  Result res;
  Qv::BinaryBuilder code;  // the command stream (offsets are fixed up once the header size is known)
  int32_t version = 1;
  std::vector<int32_t> table;
  std::map<std::string, size_t, std::less<>> labels;  // label -> offset in the stream
  std::vector<Pending> pending;
  std::vector<Token> tokens;
  int line_no = 0;
  bool any_command = false;
  auto fail = [&](const std::string& why) {
    res.error = "line " + std::to_string(line_no) + ": " + why;
    return res;
  };
  size_t start = 0;
  while (start <= source.size()) {
    const size_t end = std::min(source.find('\n', start), source.size());
    std::string_view line = source.substr(start, end - start);
    start = end + 1;
    ++line_no;
    std::string error;
    if (!Tokenize(line, tokens, error)) return fail(error);
    if (tokens.empty()) continue;
    size_t k = 0;
    // Labels first (several may stand on one line).
    while (k < tokens.size() && !tokens[k].quoted && tokens[k].text.size() > 1 && tokens[k].text.back() == ':') {
      const std::string name = tokens[k].text.substr(0, tokens[k].text.size() - 1);
      if (!IsIdent(name)) return fail("\"" + name + "\" cannot be a label");
      if (!labels.emplace(name, code.Size()).second) return fail("the label \"" + name + "\" is defined twice");
      ++k;
    }
    if (k == tokens.size()) continue;
    const std::string& word = tokens[k].text;
    if (tokens[k].quoted) return fail("a string where a command belongs");
    if (word == ".version" || word == ".table") {
      if (any_command) return fail(word + " comes before the first command");
      if (word == ".version" && tokens.size() - k != 2) return fail(".version takes one number");
      for (size_t j = k + 1; j < tokens.size(); ++j) {
        const auto v = Number(tokens[j].text);
        if (!v || tokens[j].quoted) return fail("\"" + tokens[j].text + "\" is not a number");
        if (word == ".version") version = *v; else table.push_back(*v);
      }
      continue;
    }
    const int32_t op = ScriptFormat::FindOp(word);
    if (op < 0) return fail("unknown command \"" + word + "\"");
    const ScriptFormat::OpInfo& info = ScriptFormat::Info(op);
    if (static_cast<int>(tokens.size() - k - 1) != info.arg_count)
      return fail(word + " takes " + std::to_string(info.arg_count) + " operand(s)");
    code.Add(static_cast<int32_t>(op));
    any_command = true;
    for (int a = 0; a < info.arg_count; ++a) {
      const Token& t = tokens[k + 1 + static_cast<size_t>(a)];
      const Arg kind = info.args[static_cast<size_t>(a)];
      if (kind == Arg::String) {
        if (!t.quoted) return fail(word + " wants a quoted string, not " + t.text);
        const std::u16string u = Qv::Utf8ToUtf16(t.text);
        if (u.find(u'\0') != std::u16string::npos) return fail("a string holds a 0 character");
        if (u.size() > ScriptFormat::MAX_STRING_UNITS) return fail("a string is too long");
        for (const char16_t c : u) code.Add(static_cast<char16_t>(c));
        code.Add(static_cast<char16_t>(0));
        continue;
      }
      if (t.quoted) return fail(word + " wants a value, not a string");
      if (const auto v = Number(t.text)) {
        code.Add(static_cast<int32_t>(*v));
        continue;
      }
      if (kind == Arg::Offset) {
        if (!IsIdent(t.text)) return fail("\"" + t.text + "\" is not a label");
        pending.push_back({code.Size(), t.text, line_no});
        code.Add(static_cast<int32_t>(0));
        continue;
      }
      const auto v = ByKind(kind, t.text);
      if (!v) return fail("\"" + t.text + "\" is not a known name here");
      code.Add(static_cast<int32_t>(*v));
    }
  }
  if (!any_command) {
    line_no = 0;
    return fail("the script holds no command");
  }
  const size_t base = ScriptFormat::HEADER_SIZE + 4 * table.size();
  std::vector<uint8_t> stream = code.GetArray();
  for (const Pending& p : pending) {
    const auto it = labels.find(p.label);
    if (it == labels.end()) {
      line_no = p.line;
      return fail("no label \"" + p.label + "\"");
    }
    const auto v = static_cast<uint32_t>(base + it->second);
    for (int b = 0; b < 4; ++b) stream[p.at + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
  }
  Qv::BinaryBuilder file;
  file.Add(static_cast<int32_t>(version));
  file.Add(static_cast<int32_t>(table.size()));
  for (const int32_t v : table) file.Add(static_cast<int32_t>(v));
  res.bytes = file.GetArray();
  res.bytes.insert(res.bytes.end(), stream.begin(), stream.end());
  const ScriptFormat::Checked c = ScriptFormat::Check(res.bytes);
  if (!c.ok) {
    line_no = 0;
    res.bytes.clear();
    return fail(c.error);
  }
  res.ok = true;
  return res;
}

Text Disassemble(const std::vector<uint8_t>& file) {
  Text out;
  const ScriptFormat::Checked c = ScriptFormat::Check(file);
  if (!c.ok) {
    out.error = c.error;
    return out;
  }
  // Every jump target inside the file (or at its very end) gets a label, numbered in file order.
  std::set<int32_t> targets;
  for (const auto& cmd : c.commands) {
    const auto& info = ScriptFormat::Info(cmd.op);
    size_t ints = 0;
    for (int a = 0; a < info.arg_count; ++a) {
      const Arg kind = info.args[static_cast<size_t>(a)];
      if (kind == Arg::String) continue;
      const int32_t v = cmd.ints[ints++];
      if (kind == Arg::Offset && v >= 0 && static_cast<size_t>(v) <= file.size()) targets.insert(v);
    }
  }
  std::map<int32_t, std::string> label;
  for (const int32_t t : targets) label.emplace(t, "L" + std::to_string(label.size() + 1));
  std::string& s = out.source;
  s += ".version " + std::to_string(c.version) + "\n";
  if (!c.table.empty()) {
    s += ".table";
    for (const int32_t v : c.table) s += " " + std::to_string(v);
    s += "\n";
  }
  auto label_line = [&](size_t pos) {
    const auto it = label.find(static_cast<int32_t>(pos));
    if (it != label.end()) s += it->second + ":\n";
  };
  for (const auto& cmd : c.commands) {
    label_line(cmd.pos);
    const auto& info = ScriptFormat::Info(cmd.op);
    s += "  ";
    s += info.name;
    size_t ints = 0;
    for (int a = 0; a < info.arg_count; ++a) {
      const Arg kind = info.args[static_cast<size_t>(a)];
      s += " ";
      if (kind == Arg::String) {
        s += "\"";
        for (const char ch : Qv::Utf16ToUtf8(cmd.str)) {
          // A line break inside a string would end the command's line.
          if (ch == '\n' || ch == '\r' || ch == '\t') {
            s += ch == '\n' ? "\\n" : ch == '\r' ? "\\r" : "\\t";
            continue;
          }
          if (ch == '"' || ch == '\\') s += '\\';
          s += ch;
        }
        s += "\"";
        continue;
      }
      const int32_t v = cmd.ints[ints++];
      if (kind == Arg::Offset) {
        const auto it = label.find(v);
        s += it != label.end() ? it->second : std::to_string(v);
        continue;
      }
      const char* name = KindName(kind, v);
      s += name != nullptr ? name : std::to_string(v);
    }
    s += "\n";
  }
  label_line(file.size());
  out.ok = true;
  return out;
}

}  // namespace ScriptAsm
