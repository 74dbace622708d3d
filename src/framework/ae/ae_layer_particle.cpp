/*
 * Simulates particle emitters and draws their particles as textured squares. Each emitter keeps
 * its particles in a ring whose size is a power of two: start_ is the oldest, end_ the next free
 * slot, and equal values mean empty. A layer's Disp runs one simulation step per elapsed frame,
 * then Set captures the offset, attribute and texture, and the emitter object is queued. Draw
 * gives the texture up, so Set has to come before each Draw. The built-in pictures come from a
 * table shared by the emitters and filled on demand.
 */
#include "framework/ae/ae_layer_particle.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "framework/util/math.h"
#include "framework/core/sys.h"
#include "framework/debug/qv_debug.h"
#include "platform/gfx/gfx.h"
#include "platform/host/package.h"

namespace Qv {

// ---------------------------------------------------------------------------------------------------
// Generator and textures

void AeParticleRandom::Seed(uint64_t seed) {
  // Zero is replaced because the shifts and XORs in Next would map a zero state to zero forever.
  state_ = seed ? seed : 0x9E3779B97F4A7C15ull;
}

uint32_t AeParticleRandom::Next() {
  uint64_t x = state_;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  state_ = x;
  // The multiplied value is only the output; the stored state is the one before the
  // multiplication. The upper 32 bits are returned.
  return static_cast<uint32_t>((x * 0x2545F4914F6CDD1Dull) >> 32);
}

namespace {

// Package resource names of the particle table, by entry.
constexpr std::array<const char*, AE_PARTICLE_TEXTURE_MAX> kParticleResources = {
    "Qv/Star", "Qv/ShadedSpher", "Qv/FadedSphere", "Qv/ShadedFaded", "Qv/Bubble"};

// The package's picture, else (missing or unreadable) the generated one.
TexturePtr LoadParticleTexture(int no) {
  std::vector<uint8_t> png;
  const char* name = kParticleResources[static_cast<size_t>(no)];
  if (Platform::Package::Read(name, png, size_t{16} << 20)) {
    if (TexturePtr t = Platform::Texture::FromPng(png)) return t;
    QvDebug::LogWarning(std::string("particle texture ") + name + " is not a picture; using a generated one");
  }
  constexpr int N = 64;
  return Platform::Texture::FromRgba(N, N, AeParticleData::Picture(no, N));
}

}  // namespace

const char* AeParticleData::ResourceName(int no) {
  if (no < 0 || no >= AE_PARTICLE_TEXTURE_MAX) return nullptr;
  return kParticleResources[static_cast<size_t>(no)];
}

// Builds size x size RGBA pixels, four bytes each, with a size below 1 raised to 1. A number
// without its own case gives the bubble.
std::vector<uint8_t> AeParticleData::Picture(int no, int size) {
  const int N = std::max(1, size);
  std::vector<uint8_t> px(static_cast<size_t>(N) * N * 4);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      // Pixel centres mapped to -1..1: with N 64 the first pixel lies at about -0.984 and the last
      // at 0.984, so the picture is symmetric.
      const float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      float a = 0, shade = 1;
      switch (no) {
        case 0: {  // star: four spikes over a soft core
          // Each spike is a strip that fades out at 1/8 from its axis; the core added below
          // reaches to a radius of 1/3.
          const float spikes = std::max(0.0f, 1 - std::fabs(dx) * 8) + std::max(0.0f, 1 - std::fabs(dy) * 8);
          a = std::clamp((1 - r) * spikes + std::max(0.0f, 1 - r * 3), 0.0f, 1.0f);
          break;
        }
        case 1:  // shaded sphere
          a = r < 1 ? 1.0f : 0.0f;
          shade =
              std::clamp(1.2f - std::sqrt((dx + 0.4f) * (dx + 0.4f) + (dy - 0.4f) * (dy - 0.4f)), 0.2f, 1.0f);
          break;
        case 2:  // faded sphere
          a = std::clamp(1 - r, 0.0f, 1.0f);
          break;
        case 3:  // shaded and faded
          a = std::clamp(1 - r, 0.0f, 1.0f);
          shade =
              std::clamp(1.2f - std::sqrt((dx + 0.4f) * (dx + 0.4f) + (dy - 0.4f) * (dy - 0.4f)), 0.2f, 1.0f);
          break;
        default:  // bubble: a ring with a highlight
          // The ring covers radii from 0.725 to 0.975 and peaks at 0.85. The faint fill stops at
          // 0.8, so the two overlap a little; the sum is clamped when it is stored.
          a = std::clamp(1 - std::fabs(r - 0.85f) * 8, 0.0f, 1.0f) * (r < 1 ? 1.0f : 0.0f) +
              (r < 0.8f ? 0.15f : 0.0f);
          break;
      }
      uint8_t* p = &px[(static_cast<size_t>(y) * N + x) * 4];
      p[0] = p[1] = p[2] = static_cast<uint8_t>(255 * shade);
      p[3] = static_cast<uint8_t>(255 * std::clamp(a, 0.0f, 1.0f));
    }
  }
  return px;
}

