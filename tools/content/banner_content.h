#pragma once
// The banner pictures the development server's home and gacha replies name, written under
// <banner root>/<commit id>/<file name> as the banner loader fetches them. Each picture carries its own
// name in large letters.

#include <cstdint>
#include <string>
#include <vector>

namespace BannerContent {

struct Picture {
  std::string name;  // file name the server names
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

// Every banner the server names, in the order the replies name them.
std::vector<Picture> Pictures();

// Writes them all under `banner_root`/<commit>/.
bool Write(const std::string& banner_root, std::string* error = nullptr);

}  // namespace BannerContent
