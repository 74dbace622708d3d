/*
 * Serializes an AeModel into the byte layout that AeReader parses, and offers small helpers to
 * build layers and 2D records in code. Write emits header, markers and layers, WriteLayer picks
 * the kind's extra fields, and WriteRecord follows the form RecordFormOf gives. The order of the
 * Add calls is the format, so a change here needs the same change in the reader. Name tables, the
 * end record and resolved sprites are not written, because reading rebuilds them.
 */
#include "framework/ae/ae_writer.h"

#include "framework/ae/ae_reader.h"

namespace Qv {

void AeWriter::WriteRecord(BinaryBuilder& out, const AeFrameData& f, AeRecordForm form) {
  // Stored in 16 bits, so the frame must lie in -32768 to 32767 to read back unchanged. The
  // record's Attr is not written; the reader copies it from the layer.
  out.Add(static_cast<int16_t>(f.Frame));
  out.Add(f.Color.v);
  switch (form) {
    case AeRecordForm::FORM_2D:
      for (float v : {f.XX, f.XY, f.YX, f.YY, f.WX, f.WY}) out.Add(v);
      break;
    case AeRecordForm::FORM_3D:
    case AeRecordForm::PARTICLE3D:
      for (float v : {f.XX, f.XY, f.XZ, f.XW, f.YX, f.YY, f.YZ, f.YW, f.WX, f.WY, f.WZ, f.WW}) out.Add(v);
      if (form == AeRecordForm::PARTICLE3D) out.Add(f.Color2.v);
      break;
    case AeRecordForm::PARTICLE:
      for (float v : {f.XX, f.XY, f.XZ, f.XW, f.YX, f.YY, f.YZ, f.YW, f.WX, f.WY, f.WZ}) out.Add(v);
      out.Add(f.Color2.v);
      break;
    case AeRecordForm::TEXT:
      for (float v : {f.XX, f.XY, f.XZ, f.XW, f.YX, f.YY}) out.Add(v);
      // Only the low half is kept and the reader sign-extends it: 0xFFFFFFFF is written as 0xFFFF
      // and comes back whole.
      out.Add(static_cast<int16_t>(f.Color2.v & 0xFFFFu));
      break;
  }
}

void AeWriter::WriteLayer(BinaryBuilder& out, const AeLayerDef& l) {
  out.AddAscii(l.name);
  out.Add(l.in_frame);
  out.Add(l.out_frame);
  out.AddAscii(l.sprite_name);
  out.Add(l.W);
  out.Add(l.H);
  out.Add(l.attr);
  out.Add(l.anime_count);
  out.Add(l.anime_wait);
  // The count goes before the kind and its fields, although the records themselves come last.
  out.Add(static_cast<int32_t>(l.frames.size()));
  out.Add(static_cast<uint8_t>(l.kind));
  switch (l.kind) {
    case AeLayerKind::SPRITE3D:
      out.Add(static_cast<uint8_t>(l.ztest_off ? 1 : 0));
      break;
    case AeLayerKind::PARTICLE:
      out.Add(l.buf_size);
      out.Add(l.unused);
      out.Add(l.tex_no);
      out.Add(l.fade);
      break;
    case AeLayerKind::PARTICLE3D:
      out.Add(l.buf_size);
      out.Add(l.unused);
      out.Add(l.tex_no);
      out.Add(l.gravity_x);
      out.Add(l.gravity_y);
      out.Add(l.gravity_z);
      out.Add(l.fade_rate);
      break;
    case AeLayerKind::TEXT3D:
      out.Add(static_cast<uint8_t>(l.ztest_off ? 1 : 0));
      [[fallthrough]];
    case AeLayerKind::TEXT:
      out.Add(l.align);
      out.Add(l.outline_width);
      out.Add(l.outline_color.v);
      break;
    case AeLayerKind::NUMBER:
      out.Add(static_cast<uint8_t>(l.right ? 1 : 0));
      out.Add(l.digit);
      break;
    default:
      break;
  }
  const AeRecordForm form = RecordFormOf(l.kind);
  for (const AeFrameData& f : l.frames) WriteRecord(out, f, form);
}

void AeWriter::Write(BinaryBuilder& out, const AeModel& m) {
  out.AddAscii(m.header.empty() ? std::string(AeReader::VERSION) : m.header);
  out.Add(m.last_frame);
  out.Add(static_cast<int32_t>(m.markers.size()));
  for (size_t i = 0; i < m.markers.size(); ++i) {
    // A marker without a name entry gets an empty name. The reader refuses duplicate names, so at
    // most one marker may end up unnamed.
    out.AddAscii(i < m.marker_names.size() ? m.marker_names[i] : std::string());
    out.Add(m.markers[i].StartFrame);
    out.Add(m.markers[i].EndFrame);
  }
  out.Add(static_cast<int32_t>(m.layers.size()));
  for (const AeLayerDef& l : m.layers) WriteLayer(out, l);
}

std::vector<uint8_t> AeWriter::Write(const AeModel& model) {
  BinaryBuilder out;
  Write(out, model);
  return out.GetArray();
}

// Frames, size and kind-specific fields keep AeLayerDef's defaults for the caller to set; a
// particle layer, for instance, reads back only with a power-of-two buf_size within the limits.
AeLayerDef AeMakeLayer(std::string name, AeLayerKind kind, int32_t in_frame, int32_t out_frame,
                       std::string sprite) {
  AeLayerDef l;
  l.name = std::move(name);
  l.kind = kind;
  l.in_frame = in_frame;
  l.out_frame = out_frame;
  l.sprite_name = std::move(sprite);
  return l;
}

// Fills just what the 2D form stores. Note the argument order: wx and wy come first here but last
// in the file.
AeFrameData AeMake2d(int32_t frame, uint32_t color, float wx, float wy, float xx, float xy, float yx,
                     float yy) {
  AeFrameData f;
  f.Frame = frame;
  f.Color = ColorEx(color);
  f.WX = wx, f.WY = wy, f.XX = xx, f.XY = xy, f.YX = yx, f.YY = yy;
  return f;
}

}  // namespace Qv
