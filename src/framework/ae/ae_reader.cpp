/*
 * Turns the bytes of an Ae file into an AeModel, or into an error text with a null model. Read
 * checks that the reader has data, then one Parser walks the bytes once, front to back: header and
 * last frame, markers, then each layer with its common fields, kind-specific fields and frame
 * records. Parser's methods share the reader's position and error_, so the order of the calls is
 * the file's layout. Each count is checked against the bytes left before memory is sized from it.
 */
#include "framework/ae/ae_reader.h"

#include <bit>
#include <limits>

#include "framework/util/binary_reader.h"

namespace Qv {

// The kind alone decides the record layout, and both ReadLayer and AeWriter::WriteLayer ask here,
// so the two sides agree. Kinds not listed, such as MASK, BUTTON and NUMBER, use the 2D form.
AeRecordForm RecordFormOf(AeLayerKind kind) {
  switch (kind) {
    case AeLayerKind::SPRITE3D:
    case AeLayerKind::TEXT3D:
      return AeRecordForm::FORM_3D;
    case AeLayerKind::PARTICLE:
      return AeRecordForm::PARTICLE;
    case AeLayerKind::PARTICLE3D:
      return AeRecordForm::PARTICLE3D;
    case AeLayerKind::TEXT:
      return AeRecordForm::TEXT;
    default:
      return AeRecordForm::FORM_2D;
  }
}

// Bytes one record takes in the file, which must equal what ReadRecord consumes. A 16-bit frame
// and a 32-bit color make 6; 2D adds six floats, 6 + 24 = 30. PARTICLE has eleven floats and a
// second color, 6 + 44 + 4 = 54; TEXT has six floats and a 16-bit color, 6 + 24 + 2 = 32.
int RecordSize(AeRecordForm form) {
  switch (form) {
    case AeRecordForm::FORM_2D:
      return 30;
    case AeRecordForm::FORM_3D:
      return 54;
    case AeRecordForm::PARTICLE:
      return 54;
    case AeRecordForm::PARTICLE3D:
      return 58;
    case AeRecordForm::TEXT:
      return 32;
  }
  return 30;
}

// Parser keeps the raw byte in align, so the mapping is left to users of the model. File bytes 0,
// 1, 2 give 1, 0, 2, and larger bytes also count as right.
int AeTextAlignment(uint8_t file_byte) {
  // Text style alignment: Left 0, Center 1, Right 2.
  if (file_byte == 0) return 1;
  if (file_byte == 1) return 0;
  return 2;
}

int AeModel::MarkerNo(const std::string& name) const {
  const auto it = marker_dic.find(name);
  return it == marker_dic.end() ? -1 : it->second;
}

int AeModel::LayerNo(const std::string& name) const {
  const auto it = layer_dic.find(name);
  return it == layer_dic.end() ? -1 : it->second;
}

namespace {

// Smallest encodings, used to refuse counts the remaining bytes cannot hold before allocating.
constexpr size_t kMinMarkerBytes = 1 + 4 + 4;
// In file order from name to kind, 28 bytes with both strings at one byte each. Kind-specific
// fields and frame records are not counted, so it stays a lower bound for every kind.
constexpr size_t kMinLayerBytes = 1 + 4 + 4 + 1 + 4 + 4 + 1 + 2 + 2 + 4 + 1;

// The sign test is needed: the smallest int32 casts to 0x80000000, which has a single bit set and
// would pass.
bool IsPowerOfTwo(int32_t v) {
  return v > 0 && std::has_single_bit(static_cast<uint32_t>(v));
}

// Serves one Run: error_ is not cleared between calls, and the reader and lookup are held by
// reference, so they must outlive it.
class Parser {
 public:
  Parser(BinaryReader& r, const AeSpriteLookup& sprites) : r_(r), sprites_(sprites) {}

  AeReadResult Run() {
    auto model = std::make_shared<AeModel>();
    if (!ReadModel(*model)) return AeReadResult{nullptr, error_};
    return AeReadResult{std::move(model), {}};
  }

 private:
  // Keeps the first reason and returns false, so a check can end with return Fail(...).
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }
  bool Short() { return Fail("file ends early"); }