namespace {

// s is half the side: a particle of size 10 covers 20 x 20 units around its centre.
void Square(const Platform::ColorF& c, float cx, float cy, float z, float s) {
  Platform::Gfx::Color(c);
  Platform::Gfx::TexCoord(0, 0);
  Platform::Gfx::Vertex(cx - s, cy - s, z);
  Platform::Gfx::TexCoord(1, 0);
  Platform::Gfx::Vertex(cx + s, cy - s, z);
  Platform::Gfx::TexCoord(1, 1);
  Platform::Gfx::Vertex(cx + s, cy + s, z);
  Platform::Gfx::TexCoord(0, 1);
  Platform::Gfx::Vertex(cx - s, cy + s, z);
}

int BufferSize(int n) {
  // The reader guarantees a power of two in range; code-built emitters are held to the same.
  if (n < AE_PARTICLE_BUFFER_MIN) return AE_PARTICLE_BUFFER_MIN;
  if (n > AE_PARTICLE_BUFFER_MAX) return AE_PARTICLE_BUFFER_MAX;
  // Rounds down, so 100 would become 64. A power of two is required because ring indices wrap with
  // & and_, where and_ is the size minus 1.
  return static_cast<int>(std::bit_floor(static_cast<uint32_t>(n)));
}

// Colours are packed with red in the top byte, then green, blue and alpha; a byte of 0x80 gives
// about 0.502.
float Channel(ColorEx c, int shift) {
  return ((c.v >> shift) & 0xFFu) / 255.0f;
}

}  // namespace

void AeParticleData::Init() {
  // Nothing can be loaded before the graphics are ready, so Get may still return null after
  // calling this.
  if (!Platform::Gfx::Ready()) return;
  // Entries made for an earlier GL context have no picture in this one.
  for (int i = 0; i < AE_PARTICLE_TEXTURE_MAX; ++i)
    if (!Tex[i] || !Tex[i]->Valid()) Tex[i] = LoadParticleTexture(i);
}

TexturePtr AeParticleData::Get(int no) {
  if (no < 0 || no >= AE_PARTICLE_TEXTURE_MAX) return {};
  // One missing or outdated entry makes Init go over the whole table, but entries that are still
  // valid are kept.
  if (!Tex[no] || !Tex[no]->Valid()) Init();
  return Tex[no];
}

// ---------------------------------------------------------------------------------------------------
// Ring base

DrawParticleBase::DrawParticleBase(int buf_size) : buf_size_(BufferSize(buf_size)), and_(buf_size_ - 1) {}

void DrawParticleBase::TakeTextures() {
  // Fetched again for each draw, because Draw moves tex_ out and the table entry may have been
  // reloaded since.
  tex_ = AeParticleData::Get(particle_tex_);
}

void DrawParticleBase::Set(float x, float y, Attribute attr) {
  TakeTextures();
  aex_ = x;
  aey_ = y;
  attr_ = attr;
  pass_ = Graphic::AddPass;
}

void DrawParticleBase::Reset() {
  start_ = end_ = 0;
  // Starting at 1 makes the first step with a positive XX emit nothing: it only brings rate_ to 0
  // and records the emitter position. Otherwise the first particles would be spread from the
  // position left over from before the reset.
  rate_ = 1;
}

// ---------------------------------------------------------------------------------------------------
// 2D

float AeLayerParticle::DrawParticle::Fade(int code, float t) {
  // t is the age, 0 at birth and 1 at the end of life. Code 4 rises, holds and falls: 0.125 gives
  // 0.5, 0.5 gives 1 and 0.875 gives 0.5.
  switch (code) {
    case 1:
      return 1 - t * t;
    case 2:
      return 1 - t;
    case 3:
      return t;
    case 4:
      if (t < 0.25f) return 4 * t;
      if (t < 0.75f) return 1;
      return 4 * (1 - t);
    default:
      return 1;
  }
}

