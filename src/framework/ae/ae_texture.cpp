/*
 * Turns a sprite handle into its atlas record, checking atlas and index first.
 */
#include "framework/ae/ae_texture.h"

#include "framework/draw/atlas.h"

namespace Qv {

AeTexture::operator bool() const {
  return atlas && no >= 0 && no < atlas->Length();
}

const Atlas::Texture* AeTexture::Get() const {
  return *this ? &atlas->Item(no) : nullptr;
}

}  // namespace Qv
