/*
 * Writes models with AeWriter, reads them back with AeReader and checks the fields, the byte
 * layout, the sprite lookups and the refusal of bad files. FakeSprites supplies atlas names and
 * positions, OneOfEachKind supplies a layer of each kind, and AsRead reduces a full record to what
 * its form can store, which gives the expected value after a round trip. The refusal tests first
 * prove that an unedited file reads well, then change one thing at a time, so a failure can be
 * tied to that change.
 */
#include "framework/ae/ae_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/ae/ae_writer.h"
#include "framework/util/binary_builder.h"

namespace Qv {
namespace {

// Atlases as plain name tables, so the reader runs without textures.
class FakeSprites final : public AeSpriteLookup {
 public:
  // The outer position is the atlas number and the inner one the sprite index, the two numbers an
  // AeSpriteRef holds.
  std::vector<std::vector<std::string>> atlases;
  int AtlasCount() const override { return static_cast<int>(atlases.size()); }
  // Gives the first match in that one atlas, or -1 if the name is absent. An atlas number out of
  // range throws from at().
  int Find(int a, const std::string& name) const override {
    const auto& list = atlases.at(a);
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == name) return static_cast<int>(i);
    return -1;
  }
  int Length(int a) const override { return static_cast<int>(atlases.at(a).size()); }
};

// Order and length matter to the tests. The first atlas has 19 sprites: btnOn is 2, num0 to num9
// are 3 to 12, and anim0 to anim2 are 16 to 18, the very end. Inserting or appending names shifts
// the expected references or makes the past-the-end cases valid.
FakeSprites TestSprites() {
  FakeSprites s;
  s.atlases.push_back({"spr", "btn", "btnOn", "num0", "num1", "num2", "num3", "num4", "num5", "num6", "num7",
                       "num8", "num9", "numDot", "numMinus", "mask", "anim0", "anim1", "anim2"});
  s.atlases.push_back({"other", "plainOn", "plain"});
  return s;
}

// Gives each float its own value, so swapped or skipped fields show up: base 1 yields XX = 1, XY =
// 1.5 and so on to WW = 6.5. Halves are exact in a float, which lets the tests compare with
// equality.
AeFrameData Record(int frame, float base) {
  AeFrameData f;
  f.Frame = frame;
  f.Color = ColorEx(0x11223344u + frame);
  float* fields[] = {&f.XX, &f.XY, &f.XZ, &f.XW, &f.YX, &f.YY, &f.YZ, &f.YW, &f.WX, &f.WY, &f.WZ, &f.WW};
  for (int i = 0; i < 12; ++i) *fields[i] = base + i * 0.5f;
  f.Color2 = ColorEx(0xA1B2C3D4u);
  return f;
}

// What the reader keeps of a full record for each form.
AeFrameData AsRead(AeFrameData f, AeRecordForm form, uint8_t attr) {
  // The attribute is stored once per layer, not in the record, so the reader copies the layer's
  // value into each frame.
  f.Attr = attr;
  switch (form) {
    case AeRecordForm::FORM_2D:
      f.Color2 = ColorEx(0u);
      f.XZ = f.XW = f.YZ = f.YW = f.WZ = f.WW = 0;
      {
        // 2D keeps XX XY YX YY WX WY.
      }
      break;
    case AeRecordForm::FORM_3D:
      f.Color2 = ColorEx(0u);
      break;
    // This form has room for the second colour but for only eleven of the twelve floats.
    case AeRecordForm::PARTICLE:
      f.WW = 0;
      break;
    case AeRecordForm::PARTICLE3D:
      break;
    // Text keeps the first six floats and the low 16 bits of the second colour, widened with their
    // sign: 0xA1B2C3D4 is cut to 0xC3D4 and becomes 0xFFFFC3D4.
    case AeRecordForm::TEXT:
      f.YZ = f.YW = f.WX = f.WY = f.WZ = f.WW = 0;
      f.Color2 =
          ColorEx(static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(f.Color2.v & 0xFFFF))));
      break;
  }
  return f;
}