// list_ is sized from the rounded buf_size_, not from the argument, so that it matches the index
// mask.
AeLayerParticle::DrawParticle::DrawParticle(int buf_size, int tex_no, int fade)
    : DrawParticleBase(buf_size), list_(buf_size_), fade_(fade) {
  particle_tex_ = tex_no;
}

void AeLayerParticle::DrawParticle::Reset() {
  DrawParticleBase::Reset();
}

// Fills the slot at end_ but does not claim it; the caller moves end_ on afterwards. The caller
// must also have checked that the ring is not full.
void AeLayerParticle::DrawParticle::Emit(const AeFrameData& r, float ex, float ey, float base_alpha) {
  Particle& p = list_[end_];
  const int theta = AeParticleRandom::Angle();
  const float rho = AeParticleRandom::Unit();
  // One factor scales both the start size and the growth, so a particle keeps its proportions: WZ
  // 0.25 gives 0.75 to 1.25.
  const float k = AeParticleRandom::Range(1 - r.WZ, 1 + r.WZ);
  const int phi = AeParticleRandom::Angle();
  const int psi = AeParticleRandom::Angle();
  const float spread = 1 - rho * rho;
  // rate_ places the birth between the previous and the current emitter position, so a moving
  // emitter leaves an even trail: from 0 to 8 at rate_ 0.25 the base point is 2.
  p.x = bfo_x_ + (ex - bfo_x_) * rate_ + spread * Math::Cos(theta) * r.YX;
  p.y = bfo_y_ + (ey - bfo_y_) * rate_ + spread * Math::Sin(theta) * r.YY;
  p.size = p.size_add = k * r.WX;
  p.size_mul = k * r.WY;
  // A direction in space with its depth dropped, so the speed on screen varies from 0 up to the
  // size of YZ.
  p.ax = Math::Sin(psi) * Math::Cos(phi) * r.YZ;
  p.ay = Math::Sin(psi) * Math::Sin(phi) * r.YZ;
  p.gravity = r.YW;
  p.life = 1;
  // Life lost per step: 0.02 lasts about 50 steps. It is fixed at birth, so later changes of the
  // record do not affect living particles.
  p.liferate = r.XY;
  const float cr = Channel(r.Color, 24), cg = Channel(r.Color, 16), cb = Channel(r.Color, 8);
  p.color = Platform::ColorF{cr, cg, cb, base_alpha * Fade(fade_, 0)};
  // Colour is kept as a start and a difference: red from 1 to 0.2 stores -0.8 and gives 0.6 at
  // half life.
  p.color_r_add = cr, p.color_r_mul = Channel(r.Color2, 24) - cr;
  p.color_g_add = cg, p.color_g_mul = Channel(r.Color2, 16) - cg;
  p.color_b_add = cb, p.color_b_mul = Channel(r.Color2, 8) - cb;
}

void AeLayerParticle::DrawParticle::Update(const AePlayer& player, const AeFrameData& r) {
  const float A = r.Color.A() / 255.0f * player.Alpha;
  // Living particles are aged before new ones are emitted, so a newborn is first drawn exactly at
  // its birth state. Slots are freed only from the oldest end; a younger particle that dies first
  // keeps its slot until those before it are gone, and Draw skips it meanwhile.
  if (start_ != end_) {
    for (int n = Live(), i = end_; n > 0; --n) {
      i = (i - 1) & and_;
      Particle& p = list_[i];
      p.life -= p.liferate;
      p.x += p.ax;
      p.y += p.ay;
      // Changed after the move, so gravity acts on the position from the next step on.
      p.ay -= p.gravity;
      const float t = 1 - p.life;
      p.size = p.size_add + t * p.size_mul;
      p.color = Platform::ColorF{p.color_r_add + t * p.color_r_mul, p.color_g_add + t * p.color_g_mul,
                                 p.color_b_add + t * p.color_b_mul, A * Fade(fade_, t)};
    }
    while (start_ != end_ && list_[start_].life < 0) start_ = (start_ + 1) & and_;
  }
  float ex = r.XZ, ey = r.XW;
  // Flipping mirrors only the emitter point; spread and velocity stay as they are. The player's
  // own position is not included here but added in Draw, so particles already emitted move along
  // with the player.
  if (player.Flip == Flip::H || player.Flip == Flip::HV) ex = -ex;
  if (player.Flip == Flip::V || player.Flip == Flip::HV) ey = -ey;
  // XX is the spacing in steps. With 0.3 and rate_ 0, four particles are born at 0, 0.3, 0.6 and
  // 0.9, and 0.2 carries over to the next step; with 2 there is one particle every second step.
  if (r.XX > 0) {
    // Bounded: a full ring stops emission (its end must never come round to its start), and no step
    // emits more than the ring holds, however small the spacing.
    for (int n = 0; rate_ < 1; ++n) {
      if (Full() || n >= buf_size_) {
        rate_ = 1;
        break;
      }
      Emit(r, ex, ey, A);
      rate_ += r.XX;
      end_ = (end_ + 1) & and_;
    }
    rate_ -= 1;
  }
  // Recorded even when nothing is emitted, so emission that starts later does not trail from an
  // old place.
  bfo_x_ = ex;
  bfo_y_ = ey;
}

