#include "platform/device/open_url.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace Platform {

bool OpenUrl::Acceptable(std::string_view url) {
  size_t host = 0;
  if (url.starts_with("https://"))
    host = 8;
  else if (url.starts_with("http://"))
    host = 7;
  else
    return false;
  if (host >= url.size() || url[host] == '/' || url[host] == '?' || url[host] == '#') return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;  // the caller percent-encodes everything else
  }
  return true;
}

bool OpenUrl::Open(std::string_view url) {
  if (!Acceptable(url)) {
    SDL_Log("open url: refused address (%zu bytes)", url.size());
    return false;
  }
  ++count_;
  last_ = std::string(url);
  const char* open = std::getenv("QV_OPEN_URL");
  if (open != nullptr && std::string_view(open) == "1") {
    // SDL starts the desktop's opener with the address as its one argument (no shell).
    if (SDL_OpenURL(last_.c_str()) != 0) SDL_Log("open url: %s", SDL_GetError());
  }
  return true;
}

}  // namespace Platform
