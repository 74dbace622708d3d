#pragma once
// A loaded texture atlas: one colour texture (plus an alpha texture for the RGB-only formats) and the
// table of its sprites, by index or by name. Atlases are shared (std::shared_ptr): the owner that asked
// for one deletes it when its screen ends; the textures go when nothing draws them any more.
//
// Loads run at once (Create(bytes), SetData) or over several frames (SetDataAsync): unpacking and the
// sprite table on the thread pool, texture creation and uploads on the main thread. A file that is not
// valid never becomes Ready; Failed() and ErrorText() say why, and the error is logged.
// The file format is in atlas_file.h.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/draw/position4.h"
#include "platform/gfx/texture.h"

namespace Qv {

class Atlas : public std::enable_shared_from_this<Atlas> {
 public:
  // One sprite. Tex and TexA are the atlas's textures (shared, not owned by the sprite).
  class Texture {
   public:
    std::shared_ptr<Platform::Texture> Tex;
    std::shared_ptr<Platform::Texture> TexA;
    float W = 0, H = 0;    // full frame size in pixels, before trimming
    float X0 = 0, X1 = 0;  // packed image's left / right edge as fractions of W
    float Y0 = 0, Y1 = 0;  // packed image's lower / upper edge as fractions of H (y up)
    Position4 Uv;          // texture coordinates of the packed image's corners 0..3
    // Every texel of the packed image is fully transparent (a hit area drawn for its place only), so
    // drawing it would change no pixel. Known for ARGB32 atlases without an alpha texture; false elsewhere.
    bool Clear = false;
  };

  // The format byte of the file.
  enum class TextureFormat : uint8_t { ARGB32 = 1, PVRTC_RGB4 = 2, ETC1_RGB = 3, DXT1 = 4, DXT5 = 5 };
  static constexpr const char* VERSION = "Qv1.05";

  static std::shared_ptr<Atlas> Create();
  // Reads the package resource of that name and loads it at once.
  static std::shared_ptr<Atlas> Create(std::string_view name);
  static std::shared_ptr<Atlas> Create(std::vector<uint8_t> bytes);
  static std::shared_ptr<Atlas> CreateAsync(std::vector<uint8_t> bytes);
  static std::shared_ptr<Atlas> CreateAsync(std::string_view name);

  // Loads at once on the calling (main) thread. False when the file is invalid.
  bool SetData(std::vector<uint8_t> bytes);
  // Ready becomes false at once; the load runs over the next frames.
  void SetDataAsync(std::vector<uint8_t> bytes);
  // Forgets the textures of the atlas and of every sprite record; the table and Ready stay.
  void Delete();

  bool Ready() const { return ready_.load(std::memory_order_acquire); }
  bool Failed() const { return failed_.load(std::memory_order_acquire); }
  bool Loading() const { return loading_.load(std::memory_order_acquire); }
  const std::string& ErrorText() const { return error_; }

  // An index outside the table (or an unknown name) is a caller error: an empty record comes back
  // (and a log line in development builds).
  const Texture& Item(int no) const;
  const Texture& Item(std::string_view name) const;
  int GetTextureNo(std::string_view name) const;
  bool CheckTextureName(std::string_view name) const;
  int Length() const { return static_cast<int>(list_.size()); }

  bool Repeat() const { return repeat_; }
  void SetRepeat(bool repeat);

  const std::shared_ptr<Platform::Texture>& ColorTexture() const { return tex_; }
  const std::shared_ptr<Platform::Texture>& AlphaTexture() const { return tex_a_; }
  TextureFormat Format() const { return format_; }

  ~Atlas();

 private:
  struct AsyncJob;
  Atlas() = default;
  void Fail(std::string message);
  // Steps shared by the two load paths.
  bool BeginLoad(class BinaryReader& reader, std::string& error);
  bool Upload(std::shared_ptr<Platform::Texture>& tex, const std::vector<uint8_t>& raw, std::string& error);

  std::shared_ptr<Platform::Texture> tex_;
  std::shared_ptr<Platform::Texture> tex_a_;
  std::vector<Texture> list_;
  std::unordered_map<std::string, int> list_dic_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> failed_{false};
  std::atomic<bool> loading_{false};
  bool repeat_ = false;
  TextureFormat format_ = TextureFormat::ARGB32;
  int width_ = 0;
  int height_ = 0;
  std::string error_;
};

}  // namespace Qv