// The order of the layers is part of the test: EveryKindRoundTrips looks up 0, 9 and 10 as the
// sprite, the button and the number, so new layers belong at the end.
AeModel OneOfEachKind() {
  AeModel m;
  m.last_frame = 120;
  m.markers = {{0, 60}, {60, 120}};
  m.marker_names = {"in", "loop"};
  auto add = [&](AeLayerDef l) {
    l.W = 100.5f;
    l.H = 31.9f;
    // Runs through 0 to 4, the accepted attributes; 5 is refused. The size read here is the index
    // the layer is about to get, as it has not been pushed yet.
    l.attr = static_cast<uint8_t>(m.layers.size() % 5);
    for (int i = 0; i < 3; ++i) l.frames.push_back(Record(i * 10, static_cast<float>(m.layers.size()) + i));
    m.layers.push_back(std::move(l));
  };
  add(AeMakeLayer("sprite", AeLayerKind::SPRITE, 0, 120, "spr"));
  auto s3 = AeMakeLayer("sprite3d", AeLayerKind::SPRITE3D, 0, 120, "anim0");
  // Starting at anim0, index 16, three pictures end exactly at the atlas's last sprite, the
  // largest count that fits.
  s3.anime_count = 3;
  s3.anime_wait = 2;
  s3.ztest_off = true;
  add(s3);
  add(AeMakeLayer("mask", AeLayerKind::MASK, 0, 120, "mask"));
  auto p = AeMakeLayer("particle", AeLayerKind::PARTICLE, 0, 120);
  p.buf_size = 1024;
  // A value other than the default proves that the field is carried through and not dropped.
  p.unused = 77;
  p.tex_no = 4;
  p.fade = 5;
  add(p);
  auto p3 = AeMakeLayer("particle3d", AeLayerKind::PARTICLE3D, 0, 120, "anim0");
  p3.buf_size = 256;
  // This texture number makes the sprite name matter: the layer is refused if the name is not
  // found.
  p3.tex_no = AE_PARTICLE_TEXTURE_SPRITE;
  p3.anime_count = 3;
  p3.gravity_x = 0.5f, p3.gravity_y = -1.0f, p3.gravity_z = 2.0f;
  p3.fade_rate = 0.1f;
  add(p3);
  auto t = AeMakeLayer("text", AeLayerKind::TEXT, 0, 120);
  t.align = 7;
  t.outline_width = 2.5f;
  t.outline_color = ColorEx(0x102030FFu);
  add(t);
  auto t3 = AeMakeLayer("text3d", AeLayerKind::TEXT3D, 0, 120);
  t3.ztest_off = true;
  t3.align = 1;
  add(t3);
  add(AeMakeLayer("nested", AeLayerKind::AE, 0, 120));
  add(AeMakeLayer("event", AeLayerKind::EVENT, 0, 120));
  add(AeMakeLayer("button", AeLayerKind::BUTTON, 0, 120, "btn"));
  auto n = AeMakeLayer("number", AeLayerKind::NUMBER, 0, 120, "num0");
  n.right = true;
  n.digit = 3;
  add(n);
  return m;
}

