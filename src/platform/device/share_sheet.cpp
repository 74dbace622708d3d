/*
 * Counts the request before writing its JSON record, so OpenCount includes attempts whose write
 * failed.
 */
#include "platform/device/share_sheet.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/io/files.h"

namespace Platform {

bool ShareSheet::Open(std::string_view text, std::string_view url, const std::string& image_path) {
  const size_t slash = image_path.find_last_of('/');
  // "out/shot.png" puts the record in "out"; a bare "shot.png" has no slash and uses the working
  // directory.
  const std::string dir = slash == std::string::npos ? std::string(".") : image_path.substr(0, slash);
  nlohmann::json record = {{"text", std::string(text)}, {"url", std::string(url)}, {"image", image_path}};
  const std::string body = record.dump();
  ++count_;
  if (!Files::AtomicWrite(dir + "/share.json", std::string_view(body))) {
    std::fprintf(stderr, "share: cannot write %s/share.json\n", dir.c_str());
    return false;
  }
  std::fprintf(stderr, "share: %s\n", body.c_str());
  return true;
}

}  // namespace Platform
