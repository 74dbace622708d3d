#pragma once
// One Ae animation file as read: timeline, markers and layer records. Immutable once read and shared by
// every player made from it (std::shared_ptr<const AeModel>), so a file that hundreds of players use is
// parsed once; the playback state lives in each player.
//
// File layout (little-endian, no padding): cstr header, i32 last frame, i32 marker count, markers
// (cstr name, i32 start, i32 end), i32 layer count, layers (cstr name, layer record). See ae_reader.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/draw/color_ex.h"

namespace Qv {

class Atlas;

// Kind byte of a layer record. Values above 10 are not part of the format.
enum class AeLayerKind : uint8_t {
  SPRITE = 0,
  SPRITE3D = 1,
  MASK = 2,
  PARTICLE = 3,
  PARTICLE3D = 4,
  TEXT = 5,
  TEXT3D = 6,
  AE = 7,
  EVENT = 8,
  BUTTON = 9,
  NUMBER = 10,
};
inline constexpr int AE_LAYER_KIND_MAX = 10;

// Shape of the frame records a layer kind carries.
enum class AeRecordForm : uint8_t { FORM_2D, FORM_3D, PARTICLE, PARTICLE3D, TEXT };
AeRecordForm RecordFormOf(AeLayerKind kind);
// Bytes per record of a form (frame i16 + colour u32 + the form's fields).
int RecordSize(AeRecordForm form);

// One key frame of a layer. Fields a form does not read stay 0.
struct AeFrameData {
  uint8_t Attr = 0;  // Qv::Attribute, checked < 5 by the reader
  int32_t Frame = 0;
  ColorEx Color{0u};
  ColorEx Color2{0u};
  float XX = 0, XY = 0, XZ = 0, XW = 0;
  float YX = 0, YY = 0, YZ = 0, YW = 0;
  float WX = 0, WY = 0, WZ = 0, WW = 0;
  bool operator==(const AeFrameData&) const = default;
};

struct AeMarker {
  int32_t StartFrame = 0;
  int32_t EndFrame = 0;
  AeMarker() = default;
  AeMarker(int32_t start_frame, int32_t end_frame) : StartFrame(start_frame), EndFrame(end_frame) {}
  bool operator==(const AeMarker&) const = default;
};

// A sprite found by name in the atlas list the file was read with: atlas index in that list and sprite
// index in that atlas; both -1 when no atlas holds the name.
struct AeSpriteRef {
  int32_t atlas = -1;
  int32_t no = -1;
  bool Valid() const { return atlas >= 0 && no >= 0; }
  bool operator==(const AeSpriteRef&) const = default;
};

// Text alignment as the file stores it (0 centre, 1 left, other right); mapped, never cast, to the
// text style's Left 0 / Center 1 / Right 2 by AeTextAlignment().
int AeTextAlignment(uint8_t file_byte);

inline constexpr uint8_t AE_PARTICLE_TEXTURE_SPRITE = 0xFF;  // kind 4 texture mode: use the layer sprite
inline constexpr int AE_PARTICLE_TEXTURE_MAX = 5;
inline constexpr int AE_PARTICLE_FADE_MAX = 5;  // fade curves 0..5
inline constexpr int32_t AE_PARTICLE_BUFFER_MIN = 2;
inline constexpr int32_t AE_PARTICLE_BUFFER_MAX = 1 << 16;
inline constexpr int AE_NUMBER_GLYPH_MAX = 32;
inline constexpr int AE_NUMBER_DIGIT_MAX = 31;  // plus the minus sign fills the 32 glyph entries
inline constexpr int AE_ATTRIBUTE_MAX = 5;      // NORMAL, PLUS, SCREEN, SEPIA, MONOCHROME

struct AeLayerDef {
  std::string name;
  int32_t in_frame = 0;
  int32_t out_frame = 0;
  std::string sprite_name;
  float W = 0;
  float H = 0;
  uint8_t attr = 0;
  int16_t anime_count = 0;
  int16_t anime_wait = 0;
  AeLayerKind kind = AeLayerKind::SPRITE;

  // Kind fields (only those of the layer's kind are meaningful).
  bool ztest_off = false;                             // 1, 6
  int32_t buf_size = 0;                               // 3, 4
  int32_t unused = 0;                                 // 3, 4: kept so the writer reproduces the file
  uint8_t tex_no = 0;                                 // 3: particle texture; 4: texture mode (0xFF = sprite)
  uint8_t fade = 0;                                   // 3: fade curve
  float gravity_x = 0, gravity_y = 0, gravity_z = 0;  // 4
  float fade_rate = 0;                                // 4
  uint8_t align = 0;                                  // 5, 6: file byte (see AeTextAlignment)
  float outline_width = 0;                            // 5, 6
  ColorEx outline_color{0u};                          // 5, 6
  bool right = false;                                 // 10
  uint8_t digit = 0;                                  // 10

  // Resolved at read time against the atlas list.
  AeSpriteRef sprite;
  AeSpriteRef sprite_on;  // button: the "On" companion in the same atlas

  // The k records in ascending frame order. The end record that bounds the search (Frame = last frame
  // + 1, all else 0) is the model's end_record, shared by every layer.
  std::vector<AeFrameData> frames;
};

struct AeModel {
  std::string header;
  int32_t last_frame = 0;
  std::vector<AeMarker> markers;
  std::vector<std::string> marker_names;
  std::unordered_map<std::string, int> marker_dic;
  std::vector<AeLayerDef> layers;
  AeFrameData end_record;
  std::unordered_map<std::string, int> layer_dic;  // first layer of a name
  // The atlases the sprite references index. Held so a shared model never outlives its sprites' records.
  std::vector<std::shared_ptr<Atlas>> atlases;

  int MarkerNo(const std::string& name) const;  // -1 when absent
  int LayerNo(const std::string& name) const;   // -1 when absent
};

using AeModelPtr = std::shared_ptr<const AeModel>;

}  // namespace Qv
