#include "platform/device/store_page.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/device/open_url.h"

namespace Platform {

bool StorePage::Open(std::string_view url) {
  // The store page is a web page like any other: the same address check and the same opener.
  if (!OpenUrl::Acceptable(url)) {
    SDL_Log("store page: refused address (%zu bytes)", url.size());
    return false;
  }
  ++count_;
  last_ = std::string(url);
  return OpenUrl::Open(url);
}

}  // namespace Platform
