/*
 * Checks an address's form, then records it before the environment decides whether the browser
 * opens, so the count rises either way.
 */
#include "platform/store_page.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace Platform {

namespace {

bool WebAddress(std::string_view url) {
  const bool scheme = url.starts_with("https://") || url.starts_with("http://");
  if (!scheme) return false;
  const size_t host = url.find("://") + 3;
  if (host >= url.size() || url[host] == '/') return false;
  for (const char c : url) {
    // Where char is signed, bytes from 0x80 up would otherwise compare as negative and be refused.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool StorePage::Open(std::string_view url) {
  if (!WebAddress(url)) {
    SDL_Log("store page: refused address (%zu bytes)", url.size());
    return false;
  }
  ++count_;
  last_ = std::string(url);
  const char* open = std::getenv("QV_OPEN_STORE_PAGE");
  if (open != nullptr && std::string_view(open) == "1") {
    if (SDL_OpenURL(last_.c_str()) != 0) SDL_Log("store page: %s", SDL_GetError());
  }
  return true;
}

}  // namespace Platform
