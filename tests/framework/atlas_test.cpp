/*
 * Exercises the atlas format from single packed blocks up to sprites drawn on screen. Hand-built
 * and writer-made blocks go through UnpackBlock, fixture files go through Parse, and the
 * fixture-based tests then load whole atlases into textures, draw them over grey and read pixels
 * back. The test classes build on one another: drawing helpers first, then Pump to drive loads
 * that span frames, then an asset directory for loads by name. Several tests change process-wide
 * state, such as forced software decoding, failing worker jobs, the assets path and fill counting,
 * and each has to be put back before the next test runs.
 */
#include "framework/draw/atlas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "atlas_fixtures.h"
#include "framework/draw/atlas_file.h"
#include "framework/draw/atlas_writer.h"
#include "framework/draw/sprite.h"
#include "platform/io/files.h"
#include "platform/host/routine.h"
#include "platform/io/thread_pool.h"
#include "render_fixture.h"
#include "support/log_capture.h"
#include "support/wait.h"

namespace {

using QvTest::RenderTest;
using QvTest::Rgba;

// Builds a block by hand: the unpacked size as four little-endian bytes, then one byte per listed
// value. A 16-bit token is therefore written as two values, low byte first: 3, 0 is the literal
// length 3, and 0xFD, 0xFF is 0xFFFD, which reads as -3, a reference three bytes back.
std::vector<uint8_t> Block(int32_t n, std::initializer_list<int> tokens_and_bytes) {
  std::vector<uint8_t> o;
  QvFixture::Put32(o, static_cast<uint32_t>(n));
  for (int v : tokens_and_bytes) o.push_back(static_cast<uint8_t>(v));
  return o;
}

struct UnpackCase {
  const char* name;
  std::vector<uint8_t> block;
  std::string want;  // unpacked bytes
  // Counts the four size bytes as well as the tokens, so it is the offset just past the block. The
  // first case gives 13: 4 for the size, 5 for the literal token with its three bytes, 4 for the
  // reference with its length.
  size_t consumed;
};

// The references here are longer than their distance, so the copy has to run byte by byte and read
// output it has just written. With ABC unpacked, distance 3 and length 6 yield ABCABC; distance 1
// and length 4 after X yield XXXX. A bulk copy of the source range would read bytes not yet
// produced.
TEST(AtlasBlock, UnpacksLiteralsAndOverlappingReferences) {
  const UnpackCase cases[] = {
      // 3 literals ABC, then distance 3 length 6.
      {"repeat", Block(9, {3, 0, 'A', 'B', 'C', 0xFD, 0xFF, 6, 0}), "ABCABCABC", 4 + 5 + 4},
      {"run", Block(5, {1, 0, 'X', 0xFF, 0xFF, 4, 0}), "XXXXX", 4 + 3 + 4},
      // A zero token and a zero-length reference produce nothing and cost 2 and 4 bytes.
      {"empty tokens", Block(2, {1, 0, 'Q', 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 'R'}), "QR", 4 + 3 + 2 + 4 + 3},
      {"empty block", Block(0, {}), "", 4},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out;
    size_t consumed = 0;
    std::string error;
    ASSERT_TRUE(Qv::AtlasFile::UnpackBlock(c.block, out, consumed, error)) << c.name << ": " << error;
    EXPECT_EQ(std::string(out.begin(), out.end()), c.want) << c.name;
    EXPECT_EQ(consumed, c.consumed) << c.name;
  }
}

// The stated size N is a hard limit on output, and the input's end is a hard limit on reading. For
// example, one literal plus a reference of length 3 makes 4 bytes where N is 3, and distance 2
// after a single byte of output points before the start. Each refusal must also leave an error
// text.
TEST(AtlasBlock, RefusesTokensOutsideTheBuffers) {
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"literal past N", Block(2, {3, 0, 'A', 'B', 'C'})},
      {"reference past N", Block(3, {1, 0, 'A', 0xFF, 0xFF, 3, 0})},
      {"reference before start", Block(4, {1, 0, 'A', 0xFE, 0xFF, 2, 0})},
      {"reference on empty output", Block(1, {0xFF, 0xFF, 1, 0})},
      {"literal cut short", Block(4, {4, 0, 'A', 'B'})},
      {"token cut short", Block(4, {1})},
      {"no tokens", Block(4, {})},
      {"negative size", Block(-1, {})},
      {"size cut short", std::vector<uint8_t>{1, 0}},
  };
  for (const auto& [name, block] : cases) {
    std::vector<uint8_t> out;
    size_t consumed = 0;
    std::string error;
    EXPECT_FALSE(Qv::AtlasFile::UnpackBlock(block, out, consumed, error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

TEST(AtlasWriter, PackedBlocksRoundTripWithLiteralsAndReferences) {
  // The fixed seed gives the same bytes on every run, so a failing round trip can be repeated.
  std::mt19937 rng(7);
  std::vector<std::vector<uint8_t>> inputs;
  inputs.push_back({});
  inputs.push_back({42});
  std::vector<uint8_t> mixed;
  for (int i = 0; i < 50000; ++i) {
    // Runs, repeated phrases and noise, as sprite sheets have.
    const int kind = (i / 700) % 3;
    // The pattern changes every 700 bytes: zeros, a phrase repeating every 37 bytes, then noise.
    // Of the 50000 bytes 16400 are noise, which leaves enough compressible data for the packed
    // size to fall below the 25000 checked further down.
    mixed.push_back(kind == 0 ? 0 : kind == 1 ? static_cast<uint8_t>(i % 37) : static_cast<uint8_t>(rng()));
  }
  inputs.push_back(mixed);
  // Literal lengths are signed 16-bit, so one run holds at most 32767 bytes. 70000 bytes of noise
  // are more than two full runs can carry, which makes the writer split its literals.
  std::vector<uint8_t> noise(70000);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  inputs.push_back(noise);
  for (const auto& in : inputs) {
    const std::vector<uint8_t> block = Qv::AtlasWriter::PackBlock(in);
    std::vector<uint8_t> out;
    size_t consumed = 0;
    std::string error;
    ASSERT_TRUE(Qv::AtlasFile::UnpackBlock(block, out, consumed, error)) << error;
    EXPECT_EQ(out, in);
    EXPECT_EQ(consumed, block.size());
    // Walk the tokens: the mixed input must use both kinds.
    int literals = 0, refs = 0;
    for (size_t p = 4; p + 2 <= block.size();) {
      // The cast to int16_t gives the token its sign. Without it the two bytes of -3 would read as
      // 65533 and be taken for a literal.
      const int16_t t = static_cast<int16_t>(block[p] | block[p + 1] << 8);
      p += 2;
      if (t > 0) {
        ++literals;
        p += static_cast<size_t>(t);
      } else if (t < 0) {
        ++refs;
        // Skips the reference's 16-bit length. A zero token carries nothing further, so neither
        // branch moves past it.
        p += 2;
      }
    }
    // Compares addresses to pick out the mixed input, which works because the loop variable is a
    // reference into the vector. The empty and one-byte inputs could not satisfy these checks.
    if (&in == &inputs[2]) {
      EXPECT_GT(literals, 0);
      EXPECT_GT(refs, 0);
      EXPECT_LT(block.size(), in.size() / 2);
    }
  }
}

TEST(AtlasFileParse, ReadsHeaderBlocksAndTable) {
  for (uint8_t f = 1; f <= 5; ++f) {
    Qv::AtlasFile::Parsed p;
    std::string error;
    ASSERT_TRUE(Qv::AtlasFile::Parse(QvFixture::AtlasFileOf(f), p, error)) << int(f) << error;
    EXPECT_EQ(p.header.version, "Qv1.05");
    EXPECT_EQ(p.header.format, f);
    EXPECT_EQ(p.alpha.empty(), !Qv::AtlasFile::HasAlphaBlock(f));
    ASSERT_EQ(p.sprites.size(), 2u);
    EXPECT_EQ(p.sprites[1].name, "corner");
    // The corner sprite is 4 wide with a drawn part of 2, hence 2 / 4 = 0.5. The value is the same
    // for the 8 and the 16 texel fixtures, so it is relative to the sprite and not to the texture.
    EXPECT_FLOAT_EQ(p.sprites[1].X1, 0.5f);
  }
  // Any header text is accepted, the empty one too.
  Qv::AtlasFile::Parsed p;
  std::string error;
  EXPECT_TRUE(
      Qv::AtlasFile::Parse(Qv::AtlasWriter::Write(1, 8, 8, QvFixture::Argb32(), {}, {}, ""), p, error));
  EXPECT_TRUE(p.sprites.empty());
}

// --- loading into textures ---

class AtlasTest : public RenderTest {
 protected:
  void SetUp() override { Bring(320, 180); }
  void TearDown() override {
    // Forced software decoding is a static switch. Resetting it here covers a test that stops
    // early at a failed ASSERT while the switch is on.
    Platform::Texture::SetForceSoftwareDecode(false);
    RenderTest::TearDown();
  }
  // Draws sprite "all" 160 x 160 at the centre over grey and reads back.
  void DrawAll(const Qv::Atlas& atlas) {
    // The grey backdrop makes transparency measurable: a clear texel reads back as 100 and a
    // half-transparent one as a blend. One pixel is six virtual units, so 960 units give the 160
    // pixels and 4000 units more than cover the 320 x 180 view.
    auto grey = Solid(2, 2, 100, 100, 100);
    BeginFrame();
    Qv::Sprite::Disp(grey, 0, 0, 4000, 4000, Qv::Attribute::NORMAL);
    Qv::Sprite::Disp(atlas.Item(0), 0, 0, 960, 960, Qv::Attribute::NORMAL);
    EndFrame();
  }
  // Pixel of the quadrant (qx, qy) centre, 0 = left / bottom.
  Rgba Quad(int qx, int qy) const { return AtVirtual(qx ? 240.0f : -240.0f, qy ? 240.0f : -240.0f); }
};

struct FormatCase {
  uint8_t format;
  // Runs the same file through the CPU decoder with the same expected colours, so both decoding
  // paths must agree.
  bool force_software;
  Rgba want[4];  // bottom-left, bottom-right, top-left, top-right over grey 100
  // Largest accepted difference per colour channel. The DXT fixtures use only the extremes of each
  // channel and must match exactly; blending and the ETC1 offset need some slack.
  int tol;
};

TEST_F(AtlasTest, EachFormatDrawsItsFixture) {
  const Rgba grey{100, 100, 100};
  // Blue at alpha 128 over grey 100: red and green keep 100 * 127 / 255, about 50, and blue
  // becomes 128 + 50, about 178, within the tolerance of 2.
  const Rgba half_blue{50, 50, 177};
  const FormatCase cases[] = {
      {1, false, {{255, 0, 0}, half_blue, {255, 0, 0}, half_blue}, 2},
      {4, false, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, 0},
      {4, true, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, 0},
      {5, false, {{255, 0, 0}, grey, {0, 0, 255}, grey}, 0},
      {5, true, {{255, 0, 0}, grey, {0, 0, 255}, grey}, 0},
      {3, false, {{255, 2, 2}, grey, {2, 2, 255}, grey}, 3},
      {3, true, {{255, 2, 2}, grey, {2, 2, 255}, grey}, 3},
      // PVRTC: red left, blue right; alpha opaque below, clear above.
      {2, false, {{255, 0, 0}, {0, 0, 255}, grey, grey}, 2},
  };
  for (const auto& c : cases) {
    Platform::Texture::SetForceSoftwareDecode(c.force_software);
    auto atlas = Qv::Atlas::Create(QvFixture::AtlasFileOf(c.format));
    ASSERT_TRUE(atlas->Ready()) << int(c.format) << " " << atlas->ErrorText();
    EXPECT_EQ(static_cast<bool>(atlas->AlphaTexture()), Qv::AtlasFile::HasAlphaBlock(c.format));
    // PVRTC is decoded on the CPU exactly when the graphics device lacks support for it, so the
    // expectation follows the machine the test runs on.
    if (c.format == 2) {
      EXPECT_EQ(atlas->ColorTexture()->SoftwareDecoded(), !Platform::Gfx::HasPvrtc());
    }
    if (c.force_software) {
      EXPECT_TRUE(atlas->ColorTexture()->SoftwareDecoded());
    }
    DrawAll(*atlas);
    // The quadrant index splits into column q % 2 and row q / 2, counted from the bottom: q = 1 is
    // bottom right, q = 2 is top left.
    for (int q = 0; q < 4; ++q) {
      EXPECT_TRUE(Near(Quad(q % 2, q / 2), c.want[q], c.tol))
          << "format " << int(c.format) << " software " << c.force_software << " quadrant " << q;
    }
  }
}

// A failed load must end in one clear state: not ready, failed, with an error text and no colour
// texture. The live texture count is compared at the end, when the failed atlases have gone out of
// scope, so a texture left behind by a partly completed load would show.
TEST_F(AtlasTest, InvalidFilesNeverBecomeReady) {
  auto good = QvFixture::AtlasFileOf(1);
  std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
  // 0 and 6 lie just outside the valid range 1 to 5, and 255 is the largest value the byte can
  // hold.
  for (uint8_t f : {0, 6, 255}) {
    auto bad = good;
    bad[7] = f;  // the format byte follows "Qv1.05\0"
    cases.emplace_back("format", bad);
  }
  auto dup = Qv::AtlasWriter::Write(1, 8, 8, QvFixture::Argb32(), {},
                                    {Qv::AtlasWriter::MakeSprite("a", 1, 1, 0, 0, 1, 1, 0, 0, 8, 8),
                                     Qv::AtlasWriter::MakeSprite("a", 1, 1, 0, 0, 1, 1, 0, 0, 8, 8)});
  cases.emplace_back("duplicate name", dup);
  cases.emplace_back("cut in the table", std::vector<uint8_t>(good.begin(), good.end() - 5));
  cases.emplace_back("cut in the block", std::vector<uint8_t>(good.begin(), good.begin() + 40));
  cases.emplace_back("empty", std::vector<uint8_t>{});
  // An 8 x 8 ARGB32 texture needs 8 * 8 * 4 = 256 bytes. This block is well formed but unpacks to
  // 100, so the mismatch shows only when the size is held against the header.
  auto wrong_size = Qv::AtlasWriter::Write(1, 8, 8, std::vector<uint8_t>(100, 1), {}, {});
  cases.emplace_back("block size differs from the texture", wrong_size);
  // 64 bytes is the right amount for 16 x 8 at half a byte per texel, which leaves the shape as
  // the reason to refuse it.
  auto pvr = Qv::AtlasWriter::Write(2, 16, 8, std::vector<uint8_t>(64), std::vector<uint8_t>(64), {});
  cases.emplace_back("pvrtc not square", pvr);
  const int live = Platform::Texture::LiveCount();
  for (const auto& [name, bytes] : cases) {
    auto atlas = Qv::Atlas::Create(bytes);
    EXPECT_FALSE(atlas->Ready()) << name;
    EXPECT_TRUE(atlas->Failed()) << name;
    EXPECT_FALSE(atlas->ErrorText().empty()) << name;
    EXPECT_FALSE(atlas->ColorTexture()) << name;
  }
  EXPECT_EQ(Platform::Texture::LiveCount(), live);
}

TEST_F(AtlasTest, QueriesOnTheSpriteTable) {
  auto atlas = Qv::Atlas::Create(QvFixture::AtlasFileOf(1));
  ASSERT_TRUE(atlas->Ready());
  EXPECT_EQ(atlas->Length(), 2);
  EXPECT_EQ(atlas->GetTextureNo("corner"), 1);
  EXPECT_EQ(atlas->GetTextureNo("missing"), -1);
  EXPECT_TRUE(atlas->CheckTextureName("all"));
  EXPECT_FALSE(atlas->CheckTextureName("missing"));
  const Qv::Atlas::Texture& c = atlas->Item("corner");
  EXPECT_FLOAT_EQ(c.W, 4);
  // Four corners as x, y pairs: bottom left, bottom right, top right, top left. The corner sprite
  // covers 2 of 8 texels each way, hence 0.25.
  EXPECT_EQ(c.Uv, Qv::Position4(0, 0, 0.25f, 0, 0.25f, 0.25f, 0, 0.25f));
  EXPECT_EQ(c.Tex, atlas->ColorTexture());
  // Unknown names and indexes outside the table, negative ones included, give an entry without a
  // texture, so callers can test Tex.
  EXPECT_FALSE(atlas->Item("missing").Tex);
  EXPECT_FALSE(atlas->Item(7).Tex);
  EXPECT_FALSE(atlas->Item(-1).Tex);

  auto none = Qv::Atlas::Create(Qv::AtlasWriter::Write(4, 8, 8, QvFixture::Dxt1(), {}, {}));
  ASSERT_TRUE(none->Ready());
  EXPECT_EQ(none->Length(), 0);
  EXPECT_EQ(none->GetTextureNo("all"), -1);
}

TEST_F(AtlasTest, RepeatChangesWrapOnlyOnChange) {
  auto atlas = Qv::Atlas::Create(QvFixture::AtlasFileOf(3));
  ASSERT_TRUE(atlas->Ready());
  EXPECT_FALSE(atlas->Repeat());
  atlas->SetRepeat(true);
  EXPECT_EQ(atlas->ColorTexture()->Wrap(), Platform::WrapMode::REPEAT);
  EXPECT_EQ(atlas->AlphaTexture()->Wrap(), Platform::WrapMode::REPEAT);
  // Plants a wrap mode that disagrees with the atlas's own setting. If SetRepeat applied an
  // unchanged value again, this would turn back to REPEAT.
  atlas->ColorTexture()->SetWrapMode(Platform::WrapMode::CLAMP);
  atlas->SetRepeat(true);  // same value: textures untouched
  EXPECT_EQ(atlas->ColorTexture()->Wrap(), Platform::WrapMode::CLAMP);
}

TEST_F(AtlasTest, DeletedAtlasTexturesGoWhenNothingDrawsThem) {
  auto atlas = Qv::Atlas::Create(QvFixture::AtlasFileOf(3));
  ASSERT_TRUE(atlas->Ready());
  // Weak pointers watch the textures without keeping them alive; a shared pointer held here would
  // make the expiry checks at the end fail.
  std::weak_ptr<Platform::Texture> color = atlas->ColorTexture(), alpha = atlas->AlphaTexture();
  BeginFrame();
  Qv::Sprite::Disp(atlas->Item(0), 0, 0, 100, 100, Qv::Attribute::NORMAL);
  // Deleting in mid-frame, after the sprite is queued, is the case that matters. The atlas gives
  // up its textures at once but stays ready and keeps its table, while the queue holds the colour
  // texture until drawing is over.
  atlas->Delete();
  EXPECT_TRUE(atlas->Ready());
  EXPECT_EQ(atlas->Length(), 2);
  EXPECT_FALSE(atlas->Item(0).Tex);
  EXPECT_FALSE(atlas->Item(0).TexA);
  EXPECT_FALSE(color.expired());  // the queued sprite still draws it this frame
  EndFrame();
  Qv::Graphic::Clear();  // scene change
  EXPECT_TRUE(color.expired());
  EXPECT_TRUE(alpha.expired());
}

class AtlasAsyncTest : public AtlasTest {
 protected:
  // Runs frames' routine passes until `done`; the work is on the pool, so a generous wall-clock bound.
  template <class F>
  void Pump(F done) {
    // Loads move forward as routines are resumed on this thread. The condition passed in should
    // accept Failed as well as Ready, or a load that fails would keep this waiting up to its time
    // limit.
    QvTest::StepUntil(
        done, [] { Platform::ResumeRoutines(); }, std::chrono::milliseconds(1));
  }
};

TEST_F(AtlasAsyncTest, LoadsOverFramesWithTheSameResult) {
  for (uint8_t f : {1, 2, 3, 5}) {
    auto atlas = Qv::Atlas::Create();
    atlas->SetDataAsync(QvFixture::AtlasFileOf(f));
    EXPECT_FALSE(atlas->Ready());
    Pump([&] { return atlas->Ready() || atlas->Failed(); });
    ASSERT_TRUE(atlas->Ready()) << int(f) << atlas->ErrorText();
    // The synchronous load of the same bytes serves as the reference, so the two paths are held to
    // the same table.
    auto sync = Qv::Atlas::Create(QvFixture::AtlasFileOf(f));
    ASSERT_EQ(atlas->Length(), sync->Length());
    for (int i = 0; i < sync->Length(); ++i) {
      EXPECT_EQ(atlas->Item(i).Uv, sync->Item(i).Uv);
      EXPECT_EQ(atlas->Item(i).W, sync->Item(i).W);
    }
    EXPECT_EQ(atlas->GetTextureNo("corner"), 1);
    EXPECT_EQ(static_cast<bool>(atlas->AlphaTexture()), Qv::AtlasFile::HasAlphaBlock(f));
    DrawAll(*atlas);
    if (f == 5) {
      EXPECT_TRUE(Near(Quad(0, 0), {255, 0, 0}, 0));
      EXPECT_TRUE(Near(Quad(1, 0), {100, 100, 100}, 0));
    }
  }
}

// Starting a load clears Ready immediately, even on an atlas that was usable before. An atlas
// takes only one successful load: a second one, even of identical bytes, ends as Failed because
// the sprite names are already registered.
TEST_F(AtlasAsyncTest, ReadyDropsAtOnceAndBadDataFails) {
  auto atlas = Qv::Atlas::Create(QvFixture::AtlasFileOf(1));
  ASSERT_TRUE(atlas->Ready());
  auto bytes = QvFixture::AtlasFileOf(1);
  bytes.resize(bytes.size() - 3);
  auto fresh = Qv::Atlas::CreateAsync(bytes);
  EXPECT_FALSE(fresh->Ready());
  Pump([&] { return fresh->Ready() || fresh->Failed(); });
  EXPECT_TRUE(fresh->Failed());
  EXPECT_FALSE(fresh->Ready());
  // The second load of the same atlas: its names are already taken.
  atlas->SetDataAsync(QvFixture::AtlasFileOf(1));
  EXPECT_FALSE(atlas->Ready());
  Pump([&] { return atlas->Ready() || atlas->Failed(); });
  EXPECT_TRUE(atlas->Failed());
}

#if defined(QV_DEVELOP)
// A worker step that throws fails the load (and is logged by name) instead of leaving the atlas
// neither ready nor failed, with its loader waiting for ever.
TEST_F(AtlasAsyncTest, AWorkerThatThrowsFailsTheLoad) {
  for (const char* step : {"atlas unpack", "atlas sprite table"}) {
    for (uint8_t format : {1, 5}) {  // one block; a colour and an alpha block
      // A new capture for each combination keeps a message logged by an earlier failure from
      // satisfying this one's check.
      QvTest::LogCapture log;
      Platform::ThreadPool::FailJobsNamedForTest(step);
      auto atlas = Qv::Atlas::Create();
      atlas->SetDataAsync(QvFixture::AtlasFileOf(format));
      Pump([&] { return atlas->Ready() || atlas->Failed(); });
      Platform::ThreadPool::FailJobsNamedForTest("");
      EXPECT_TRUE(atlas->Failed()) << step << " " << int(format);
      EXPECT_FALSE(atlas->Ready());
      EXPECT_NE(atlas->ErrorText().find("worker failed"), std::string::npos) << atlas->ErrorText();
      EXPECT_TRUE(log.Has({step, "failed"})) << step;
    }
  }
  // The same file loads once the workers behave.
  auto atlas = Qv::Atlas::Create();
  atlas->SetDataAsync(QvFixture::AtlasFileOf(5));
  Pump([&] { return atlas->Ready() || atlas->Failed(); });
  EXPECT_TRUE(atlas->Ready()) << atlas->ErrorText();
}
#endif

// The only outside owner goes away at the end of the inner block, while the load is still under
// way. The load may hold the atlas for a while but has to let go of it; otherwise the weak pointer
// would never expire.
TEST_F(AtlasAsyncTest, OwnerMayDropTheAtlasWhileItLoads) {
  std::weak_ptr<Qv::Atlas> weak;
  {
    auto atlas = Qv::Atlas::CreateAsync(QvFixture::AtlasFileOf(3));
    weak = atlas;
  }
  Pump([&] { return weak.expired(); });
  EXPECT_TRUE(weak.expired());
}

}  // namespace

namespace {

class AtlasPackageTest : public AtlasAsyncTest {
 protected:
  void SetUp() override {
    AtlasAsyncTest::SetUp();
    dir_ = std::string(QV_TEST_OUT_DIR) + "/atlas_assets";
    std::filesystem::create_directories(dir_ + "/PkgAtlas");
    const auto bytes = QvFixture::AtlasFileOf(4);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test reads the file.
    std::ofstream(dir_ + "/PkgAtlas/boot.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The variable has to be set before ResetPathsForTest, so that paths worked out afterwards see
    // the new directory. TearDown follows the same order when it removes the variable.
    setenv("QV_ASSETS_DIR", dir_.c_str(), 1);
    Platform::Files::ResetPathsForTest();
  }
  void TearDown() override {
    unsetenv("QV_ASSETS_DIR");
    Platform::Files::ResetPathsForTest();
    AtlasAsyncTest::TearDown();
  }
  std::string dir_;
};

TEST_F(AtlasPackageTest, LoadsPackageResourcesByName) {
  auto now = Qv::Atlas::Create(std::string_view("PkgAtlas/boot"));
  EXPECT_TRUE(now->Ready()) << now->ErrorText();
  EXPECT_EQ(now->Length(), 2);
  auto later = Qv::Atlas::CreateAsync(std::string_view("PkgAtlas/boot"));
  EXPECT_FALSE(later->Ready());
  Pump([&] { return later->Ready() || later->Failed(); });
  EXPECT_TRUE(later->Ready()) << later->ErrorText();
#if defined(QV_DEVELOP)
  Platform::ThreadPool::FailJobsNamedForTest("atlas read");
  auto unread = Qv::Atlas::CreateAsync(std::string_view("PkgAtlas/boot"));
  Pump([&] { return unread->Ready() || unread->Failed(); });
  Platform::ThreadPool::FailJobsNamedForTest("");
  EXPECT_TRUE(unread->Failed());
#endif
  // The second name leads out of the asset directory and back to the very file loaded above. The
  // file exists, so it has to be refused for the form of its path.
  for (const char* bad : {"PkgAtlas/missing", "../atlas_assets/PkgAtlas/boot", "/etc/passwd", ""}) {
    auto a = Qv::Atlas::Create(std::string_view(bad));
    EXPECT_FALSE(a->Ready()) << bad;
    EXPECT_TRUE(a->Failed()) << bad;
  }
}

}  // namespace

// Three 4x4 cells side by side: all alpha 0, one texel visible, all opaque (alpha first in each texel).
std::vector<uint8_t> ClearSpritesAtlas() {
  constexpr int kW = 12, kH = 4;
  std::vector<uint8_t> argb(static_cast<size_t>(kW) * kH * 4, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 8; x < 12; ++x) argb[(static_cast<size_t>(y) * kW + x) * 4] = 255;
  }
  // Column 7, row 3 is the last texel of the middle cell, at byte (3 * 12 + 7) * 4 = 172. A scan
  // that stops one column or row short would miss it, and alpha 1 checks that anything above zero
  // counts as visible.
  argb[(static_cast<size_t>(3) * kW + 7) * 4] = 1;  // the middle cell's top right texel, barely there
  std::vector<Qv::AtlasSpriteRecord> sprites;
  const char* names[] = {"Clear", "OneTexel", "Solid"};
  for (int i = 0; i < 3; ++i)
    sprites.push_back(Qv::AtlasWriter::MakeSprite(names[i], 4, 4, 0, 0, 4, 4, static_cast<float>(i * 4), 0, kW, kH));
  return Qv::AtlasWriter::Write(1, kW, kH, argb, {}, sprites);
}

TEST_F(AtlasAsyncTest, SpritesWithNoVisibleTexelAreKnownAndNotDrawn) {
  auto now = Qv::Atlas::Create(ClearSpritesAtlas());
  auto later = Qv::Atlas::Create();
  later->SetDataAsync(ClearSpritesAtlas());
  Pump([&] { return later->Ready() || later->Failed(); });
  // Both atlases are checked because the synchronous and the asynchronous load must each mark
  // clear sprites.
  for (const auto& atlas : {now, later}) {
    ASSERT_TRUE(atlas->Ready()) << atlas->ErrorText();
    EXPECT_TRUE(atlas->Item("Clear").Clear);
    EXPECT_FALSE(atlas->Item("OneTexel").Clear);
    EXPECT_FALSE(atlas->Item("Solid").Clear);
  }
  // Formats with an alpha texture are never marked.
  auto with_alpha = Qv::Atlas::Create(QvFixture::AtlasFileOf(3));
  ASSERT_TRUE(with_alpha->Ready());
  for (int i = 0; i < with_alpha->Length(); ++i) EXPECT_FALSE(with_alpha->Item(i).Clear);

  // The clear sprite is drawn first, so no earlier counted drawing can blur the zero. At
  // full-screen size it would fill many pixels if it were not skipped; the sprite with one faint
  // texel shows that counting works and that such sprites are still drawn.
  Platform::Gfx::SetFillCounting(true);
  BeginFrame();
  Qv::Sprite::Disp(now->Item("Clear"), 0, 0, 1920, 1080, Qv::Attribute::NORMAL);
  EndFrame(false);
  EXPECT_EQ(Platform::Gfx::FilledPixels(), 0);
  BeginFrame();
  Qv::Sprite::Disp(now->Item("OneTexel"), 0, 0, 1920, 1080, Qv::Attribute::NORMAL);
  EndFrame(false);
  EXPECT_GT(Platform::Gfx::FilledPixels(), 0);
  Platform::Gfx::SetFillCounting(false);
}