  // An index outside its atlas counts as not found, and the search goes on to the next atlas.
  AeSpriteRef Lookup(const std::string& name) const {
    if (name.empty()) return {};
    const int count = sprites_.AtlasCount();
    for (int a = 0; a < count; ++a) {
      const int no = sprites_.Find(a, name);
      if (no >= 0 && no < sprites_.Length(a)) return AeSpriteRef{a, no};
    }
    return {};
  }

  // A run of `count` sprites from `ref` must lie inside its atlas.
  bool RunFits(const AeSpriteRef& ref, int64_t count) const {
    // The 64-bit count keeps the sum from overflowing. With ref.no 5 and count 10 the run covers 5
    // to 14, so the atlas needs at least 15 sprites.
    return ref.Valid() && count >= 0 && ref.no + count <= sprites_.Length(ref.atlas);
  }

  bool ReadModel(AeModel& m) {
    m.header = r_.GetStringAscii();
    m.last_frame = r_.GetInt();
    if (r_.Error()) return Short();
    // The end record sits one past the last frame (120 gives 121), so the largest int32 is refused
    // before the addition could overflow.
    if (m.last_frame == std::numeric_limits<int32_t>::max()) return Fail("last frame out of range");
    m.end_record = AeFrameData{};
    m.end_record.Frame = m.last_frame + 1;

    const int32_t marker_count = r_.GetInt();
    if (r_.Error()) return Short();
    // The product is taken in 64 bits so a huge count cannot wrap past the test. With 90 bytes
    // left at most 10 markers pass, which also bounds the two reserves.
    if (marker_count < 0 || static_cast<uint64_t>(marker_count) * kMinMarkerBytes > r_.Remaining())
      return Fail("marker count out of range");
    m.markers.reserve(marker_count);
    m.marker_names.reserve(marker_count);
    for (int32_t i = 0; i < marker_count; ++i) {
      std::string name = r_.GetStringAscii();
      const int32_t start = r_.GetInt();
      const int32_t end = r_.GetInt();
      if (r_.Error()) return Short();
      // emplace copies the name, which is still needed for the message and for the move below.
      if (!m.marker_dic.emplace(name, i).second) return Fail("duplicate marker name \"" + name + "\"");
      m.markers.emplace_back(start, end);
      m.marker_names.push_back(std::move(name));
    }

    const int32_t layer_count = r_.GetInt();
    if (r_.Error()) return Short();
    if (layer_count < 0 || static_cast<uint64_t>(layer_count) * kMinLayerBytes > r_.Remaining())
      return Fail("layer count out of range");
    m.layers.resize(layer_count);
    for (int32_t i = 0; i < layer_count; ++i) {
      AeLayerDef& layer = m.layers[i];
      layer.name = r_.GetStringAscii();
      if (r_.Error()) return Short();
      m.layer_dic.emplace(layer.name, i);  // the first layer of a name keeps it
      if (!ReadLayer(layer)) {
        // ReadLayer has set error_ by now; the prefix gives, for example, "layer 3: file ends
        // early".
        error_ = "layer " + std::to_string(i) + ": " + error_;
        return false;
      }
    }
    return true;
  }

  bool ReadLayer(AeLayerDef& l) {
    l.in_frame = r_.GetInt();
    l.out_frame = r_.GetInt();
    l.sprite_name = r_.GetStringAscii();
    l.W = r_.GetFloat();
    l.H = r_.GetFloat();
    l.attr = r_.GetByte();
    l.anime_count = r_.GetShort();
    l.anime_wait = r_.GetShort();
    // The record count precedes the kind in the file but can be judged only once the kind has
    // fixed the record size, so it is held until then.
    const int32_t k = r_.GetInt();
    const uint8_t kind = r_.GetByte();
    // Tested before the values are judged, so a truncated file is not blamed on a bad attribute or
    // kind.
    if (r_.Error()) return Short();
    if (l.attr >= AE_ATTRIBUTE_MAX) return Fail("attribute out of range");
    if (l.anime_count < 0) return Fail("animation count out of range");
    if (kind > AE_LAYER_KIND_MAX) return Fail("unknown layer kind " + std::to_string(kind));
    l.kind = static_cast<AeLayerKind>(kind);
    // Resolved before CheckKind, which decides for each kind if a missing sprite is an error.
    l.sprite = Lookup(l.sprite_name);

    if (!ReadKindFields(l)) return false;
    if (r_.Error()) return Short();
    if (!CheckKind(l)) return false;

    const AeRecordForm form = RecordFormOf(l.kind);
    // With 300 bytes left, a 2D layer may have at most 10 records; the resize relies on this
    // bound.
    if (k < 0 || static_cast<uint64_t>(k) * RecordSize(form) > r_.Remaining())
      return Fail("frame record count out of range");
    l.frames.resize(k);
    for (int32_t i = 0; i < k; ++i) ReadRecord(l.frames[i], form, l.attr);
    if (r_.Error()) return Short();
    return true;
  }

