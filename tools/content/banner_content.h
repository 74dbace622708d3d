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

// Where a picture's words lie: none in the top kWordsTop nor the bottom kWordsBottom of its height, so a
// strip that trims its edges still shows them whole.
inline constexpr float kWordsTop = 0.18f;
inline constexpr float kWordsBottom = 0.1f;

// Every banner the server names, in the order the replies name them.
std::vector<Picture> Pictures();

// Writes them all under `banner_root`/<commit>/.
bool Write(const std::string& banner_root, std::string* error = nullptr);

}  // namespace BannerContent