TEST(AeReader, EveryKindRoundTrips) {
  const AeModel src = OneOfEachKind();
  const std::vector<uint8_t> bytes = AeWriter::Write(src);
  const FakeSprites sprites = TestSprites();
  const AeReadResult r = AeReader::Read(bytes, sprites);
  ASSERT_TRUE(r.Ok()) << r.error;
  const AeModel& m = *r.model;
  EXPECT_EQ(m.header, "Qv1.21 ");
  EXPECT_EQ(m.last_frame, 120);
  EXPECT_EQ(m.markers, src.markers);
  EXPECT_EQ(m.marker_names, src.marker_names);
  EXPECT_EQ(m.MarkerNo("loop"), 1);
  // The reader adds an end record one frame past the timeline, 120 + 1.
  EXPECT_EQ(m.end_record.Frame, 121);
  ASSERT_EQ(m.layers.size(), src.layers.size());
  for (size_t i = 0; i < src.layers.size(); ++i) {
    const AeLayerDef& a = src.layers[i];
    const AeLayerDef& b = m.layers[i];
    SCOPED_TRACE(a.name);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.in_frame, a.in_frame);
    EXPECT_EQ(b.out_frame, a.out_frame);
    EXPECT_EQ(b.sprite_name, a.sprite_name);
    EXPECT_EQ(b.W, a.W);
    EXPECT_EQ(b.H, a.H);
    EXPECT_EQ(b.attr, a.attr);
    EXPECT_EQ(b.anime_count, a.anime_count);
    EXPECT_EQ(b.anime_wait, a.anime_wait);
    EXPECT_EQ(b.ztest_off, a.ztest_off);
    EXPECT_EQ(b.buf_size, a.buf_size);
    EXPECT_EQ(b.unused, a.unused);
    EXPECT_EQ(b.tex_no, a.tex_no);
    EXPECT_EQ(b.fade, a.fade);
    EXPECT_EQ(b.gravity_x, a.gravity_x);
    EXPECT_EQ(b.gravity_y, a.gravity_y);
    EXPECT_EQ(b.gravity_z, a.gravity_z);
    EXPECT_EQ(b.fade_rate, a.fade_rate);
    EXPECT_EQ(b.align, a.align);
    EXPECT_EQ(b.outline_width, a.outline_width);
    EXPECT_EQ(b.outline_color, a.outline_color);
    EXPECT_EQ(b.right, a.right);
    EXPECT_EQ(b.digit, a.digit);
    ASSERT_EQ(b.frames.size(), a.frames.size());
    const AeRecordForm form = RecordFormOf(a.kind);
    for (size_t k = 0; k < a.frames.size(); ++k) EXPECT_EQ(b.frames[k], AsRead(a.frames[k], form, a.attr));
    // Writing the read model again gives the same bytes.
  }
  // Fields that AsRead clears are not written for that form, so losing them cannot change the
  // bytes.
  EXPECT_EQ(AeWriter::Write(m), bytes);
  // Sprites resolved in the first atlas that holds them; the button found its companion there.
  EXPECT_EQ(m.layers[0].sprite, (AeSpriteRef{0, 0}));
  // The companion of "btn" is looked up as "btnOn", index 2 in the same atlas.
  EXPECT_EQ(m.layers[9].sprite_on, (AeSpriteRef{0, 2}));
  EXPECT_EQ(m.layers[10].sprite, (AeSpriteRef{0, 3}));
}

// Each size is a 2-byte frame, a 4-byte colour and 4 bytes per float. 2D has six floats, 2 + 4 +
// 24 = 30, and 3D has twelve, 54. The particle forms add a 4-byte second colour to eleven or
// twelve floats, and text adds 2 bytes to six.
TEST(AeReader, RecordSizesMatchTheFormat) {
  const struct {
    AeRecordForm form;
    size_t bytes;
  } cases[] = {{AeRecordForm::FORM_2D, 30},
               {AeRecordForm::FORM_3D, 54},
               {AeRecordForm::PARTICLE, 54},
               {AeRecordForm::PARTICLE3D, 58},
               {AeRecordForm::TEXT, 32}};
  for (const auto& c : cases) {
    BinaryBuilder b;
    AeWriter::WriteRecord(b, Record(1, 1.0f), c.form);
    EXPECT_EQ(b.Size(), c.bytes);
    // Checks the size table against the same number as the written bytes, so the two cannot drift
    // apart.
    EXPECT_EQ(static_cast<size_t>(RecordSize(c.form)), c.bytes);
  }
}

TEST(AeReader, ColourBytesAreABGRAndTextColor2SignExtends) {
  AeModel m;
  m.last_frame = 10;
  auto t = AeMakeLayer("t", AeLayerKind::TEXT, 0, 10);
  AeFrameData f;
  f.Color = ColorEx(0x11223344u);
  // The low half is 0xFFFE, -2 as a signed 16-bit value, so it must come back as 0xFFFFFFFE.
  f.Color2 = ColorEx(0x0000FFFEu);
  t.frames.push_back(f);
  m.layers.push_back(t);
  const auto bytes = AeWriter::Write(m);
  // Layer record: name "t\0", in, out, "\0", W, H, attr, 2 x i16, k, kind, 9 kind bytes, then the record.
  const size_t header = 8 + 4 + 4 + 4;
  // Comes to 58. The record opens with its 2-byte frame, which puts the colour at 60 to 63.
  const size_t rec = header + 2 + 4 + 4 + 1 + 4 + 4 + 1 + 2 + 2 + 4 + 1 + 9;
  ASSERT_GT(bytes.size(), rec + 6);
  EXPECT_EQ(bytes[rec + 2], 0x44);  // A first
  EXPECT_EQ(bytes[rec + 3], 0x33);
  EXPECT_EQ(bytes[rec + 4], 0x22);
  EXPECT_EQ(bytes[rec + 5], 0x11);  // R last
  const auto r = AeReader::Read(bytes, AeNoSprites{});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.model->layers[0].frames[0].Color.R(), 0x11);
  EXPECT_EQ(r.model->layers[0].frames[0].Color2.v, 0xFFFFFFFEu);
}