void AeLayerParticle::DrawParticle::Draw() {
  Platform::Material* mat = Graphic::MatTable[static_cast<int>(attr_)];
  // Taken before the early return, so the texture is released even when nothing is drawn.
  const TexturePtr tex = std::move(tex_);  // nothing is kept once drawn
  if (!mat || start_ == end_) return;
  SetMaterial(mat, tex, pass_);
  for (int n = Live(), i = end_; n > 0; --n) {
    i = (i - 1) & and_;
    const Particle& p = list_[i];
    if (p.life < 0) continue;
    Square(p.color, p.x + aex_, p.y + aey_, 0, p.size);
  }
}

AeLayerParticle::AeLayerParticle(int buf_size, int tex_no, int fade)
    : draw_(std::make_shared<DrawParticle>(buf_size, tex_no, fade)) {}

void AeLayerParticle::Disp(AePlayer& player, const AeFrameData& record) {
  // With no elapsed frame the particles stand still but are queued again. Several elapsed frames
  // all step with the same record.
  for (int i = 0; i < Sys::UnscaledDeltaFrame; ++i) draw_->Update(player, record);
  draw_->Set(player.X, player.Y, AeAttr(record));
  AeDrawKeeper::Queue(draw_);
}

// ---------------------------------------------------------------------------------------------------
// 3D

AeLayerParticle3d::DrawParticle::DrawParticle(int buf_size, int tex_no, Platform::Vector3 gravity,
                                              float fade_rate)
    : DrawParticleBase(buf_size),
      list_(buf_size_),
      gravity_(gravity),
      fade_rate_(fade_rate),
      fade_rate_r_(fade_rate > 0 ? 1 / fade_rate : 0) {
  particle_tex_ = tex_no;
}

void AeLayerParticle3d::DrawParticle::Reset() {
  DrawParticleBase::Reset();
}

void AeLayerParticle3d::DrawParticle::Emit(const AeFrameData& r, float ex, float ey, float ez) {
  Particle& p = list_[end_];
  // rho and theta give one direction that is used for both the birth offset and the velocity, so
  // with positive factors particles fly away from the emitter's centre.
  const float rho = AeParticleRandom::Range(-1, 1);
  const int theta = AeParticleRandom::Angle();
  const float k = AeParticleRandom::Range(1 - r.WW, 1 + r.WW);
  const float c = Math::Cos(static_cast<int>(rho * 16384));
  p.x = bfo_x_ + (ex - bfo_x_) * rate_ + c * Math::Cos(theta) * r.YY;
  p.y = bfo_y_ + (ey - bfo_y_) * rate_ + c * Math::Sin(theta) * r.YZ;
  p.z = bfo_z_ + (ez - bfo_z_) * rate_ + rho * r.YW;
  p.size = p.size_add = k * r.WY;
  p.size_mul = k * r.WZ;
  p.ax = c * Math::Cos(theta) * r.WX;
  p.ay = c * Math::Sin(theta) * r.WX;
  p.az = rho * r.WX;
  p.life = 1;
  p.liferate = r.XY;
  const float cr = Channel(r.Color, 24), cg = Channel(r.Color, 16), cb = Channel(r.Color, 8);
  // Born with alpha 0 and so invisible until the next step gives it a colour, unlike the 2D kind,
  // which starts with its fade curve's first value.
  p.color = Platform::ColorF{cr, cg, cb, 0};
  p.alpha = 0;
  // The age at which fading out must begin to reach 0 by the end of life. With XY 0.01 and a fade
  // rate of 0.05, fading takes 20 steps or 0.2 of the life, so it starts at 0.8.
  p.fade_out = 1 - r.XY * fade_rate_r_;
  p.color_r_add = cr, p.color_r_mul = Channel(r.Color2, 24) - cr;
  p.color_g_add = cg, p.color_g_mul = Channel(r.Color2, 16) - cg;
  p.color_b_add = cb, p.color_b_mul = Channel(r.Color2, 8) - cb;
  p.anime_no = p.anime_frame = 0;
}