  // Reads only, in the order AeWriter::WriteLayer writes. The caller then tests the reader's error
  // and has CheckKind judge the values.
  bool ReadKindFields(AeLayerDef& l) {
    switch (l.kind) {
      case AeLayerKind::SPRITE3D:
        l.ztest_off = r_.GetByte() != 0;
        break;
      case AeLayerKind::PARTICLE:
        l.buf_size = r_.GetInt();
        l.unused = r_.GetInt();
        l.tex_no = r_.GetByte();
        l.fade = r_.GetByte();
        break;
      case AeLayerKind::PARTICLE3D:
        l.buf_size = r_.GetInt();
        l.unused = r_.GetInt();
        l.tex_no = r_.GetByte();
        l.gravity_x = r_.GetFloat();
        l.gravity_y = r_.GetFloat();
        l.gravity_z = r_.GetFloat();
        l.fade_rate = r_.GetFloat();
        break;
      case AeLayerKind::TEXT3D:
        l.ztest_off = r_.GetByte() != 0;
        [[fallthrough]];
      case AeLayerKind::TEXT:
        l.align = r_.GetByte();
        l.outline_width = r_.GetFloat();
        l.outline_color = ColorEx(r_.GetUInt());
        break;
      case AeLayerKind::NUMBER:
        l.right = r_.GetByte() != 0;
        l.digit = r_.GetByte();
        break;
      default:
        break;
    }
    return true;
  }

  // Needs the sprite resolved and the kind fields read. Besides refusing bad values, it fills
  // sprite_on for buttons.
  bool CheckKind(AeLayerDef& l) {
    switch (l.kind) {
      case AeLayerKind::SPRITE:
      case AeLayerKind::SPRITE3D:
        // Missing sprites are allowed here: the layer draws nothing.
        if (l.sprite.Valid() && l.anime_count > 0 && !RunFits(l.sprite, l.anime_count))
          return Fail("animation runs past the atlas");
        return true;
      case AeLayerKind::MASK:
        if (!l.sprite_name.empty() && !l.sprite.Valid()) return Fail("mask sprite missing");
        return true;
      case AeLayerKind::PARTICLE:
        if (!IsPowerOfTwo(l.buf_size) || l.buf_size < AE_PARTICLE_BUFFER_MIN ||
            l.buf_size > AE_PARTICLE_BUFFER_MAX)
          return Fail("particle buffer size out of range");
        if (l.tex_no >= AE_PARTICLE_TEXTURE_MAX) return Fail("particle texture out of range");
        if (l.fade > AE_PARTICLE_FADE_MAX) return Fail("particle fade curve out of range");
        return true;
      case AeLayerKind::PARTICLE3D:
        if (!IsPowerOfTwo(l.buf_size) || l.buf_size < AE_PARTICLE_BUFFER_MIN ||
            l.buf_size > AE_PARTICLE_BUFFER_MAX)
          return Fail("particle buffer size out of range");
        // This value calls for the layer's own sprite, so it is tested before the table limit. An
        // anime_count of 0 or 1 needs no run check, because a resolved sprite already lies inside
        // its atlas.
        if (l.tex_no == AE_PARTICLE_TEXTURE_SPRITE) {
          if (!l.sprite.Valid()) return Fail("particle sprite missing");
          if (l.anime_count >= 2 && !RunFits(l.sprite, l.anime_count))
            return Fail("animation runs past the atlas");
        } else if (l.tex_no >= AE_PARTICLE_TEXTURE_MAX) {
          return Fail("particle texture out of range");
        }
        return true;
      case AeLayerKind::BUTTON:
        if (l.sprite_name.empty()) return true;
        if (!l.sprite.Valid()) return Fail("button sprite missing");
        {
          // A sprite "Start" looks for "StartOn" in the same atlas only. If there is none,
          // sprite_on keeps its default and the button is still accepted.
          const int on = sprites_.Find(l.sprite.atlas, l.sprite_name + "On");
          if (on >= 0 && on < sprites_.Length(l.sprite.atlas)) l.sprite_on = AeSpriteRef{l.sprite.atlas, on};
        }
        return true;
      case AeLayerKind::NUMBER:
        if (!l.sprite.Valid()) return Fail("number glyph sprite missing");
        if (l.digit > AE_NUMBER_DIGIT_MAX) return Fail("digit count out of range");
        // The ten digit glyphs must exist; point and minus are checked when drawn.
        if (!RunFits(l.sprite, 10)) return Fail("digit glyphs run past the atlas");
        return true;
      default:
        return true;
    }
  }