// Values above 2 fall to right alignment. The model keeps the raw byte, which is how the 7 in
// OneOfEachKind survives its round trip.
TEST(AeReader, AlignmentByteIsMappedNotCast) {
  EXPECT_EQ(AeTextAlignment(0), 1);  // centre
  EXPECT_EQ(AeTextAlignment(1), 0);  // left
  EXPECT_EQ(AeTextAlignment(2), 2);  // right
  EXPECT_EQ(AeTextAlignment(7), 2);
}

TEST(AeReader, EmptyFileAndNameIndexes) {
  AeModel m;
  m.last_frame = 5;
  auto r = AeReader::Read(AeWriter::Write(m), AeNoSprites{});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_TRUE(r.model->layers.empty());
  EXPECT_TRUE(r.model->markers.empty());

  m.layers.push_back(AeMakeLayer("same", AeLayerKind::SPRITE, 0, 5));
  m.layers.push_back(AeMakeLayer("same", AeLayerKind::SPRITE, 0, 5, "missing"));
  r = AeReader::Read(AeWriter::Write(m), AeNoSprites{});
  ASSERT_TRUE(r.Ok()) << r.error;
  // Layers may share a name and the first one wins, whereas a repeated marker name makes the file
  // invalid.
  EXPECT_EQ(r.model->LayerNo("same"), 0);
  EXPECT_FALSE(r.model->layers[1].sprite.Valid());  // a missing sprite layer simply draws nothing
}

// "plain" is found in atlas 1, while "plainOn" exists only in atlas 0. The companion stays unset
// and the file is still accepted, although a button without its main sprite is refused.
TEST(AeReader, ButtonCompanionOnlyInTheSameAtlas) {
  AeModel m;
  m.last_frame = 5;
  m.layers.push_back(AeMakeLayer("b", AeLayerKind::BUTTON, 0, 5, "plain"));
  FakeSprites s;
  s.atlases.push_back({"plainOn"});
  s.atlases.push_back({"plain"});
  const auto r = AeReader::Read(AeWriter::Write(m), s);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.model->layers[0].sprite, (AeSpriteRef{1, 0}));
  EXPECT_FALSE(r.model->layers[0].sprite_on.Valid());
}

