/*
 * Builds a percent-encoded web address from a master text, the player's id and name and the game
 * title, and hands it to the device to open. Open gathers the inputs and BuildUrl joins them:
 * IsAbsolute first turns away an unusable base, AppendQueryValue encodes each value, and Normalize
 * runs last over the joined string. The address built is kept in str_, which is left empty when
 * the base is refused.
 */
#include "app/title/inquiry.h"

#include "data/master/id_master.h"
#include "data/master/master_data.h"
#include "data/master/master_text_system.h"
#include "framework/debug/qv_debug.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"
#include "platform/device/open_url.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The byte is unsigned so that c >> 4 stays within 0 to 15 as an index; 0xE9 becomes %E9.
void AppendEscaped(std::string& out, unsigned char c) {
  out.push_back('%');
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 0x0F]);
}

bool SchemeChar(char c, bool first) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (first) return false;
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

Inquery* Inquery::Create() {
  return Platform::SceneObject::Create("Inquery")->Attach<Inquery>();
}

void Inquery::AppendQueryValue(std::string& out, std::string_view value) {
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved)
      out.push_back(ch);
    else
      AppendEscaped(out, c);
  }
}

bool Inquery::IsAbsolute(std::string_view uri) {
  const size_t colon = uri.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    if (!SchemeChar(uri[i], i == 0)) return false;
  }
  const size_t host = colon + 3;
  return host < uri.size() && uri[host] != '/' && uri[host] != '?' && uri[host] != '#';
}

std::string Inquery::Normalize(std::string_view uri) {
  std::string out;
  out.reserve(uri.size() + 16);
  for (const char ch : uri) {
    const auto c = static_cast<unsigned char>(ch);
    // '%' is not in this set, so the escapes that AppendQueryValue made pass through and are not
    // encoded twice.
    const bool bad = c <= 0x20 || c >= 0x7F || ch == '<' || ch == '>' || ch == '"' || ch == '\\' ||
                     ch == '^' || ch == '`' || ch == '{' || ch == '|' || ch == '}';
    if (bad)
      AppendEscaped(out, c);
    else
      out.push_back(ch);
  }
  return out;
}

std::optional<std::string> Inquery::BuildUrl(std::string_view base, std::string_view qv_id,
                                             std::string_view name) {
  if (!IsAbsolute(base)) return std::nullopt;
  std::string s(base);
  s += "?qvid=";
  AppendQueryValue(s, qv_id);
  s += "&name=";
  AppendQueryValue(s, name);
  s += "&game_title=";
  AppendQueryValue(s, GAME_TITLE);
  return Normalize(s);
}

void Inquery::Open() {
  // Cleared first so that LastUrl does not return an older address when this attempt fails.
  str_.clear();
  const MasterTextSystem* texts = MasterData::TextSystem();
  const std::string base =
      texts != nullptr ? std::string(texts->Item(Id::SYSTEM_TEXT::INQUIRY_URL)) : std::string();
  const PlayerData* player = UserData::Player();
  // Without a player the page still opens, with empty id and name values; without master texts the
  // empty base is refused in BuildUrl.
  const std::string qv_id = player != nullptr ? player->QvID : std::string();
  const std::string name = player != nullptr ? player->UserName : std::string();
  std::optional<std::string> url = BuildUrl(base, qv_id, name);
  if (!url) {
    // A broken master text: the page cannot be named, so nothing opens and the title goes on.
    Qv::QvDebug::Log("inquiry: the inquiry address is not an absolute address");
    return;
  }
  str_ = std::move(*url);
  Platform::OpenUrl::Open(str_);
}