  // Consumes exactly RecordSize(form) bytes; change both together, along with
  // AeWriter::WriteRecord. The comma operator evaluates left to right, so the floats are read in
  // file order.
  void ReadRecord(AeFrameData& f, AeRecordForm form, uint8_t attr) {
    f.Attr = attr;
    f.Frame = r_.GetShort();
    f.Color = ColorEx(r_.GetUInt());
    switch (form) {
      case AeRecordForm::FORM_2D:
        f.XX = r_.GetFloat(), f.XY = r_.GetFloat();
        f.YX = r_.GetFloat(), f.YY = r_.GetFloat();
        f.WX = r_.GetFloat(), f.WY = r_.GetFloat();
        break;
      case AeRecordForm::FORM_3D:
      case AeRecordForm::PARTICLE3D:
        f.XX = r_.GetFloat(), f.XY = r_.GetFloat(), f.XZ = r_.GetFloat(), f.XW = r_.GetFloat();
        f.YX = r_.GetFloat(), f.YY = r_.GetFloat(), f.YZ = r_.GetFloat(), f.YW = r_.GetFloat();
        f.WX = r_.GetFloat(), f.WY = r_.GetFloat(), f.WZ = r_.GetFloat(), f.WW = r_.GetFloat();
        if (form == AeRecordForm::PARTICLE3D) f.Color2 = ColorEx(r_.GetUInt());
        break;
      case AeRecordForm::PARTICLE:
        // There is no WW here; the second color takes its four bytes, so the size equals the 3D
        // form's.
        f.XX = r_.GetFloat(), f.XY = r_.GetFloat(), f.XZ = r_.GetFloat(), f.XW = r_.GetFloat();
        f.YX = r_.GetFloat(), f.YY = r_.GetFloat(), f.YZ = r_.GetFloat(), f.YW = r_.GetFloat();
        f.WX = r_.GetFloat(), f.WY = r_.GetFloat(), f.WZ = r_.GetFloat();
        f.Color2 = ColorEx(r_.GetUInt());
        break;
      case AeRecordForm::TEXT:
        f.XX = r_.GetFloat(), f.XY = r_.GetFloat(), f.XZ = r_.GetFloat(), f.XW = r_.GetFloat();
        f.YX = r_.GetFloat(), f.YY = r_.GetFloat();
        // Stored sign-extended: 0xFFFF reads back as 0xFFFFFFFF.
        f.Color2 = ColorEx(static_cast<uint32_t>(static_cast<int32_t>(r_.GetShort())));
        break;
    }
  }

  BinaryReader& r_;
  const AeSpriteLookup& sprites_;
  std::string error_;
};

}  // namespace

// On success the reader is left just after the last layer; bytes beyond that are not examined.
AeReadResult AeReader::Read(BinaryReader& reader, const AeSpriteLookup& sprites) {
  if (!reader.Ready()) return AeReadResult{nullptr, "reader has no data"};
  return Parser(reader, sprites).Run();
}

AeReadResult AeReader::Read(std::span<const uint8_t> bytes, const AeSpriteLookup& sprites) {
  BinaryReader reader(bytes);
  return Read(reader, sprites);
}

}  // namespace Qv