void AeLayerParticle3d::DrawParticle::Step(const AePlayer& player, const AeFrameData& r) {
  if (start_ != end_) {
    const float A = r.Color.A() / 255.0f * player.Alpha;
    ForEachNewestFirst([&](Particle& p) {
      p.life -= p.liferate;
      p.x += p.ax, p.y += p.ay, p.z += p.az;
      // Gravity belongs to the emitter and is added on all three axes, whereas the 2D kind
      // subtracts a value stored in each particle.
      p.ax += gravity_.x, p.ay += gravity_.y, p.az += gravity_.z;
      const float t = 1 - p.life;
      p.size = p.size_add + t * p.size_mul;
      float a = A;
      // Without a fade rate p.alpha is ignored and the record's alpha applies directly.
      if (fade_rate_ > 0) {
        // Once faded out a particle stays invisible for the rest of its life.
        if (t >= p.fade_out)
          p.alpha = std::max(0.0f, p.alpha - fade_rate_);
        else
          p.alpha = std::min(1.0f, p.alpha + fade_rate_);
        a = A * p.alpha;
      }
      p.color = Platform::ColorF{p.color_r_add + t * p.color_r_mul, p.color_g_add + t * p.color_g_mul,
                                 p.color_b_add + t * p.color_b_mul, a};
    });
    while (start_ != end_ && list_[start_].life < 0) start_ = (start_ + 1) & and_;
  }
  float ex = r.XZ, ey = r.XW;
  // Depth is not mirrored by the player's flip.
  const float ez = r.YX;
  if (player.Flip == Flip::H || player.Flip == Flip::HV) ex = -ex;
  if (player.Flip == Flip::V || player.Flip == Flip::HV) ey = -ey;
  if (r.XX > 0) {
    for (int n = 0; rate_ < 1; ++n) {
      if (Full() || n >= buf_size_) {
        rate_ = 1;
        break;
      }
      Emit(r, ex, ey, ez);
      rate_ += r.XX;
      end_ = (end_ + 1) & and_;
    }
    rate_ -= 1;
  }
  bfo_x_ = ex, bfo_y_ = ey, bfo_z_ = ez;
}

void AeLayerParticle3d::DrawParticle::Draw() {
  Platform::Material* mat = Graphic::MatTable[static_cast<int>(attr_)];
  const TexturePtr tex = std::move(tex_);  // nothing is kept once drawn
  if (!mat || start_ == end_) return;
  SetMaterial(mat, tex, 3);
  ForEachNewestFirst([&](Particle& p) {
    if (p.life >= 0) Square(p.color, p.x + aex_, p.y + aey_, p.z, p.size);
  });
}

// The table number is -1 because this kind overrides TakeTextures and reads its atlas instead.
AeLayerParticle3d::DrawParticleAtlas::DrawParticleAtlas(int buf_size, std::shared_ptr<const Atlas> atlas,
                                                        int tex_no, Platform::Vector3 gravity,
                                                        float fade_rate)
    : DrawParticle(buf_size, -1, gravity, fade_rate), atlas_(std::move(atlas)), tex_no_(tex_no) {}

void AeLayerParticle3d::DrawParticleAtlas::TakeTextures() {
  // Cleared first, so a missing atlas or an index out of range leaves no texture from an earlier
  // draw, and Draw then returns early.
  tex_.reset();
  tex_a_.reset();
  if (!atlas_ || tex_no_ < 0 || tex_no_ >= atlas_->Length()) return;
  // Draw binds this one pair for all particles, so every picture of an animation has to lie on the
  // same textures as the first.
  tex_ = atlas_->Item(tex_no_).Tex;
  tex_a_ = atlas_->Item(tex_no_).TexA;
}

