#pragma once
// Particle layers: an emitter whose parameters come from the layer's current record, particles in a
// fixed ring (capacity a power of two, index masked), stepped once per elapsed 60 Hz frame of real time
// and drawn as textured squares. Particles draw from a generator of their own, never from Qv::Rand, so
// effects can never change the run's course.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/ae/ae_layer.h"
#include "framework/draw/draw_object.h"
#include "framework/draw/graphic_types.h"
#include "platform/host/types.h"

namespace Qv {

// Seedable generator of the particles (xorshift64*). Main thread only.
class AeParticleRandom {
 public:
  static void Seed(uint64_t seed);
  static uint32_t Next();
  static int Angle() { return static_cast<int>(Next() >> 16); }                           // 0..65535
  static float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // 0..1
  static float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  static inline uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// The five particle textures: star, shaded sphere, faded sphere, shaded faded sphere, bubble. Each is
// the package resource ResourceName(no); a missing one is drawn from the generated Picture instead.
class AeParticleData {
 public:
  static inline std::array<TexturePtr, AE_PARTICLE_TEXTURE_MAX> Tex{};
  // Loads the textures that are missing or were made for an earlier GL context (needs the renderer);
  // safe to call again.
  static void Init();
  static TexturePtr Get(int no);

  static const char* ResourceName(int no);
  // The generated picture of entry `no`: size x size RGBA8, rows from the bottom.
  static std::vector<uint8_t> Picture(int no, int size);
};

class DrawParticleBase : public DrawObject {
 public:
  friend class AeLayerParticle;
  friend class AeLayerParticle3d;
  using FadeFunc = float (*)(float t);

  explicit DrawParticleBase(int buf_size);
  // Places the emitter for this frame and takes the frame's textures.
  void Set(float x, float y, Attribute attr);
  virtual void Reset();
  void Clear() override { tex_.reset(); }

  int Live() const { return (end_ - start_) & and_; }  // particles in the ring
  int Capacity() const { return buf_size_; }

 protected:
  bool Full() const { return ((end_ + 1) & and_) == start_; }
  // Looks this frame's textures up where they live (the particle table or an atlas): an emitter keeps
  // no texture between frames, so a deleted atlas or a rebuilt table is never drawn from.
  virtual void TakeTextures();

  TexturePtr tex_;         // texture of this frame's squares; dropped once drawn
  int particle_tex_ = -1;  // entry of the particle table
  int buf_size_;
  int and_;
  int start_ = 0;
  int end_ = 0;
  float rate_ = 1;
  Attribute attr_ = Attribute::NORMAL;
  float aex_ = 0, aey_ = 0;
  int pass_ = 0;
};

class AeLayerParticle : public AeLayer {
 public:
  class DrawParticle : public DrawParticleBase {
   public:
    struct Particle {
      float x = 0, y = 0, size = 0;
      Platform::ColorF color{};
      float size_mul = 0, size_add = 0, ax = 0, ay = 0, gravity = 0, life = 0, liferate = 0;
      float color_r_add = 0, color_r_mul = 0, color_g_add = 0, color_g_mul = 0, color_b_add = 0,
            color_b_mul = 0;
    };

    DrawParticle(int buf_size, int tex_no, int fade);
    void Update(const AePlayer& player, const AeFrameData& record);
    void Reset() override;
    void Draw() override;
    const Particle& At(int i) const { return list_[i & and_]; }
    int Start() const { return start_; }
    int End() const { return end_; }

    static float Fade(int code, float t);

   private:
    void Emit(const AeFrameData& r, float ex, float ey, float base_alpha);
    std::vector<Particle> list_;
    float bfo_x_ = 0, bfo_y_ = 0;
    int fade_ = 0;
  };

  AeLayerParticle(int buf_size, int tex_no, int fade);
  void Disp(AePlayer& player, const AeFrameData& record) override;
  void Reset() override { draw_->Reset(); }
  const DrawParticle& Emitter() const { return *draw_; }
  DrawParticle& Emitter() { return *draw_; }

 private:
  std::shared_ptr<DrawParticle> draw_;
};

class AeLayerParticle3d : public AeLayer {
 public:
  class DrawParticle : public DrawParticleBase {
   public:
    struct Particle {
      float x = 0, y = 0, z = 0, size = 0;
      Platform::ColorF color{};
      float alpha = 0, fade_out = 0;
      float size_mul = 0, size_add = 0, ax = 0, ay = 0, az = 0, life = 0, liferate = 0;
      float color_r_add = 0, color_r_mul = 0, color_g_add = 0, color_g_mul = 0, color_b_add = 0,
            color_b_mul = 0;
      int anime_no = 0, anime_frame = 0;
    };

    DrawParticle(int buf_size, int tex_no, Platform::Vector3 gravity, float fade_rate);
    virtual void Step(const AePlayer& player, const AeFrameData& record);  // `Set` of one step
    void Reset() override;
    void Draw() override;
    const Particle& At(int i) const { return list_[i & and_]; }
    int Start() const { return start_; }
    int End() const { return end_; }

   protected:
    template <class F>
    void ForEachNewestFirst(F&& f) {
      for (int n = Live(), i = end_; n > 0; --n) {
        i = (i - 1) & and_;
        f(list_[i]);
      }
    }
    void Emit(const AeFrameData& r, float ex, float ey, float ez);
    std::vector<Particle> list_;
    float bfo_x_ = 0, bfo_y_ = 0, bfo_z_ = 0;
    Platform::Vector3 gravity_{};
    float fade_rate_ = 0;
    float fade_rate_r_ = 0;
  };

  class DrawParticleAtlas : public DrawParticle {
   public:
    DrawParticleAtlas(int buf_size, std::shared_ptr<const Atlas> atlas, int tex_no, Platform::Vector3 gravity,
                      float fade_rate);
    void Draw() override;
    void Clear() override {
      tex_.reset();
      tex_a_.reset();
    }

   protected:
    void TakeTextures() override;
    virtual int SpriteOf(const Particle&) const { return tex_no_; }
    std::shared_ptr<const Atlas> atlas_;
    int tex_no_;
    TexturePtr tex_a_;  // alpha texture of this frame's sprite; dropped once drawn
  };

  class DrawParticleAtlasAnime : public DrawParticleAtlas {
   public:
    DrawParticleAtlasAnime(int buf_size, std::shared_ptr<const Atlas> atlas, int tex_no, int anime_size,
                           int anime_frame, Platform::Vector3 gravity, float fade_rate);
    void Step(const AePlayer& player, const AeFrameData& record) override;

   protected:
    int SpriteOf(const Particle& p) const override { return tex_no_ + p.anime_no; }
    int anime_size_;
    int anime_frame_;
  };

  AeLayerParticle3d(int buf_size, int tex_no, Platform::Vector3 gravity, float fade_rate);
  AeLayerParticle3d(int buf_size, std::shared_ptr<const Atlas> atlas, int tex_no, int anime_size,
                    int anime_frame, Platform::Vector3 gravity, float fade_rate);
  void Disp(AePlayer& player, const AeFrameData& record) override;
  void Reset() override { draw_->Reset(); }
  const DrawParticle& Emitter() const { return *draw_; }
  DrawParticle& Emitter() { return *draw_; }

 private:
  std::shared_ptr<DrawParticle> draw_;
};

}  // namespace Qv
