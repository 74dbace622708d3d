#pragma once
// Writes an AeModel in the Ae file layout that AeReader reads: used by tests, benchmarks, the fuzz seed
// corpus and the content builder. Sprite references are not written (the file names sprites only).

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ae/ae_model.h"
#include "framework/util/binary_builder.h"

namespace Qv {

class AeWriter {
 public:
  // The whole file.
  static std::vector<uint8_t> Write(const AeModel& model);
  static void Write(BinaryBuilder& out, const AeModel& model);
  // Pieces, for fixtures that build odd or broken files by hand.
  static void WriteLayer(BinaryBuilder& out, const AeLayerDef& layer);
  static void WriteRecord(BinaryBuilder& out, const AeFrameData& record, AeRecordForm form);
};

// Small helpers to build models in code.
AeLayerDef AeMakeLayer(std::string name, AeLayerKind kind, int32_t in_frame, int32_t out_frame,
                       std::string sprite = {});
// A 2D record: origin (wx, wy), x axis (xx, xy), y axis (yx, yy).
AeFrameData AeMake2d(int32_t frame, uint32_t color, float wx, float wy, float xx, float xy, float yx,
                     float yy);

}  // namespace Qv