void AeLayerParticle3d::DrawParticleAtlas::Draw() {
  Platform::Material* mat = Graphic::MatTable[static_cast<int>(attr_)];
  const TexturePtr tex = std::move(tex_), tex_a = std::move(tex_a_);  // nothing is kept once drawn
  // A deleted atlas has no picture left to draw.
  if (!mat || start_ == end_ || !atlas_ || !tex) return;
  // A separate alpha texture selects the pass four places further on.
  SetMaterial(mat, tex, tex_a, pass_ + (tex_a ? 4 : 0));
  const int length = atlas_->Length();
  ForEachNewestFirst([&](Particle& p) {
    if (p.life < 0) return;
    const int no = SpriteOf(p);
    if (no < 0 || no >= length) return;
    const Atlas::Texture& spr = atlas_->Item(no);
    // The sprite's X and Y values are fractions of the particle's full square, so a trimmed
    // picture keeps its place in it: centre 100, size 10 and fractions 0.25 to 0.75 give 95 to
    // 105.
    const float left = p.x + aex_ - p.size, bottom = p.y + aey_ - p.size, d = 2 * p.size;
    const float u[4] = {spr.X0, spr.X1, spr.X1, spr.X0};
    const float v[4] = {spr.Y0, spr.Y0, spr.Y1, spr.Y1};
    const float tu[4] = {spr.Uv.X0, spr.Uv.X1, spr.Uv.X2, spr.Uv.X3};
    const float tv[4] = {spr.Uv.Y0, spr.Uv.Y1, spr.Uv.Y2, spr.Uv.Y3};
    Platform::Gfx::Color(p.color);
    for (int i = 0; i < 4; ++i) {
      Platform::Gfx::TexCoord(tu[i], tv[i]);
      Platform::Gfx::Vertex(left + d * u[i], bottom + d * v[i], p.z);
    }
  });
}

AeLayerParticle3d::DrawParticleAtlasAnime::DrawParticleAtlasAnime(int buf_size,
                                                                  std::shared_ptr<const Atlas> atlas,
                                                                  int tex_no, int anime_size, int anime_frame,
                                                                  Platform::Vector3 gravity, float fade_rate)
    : DrawParticleAtlas(buf_size, std::move(atlas), tex_no, gravity, fade_rate),
      anime_size_(anime_size < 1 ? 1 : anime_size),
      anime_frame_(anime_frame) {}

void AeLayerParticle3d::DrawParticleAtlasAnime::Step(const AePlayer& player, const AeFrameData& record) {
  // The base step runs first, so particles born in it are counted below at once. With anime_frame_
  // 3 and one step per draw, the first picture shows for two draws and later ones for three.
  DrawParticle::Step(player, record);
  ForEachNewestFirst([&](Particle& p) {
    if (++p.anime_frame >= anime_frame_) {
      p.anime_frame = 0;
      if (++p.anime_no >= anime_size_) p.anime_no = 0;
    }
  });
}

AeLayerParticle3d::AeLayerParticle3d(int buf_size, int tex_no, Platform::Vector3 gravity, float fade_rate)
    : draw_(std::make_shared<DrawParticle>(buf_size, tex_no, gravity, fade_rate)) {}

AeLayerParticle3d::AeLayerParticle3d(int buf_size, std::shared_ptr<const Atlas> atlas, int tex_no,
                                     int anime_size, int anime_frame, Platform::Vector3 gravity,
                                     float fade_rate) {
  // A single picture needs no frame counting, so sizes below 2 use the plain atlas kind.
  if (anime_size < 2)
    draw_ = std::make_shared<DrawParticleAtlas>(buf_size, std::move(atlas), tex_no, gravity, fade_rate);
  else
    draw_ = std::make_shared<DrawParticleAtlasAnime>(buf_size, std::move(atlas), tex_no, anime_size,
                                                     anime_frame, gravity, fade_rate);
}

void AeLayerParticle3d::Disp(AePlayer& player, const AeFrameData& record) {
  for (int i = 0; i < Sys::UnscaledDeltaFrame; ++i) draw_->Step(player, record);
  draw_->Set(player.X, player.Y, AeAttr(record));
  AeDrawKeeper::Queue(draw_);
}

}  // namespace Qv
