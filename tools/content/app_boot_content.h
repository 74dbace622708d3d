#pragma once
// Development package resources of the boot scene: the terms splash (its Ae file and atlas), the
// splash picture and the corporate logo atlases. Placeholder pictures (flat colours); the layer and
// sprite order is the one the game addresses through AeId::Terms and AtlasId::Terms.

#include <cstdint>
#include <string>
#include <vector>

namespace AppBootContent {

// Size of the terms picture in virtual pixels, centred on the animation's position.
inline constexpr float kTermsW = 1600;
inline constexpr float kTermsH = 900;
inline constexpr int kTermsFrames = 59;  // last frame of the terms animation (it loops)

// "PkgAtlas/Terms": sprite 0 TermsFont.
std::vector<uint8_t> TermsAtlas();
// "PkgAe/Terms": layer 0 TermsFont showing that sprite, no markers.
std::vector<uint8_t> TermsAe();
// "PkgAtlas/Splash": sprite 0 Splash.
std::vector<uint8_t> SplashAtlas();
// "PkgAtlas/CorporateLogo": sprite 0 CorporateLogo.
std::vector<uint8_t> CorporateLogoAtlas();

// Writes the four resources under <assets_dir>/PkgAe and <assets_dir>/PkgAtlas as .bytes files; false
// (with a reason in *error when given) when a file could not be written.
bool WritePackage(const std::string& assets_dir, std::string* error = nullptr);

}  // namespace AppBootContent
