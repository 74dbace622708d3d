#pragma once
// Inquery: the title screen's support inquiry. Opens the inquiry page (its address is a master text) in
// the external browser with the player's transfer id, user name and the game's title in the query.
// A component on its own scene object "Inquery", made by the title scene and gone with it.

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/object.h"

class Inquery : public Platform::Component {
 public:
  static constexpr const char* GAME_TITLE = "雲海疾駆 RUN";

  static Inquery* Create();

  // Builds the address afresh and opens it; nothing opens when the master text is not an absolute
  // http(s) address.
  void Open();

  void Start() override { str_.reserve(256); }
  void OnDestroy() override { str_ = std::string(); }

  // base + "?qvid=" + id + "&name=" + name + "&game_title=" + title, each value percent-encoded as a
  // query value, then the whole normalised (characters a URI may not hold percent-encoded in UTF-8).
  // Nothing when base is not an absolute address with a scheme and a host.
  static std::optional<std::string> BuildUrl(std::string_view base, std::string_view qv_id,
                                             std::string_view name);
  // Every byte except the unreserved characters A-Z a-z 0-9 - . _ ~ as %XX.
  static void AppendQueryValue(std::string& out, std::string_view value);
  // Bytes a URI may not hold as they are (controls, space, non-ASCII, "<>\"\\^`{|}") as %XX.
  static std::string Normalize(std::string_view uri);
  static bool IsAbsolute(std::string_view uri);

  const std::string& LastUrl() const { return str_; }

 private:
  std::string str_;
};