// Each case breaks one field of an otherwise good file; every one must be refused.
TEST(AeReader, OutOfRangeValuesMakeTheFileInvalid) {
  struct Case {
    const char* what;
    // Changes the model before it is written, so the bad value reaches the reader through the
    // file's bytes.
    std::function<void(AeModel&)> edit;
  };
  auto base = [] {
    AeModel m;
    m.last_frame = 30;
    m.markers = {{0, 30}};
    m.marker_names = {"a"};
    return m;
  };
  // Adds one good record, which leaves the edited field as the only reason for a refusal.
  auto layer = [](AeModel& m, AeLayerDef l) {
    l.frames.push_back(AeMake2d(0, 0xFFFFFFFFu, 0, 0, 1, 0, 0, 1));
    m.layers.push_back(std::move(l));
  };
  // Many values sit just past an accepted one: attribute 4 and fade 5 pass in OneOfEachKind, 5 and
  // 6 fail here. The glyph case starts at num9, index 12, where ten digits alone would need 22
  // sprites and the atlas has 19.
  const std::vector<Case> cases = {
      {"duplicate marker",
       [](AeModel& m) {
         // The frame range is valid, so only the repeated name can be at fault.
         m.markers.push_back({1, 2});
         m.marker_names.push_back("a");
       }},
      {"attribute 5",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::SPRITE, 0, 30);
         l.attr = 5;
         layer(m, l);
       }},
      {"buffer 0",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::PARTICLE, 0, 30);
         l.buf_size = 0;
         layer(m, l);
       }},
      {"buffer 3",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::PARTICLE, 0, 30);
         l.buf_size = 3;
         layer(m, l);
       }},
      {"buffer huge",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::PARTICLE3D, 0, 30);
         // Positive and a power of two, so it has to be refused for its size.
         l.buf_size = 1 << 30;
         layer(m, l);
       }},
      {"buffer negative",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::PARTICLE3D, 0, 30);
         l.buf_size = INT32_MIN;
         layer(m, l);
       }},
      {"particle texture 5",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::PARTICLE, 0, 30);
         l.buf_size = 64;
         l.tex_no = 5;
         layer(m, l);
       }},
      {"3d particle texture 5",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::PARTICLE3D, 0, 30);
         l.buf_size = 64;
         l.tex_no = 5;
         layer(m, l);
       }},
      {"3d particle sprite missing",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::PARTICLE3D, 0, 30, "nope");
         l.buf_size = 64;
         l.tex_no = AE_PARTICLE_TEXTURE_SPRITE;
         layer(m, l);
       }},
      {"fade curve 6",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::PARTICLE, 0, 30);
         l.buf_size = 64;
         l.fade = 6;
         layer(m, l);
       }},
      {"digit count 32",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::NUMBER, 0, 30, "num0");
         l.digit = 32;
         layer(m, l);
       }},
      {"number glyphs past atlas",
       [&](AeModel& m) { layer(m, AeMakeLayer("x", AeLayerKind::NUMBER, 0, 30, "num9")); }},
      {"number sprite missing", [&](AeModel& m) { layer(m, AeMakeLayer("x", AeLayerKind::NUMBER, 0, 30)); }},
      {"animation past atlas",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::SPRITE, 0, 30, "anim1");
         // From anim1, index 17, three pictures would need index 19, one past the last.
         l.anime_count = 3;
         layer(m, l);
       }},
      {"animation negative",
       [&](AeModel& m) {
         auto l = AeMakeLayer("x", AeLayerKind::SPRITE, 0, 30, "anim0");
         l.anime_count = -1;
         layer(m, l);
       }},
      {"mask sprite missing",
       [&](AeModel& m) { layer(m, AeMakeLayer("x", AeLayerKind::MASK, 0, 30, "nope")); }},
      {"button sprite missing",
       [&](AeModel& m) { layer(m, AeMakeLayer("x", AeLayerKind::BUTTON, 0, 30, "nope")); }},
      {"kind 11", [&](AeModel& m) { layer(m, AeMakeLayer("x", static_cast<AeLayerKind>(11), 0, 30)); }},
  };
  const FakeSprites sprites = TestSprites();
  {
    // Shows that the shared base is accepted; without this, each refusal below could come from the
    // base itself.
    const auto ok = AeReader::Read(AeWriter::Write(base()), sprites);
    ASSERT_TRUE(ok.Ok()) << ok.error;
  }
  for (const Case& c : cases) {
    AeModel m = base();
    c.edit(m);
    const auto r = AeReader::Read(AeWriter::Write(m), sprites);
    EXPECT_FALSE(r.Ok()) << c.what;
    // A refusal must also carry a message for the caller.
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

TEST(AeReader, HugeCountsAndTruncationAreRefused) {
  // Counts patched to values the bytes cannot hold.
  AeModel m;
  m.last_frame = 10;
  auto l = AeMakeLayer("x", AeLayerKind::SPRITE, 0, 10);
  l.frames.push_back(AeMake2d(0, 0xFFFFFFFFu, 0, 0, 1, 0, 0, 1));
  m.layers.push_back(l);
  std::vector<uint8_t> good = AeWriter::Write(m);
  ASSERT_TRUE(AeReader::Read(good, AeNoSprites{}).Ok());
  // The offsets come to 12, 16 and 44. They depend on the one-letter layer name and the absent
  // sprite name, so changing the layer above moves the last one.
  const size_t marker_count_at = 8 + 4;
  const size_t layer_count_at = marker_count_at + 4;
  const size_t k_at = layer_count_at + 4 + 2 + 4 + 4 + 1 + 4 + 4 + 1 + 2 + 2;
  for (size_t at : {marker_count_at, layer_count_at, k_at}) {
    // The largest positive count, the two negative extremes when read as signed, and a modest 1000
    // that is still more than the remaining bytes can hold.
    for (uint32_t v : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 1000u}) {
      std::vector<uint8_t> bad = good;
      // Stores the count low byte first: 1000 is written as E8 03 00 00.
      for (int i = 0; i < 4; ++i) bad[at + i] = static_cast<uint8_t>(v >> (8 * i));
      EXPECT_FALSE(AeReader::Read(bad, AeNoSprites{}).Ok()) << at << " " << v;
    }
  }
  // Cuts the file at each length from empty to one byte short, so the end of data falls inside
  // each field in turn.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    EXPECT_FALSE(AeReader::Read(cut, AeNoSprites{}).Ok()) << n;
  }
}

}  // namespace
}  // namespace Qv
