#pragma once
// Dynamic fonts: FreeType faces rasterised on demand into one glyph atlas per font (an ALPHA8 texture).
// When a request does not fit, the atlas is emptied (and grown up to its limit), the requested glyphs
// are packed again and every rebuilt-handler is told, so users re-request their characters and re-read
// their texture coordinates. Main thread only.
//
// The game's font names a commercial face; "Font/DFMaruGothicStdN-W9" is served by the Japanese rounded
// gothic face of fonts-motoya-l-maruberi, found with fontconfig, else any installed CJK face, else a
// Latin one. QV_FONT_FILE (environment) or SetFontFileOverride names a file directly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gfx/texture.h"
#include "platform/host/types.h"

namespace Platform {

// Metrics of one glyph at one size, in pixels of that size, y up from the baseline.
struct CharacterInfo {
  float min_x = 0, max_x = 0;  // left and right of the glyph box from the pen
  float min_y = 0, max_y = 0;  // bottom and top of the glyph box from the baseline
  float advance = 0;
  Vector2 uv_bottom_left, uv_bottom_right, uv_top_right, uv_top_left;
  float Width() const { return max_x - min_x; }
  float Height() const { return max_y - min_y; }
};

class Font {
 public:
  // The face serving a package font name (see above). Cached: one Font per name.
  static std::shared_ptr<Font> Load(std::string_view name);
  // The built-in Latin face (the engine's "Arial.ttf").
  static std::shared_ptr<Font> Builtin();
  static std::shared_ptr<Font> FromFile(const std::string& path);
  static void SetFontFileOverride(std::string path);

  // Handlers run whenever any font's atlas was rebuilt (from inside RequestCharacters).
  static int AddRebuiltHandler(std::function<void(Font*)> handler);
  static void RemoveRebuiltHandler(int id);

  ~Font();

  // Puts every character of the UTF-8 string into the atlas at `size` pixels.
  void RequestCharacters(std::string_view utf8, int size);
  void RequestCharacters(std::u32string_view text, int size);
  // Metrics and texture coordinates of a character requested at `size`; false (info zeroed) if absent.
  bool GetCharacterInfo(char32_t ch, int size, CharacterInfo& info) const;

  const TexturePtr& Texture();  // uploads pending glyphs first
  // The font's own size and its ascent at that size (what FontRate is computed from).
  int FontSize() const { return kOwnSize; }
  float Ascent() const;
  // Line metrics of the face at `size`: ascender above and descender below the baseline (both >= 0).
  float AscenderAt(int size) const;
  float DescenderAt(int size) const;
  const std::string& FilePath() const { return path_; }
  const std::string& FamilyName() const { return family_; }
  int RebuildCount() const { return rebuilds_; }
  int AtlasSize() const { return atlas_size_; }
  // Uploads glyph pixels written since the last upload (the renderer calls it before drawing).
  void Flush();
  static void FlushAll();

  // Largest atlas edge; tests lower it to force rebuilds.
  void SetMaxAtlasSize(int size);

  static constexpr int kOwnSize = 16;

 private:
  struct Glyph {
    CharacterInfo info;
    int x = 0, y = 0, w = 0, h = 0;  // atlas rectangle
  };
  Font() = default;
  bool Open(const std::string& path);
  bool AddGlyph(char32_t ch, int size);
  void Rebuild(std::u32string_view text, int size);
  bool Pack(int w, int h, int& x, int& y);
  void ClearAtlas(int new_size);
  void RefreshUv(Glyph& g) const;
  static uint64_t Key(char32_t ch, int size) { return (static_cast<uint64_t>(size) << 32) | ch; }

  void* face_ = nullptr;  // FT_Face
  std::string path_;
  std::string family_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<uint8_t> pixels_;  // atlas coverage, rows from the bottom
  TexturePtr texture_;
  int atlas_size_ = 512;
  int max_atlas_size_ = 2048;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  bool dirty_ = false;
  int dirty_y0_ = 0, dirty_y1_ = 0;
  int rebuilds_ = 0;
  bool in_rebuild_ = false;
  std::u32string scratch_;
};

}  // namespace Platform
