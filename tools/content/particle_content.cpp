/*
 * Renders the particle table's pictures one by one and saves each as a PNG under the assets
 * directory, stopping at the first failure.
 */
#include "tools/content/particle_content.h"

#include <cstdint>
#include <vector>

#include "framework/ae/ae_layer_particle.h"
#include "framework/ae/ae_model.h"
#include "platform/gfx/png.h"
#include "platform/io/files.h"

namespace ParticleContent {

// On false, pictures written before the failure stay on disk; `error` may be null and is left
// untouched on success.
bool WritePackage(const std::string& assets_dir, std::string* error) {
  if (!Platform::Files::CreateDirectories(assets_dir + "/Qv")) {
    if (error != nullptr) *error = "cannot create " + assets_dir + "/Qv";
    return false;
  }
  for (int no = 0; no < Qv::AE_PARTICLE_TEXTURE_MAX; ++no) {
    std::vector<uint8_t> rgba = Qv::AeParticleData::Picture(no, kSize);
    Platform::FlipRows(rgba, kSize, kSize);  // the picture's rows run from the bottom, a PNG's from the top
    // The resource name already carries its "Qv/" prefix, hence the directory made above.
    const std::string path = assets_dir + "/" + Qv::AeParticleData::ResourceName(no) + ".png";
    if (!Platform::WritePng(path, kSize, kSize, rgba.data())) {
      if (error != nullptr) *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace ParticleContent
