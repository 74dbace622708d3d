/*
 * Finds a font file, renders its glyphs with FreeType and packs them into one atlas per font. A
 * request adds the missing glyphs to a pixel buffer; when one does not fit, the atlas is emptied,
 * enlarged up to its limit and refilled from that request alone, and the handlers are told. The
 * pixels reach the texture later, in Flush, so characters can be requested before the renderer is
 * ready. A registry shared by the fonts holds the name cache, the live fonts and the handlers.
 */
#include "platform/gfx/font.h"

#include <SDL2/SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/gfx/gfx.h"

namespace Platform {
namespace {

// Started on the first call; a failure is kept as null, and Open then refuses every file.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// by_name shares ownership, so a font cached there lives as long as the process. The pointers in
// all own nothing: FromFile adds them and the destructor takes them out.
struct Registry {
  std::map<std::string, std::shared_ptr<Font>, std::less<>> by_name;
  std::vector<Font*> all;
  std::vector<std::pair<int, std::function<void(Font*)>>> handlers;
  int next_handler = 1;
  std::string override_path;
};

// Never destroyed: fonts held by other statics are released after it at exit.
Registry& R() {
  static Registry* r = new Registry();
  return *r;
}

constexpr char32_t kHiraganaA = 0x3042;

// A file fontconfig finds for `pattern`, with a check on the result (family / coverage).
std::string Match(const char* pattern, const char* family_contains, bool need_japanese) {
  if (FcInit() == FcFalse) return {};
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (pat == nullptr) return {};
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (match == nullptr) return {};
  std::string path;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
  // FcFontMatch gives the nearest face even when the wanted one is not installed, so the result
  // must prove itself by one of its family names or, failing that, by its file path.
  if (ok && family_contains != nullptr) {
    ok = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
      if (std::string(reinterpret_cast<char*>(family)).find(family_contains) != std::string::npos) ok = true;
    }
    if (!ok && std::string(reinterpret_cast<char*>(file)).find("motoya") != std::string::npos) ok = true;
  }
  if (ok && need_japanese) {
    FcCharSet* cs = nullptr;
    ok = FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && FcCharSetHasChar(cs, kHiraganaA);
  }
  // The string belongs to the match, so it is copied before the match is destroyed.
  if (ok) path = reinterpret_cast<char*>(file);
  FcPatternDestroy(match);
  return path;
}

std::string LatinPath() {
  std::string p = Match("DejaVu Sans", nullptr, false);
  if (p.empty()) p = Match("sans-serif", nullptr, false);
  return p;
}

std::string JapanesePath() {
  if (!R().override_path.empty()) return R().override_path;
  // The override comes before the environment, and an empty variable counts as unset. Neither path
  // is tested here; if the file does not open, Load goes on to the Latin face.
  if (const char* env = std::getenv("QV_FONT_FILE"); env != nullptr && *env != '\0') return env;
  // The game's rounded gothic is served by Motoya L Maruberi; then any CJK face; then Latin.
  std::string p = Match("MotoyaLMaru:lang=ja", "Motoya", true);
  if (p.empty()) p = Match("sans-serif:lang=ja", nullptr, true);
  if (p.empty()) p = LatinPath();
  return p;
}

}  // namespace

std::shared_ptr<Font> Font::Load(std::string_view name) {
  Registry& r = R();
  // A cached name keeps its font, so an override set later affects only names not loaded yet.
  if (auto it = r.by_name.find(name); it != r.by_name.end()) return it->second;
  std::shared_ptr<Font> font = FromFile(JapanesePath());
  if (!font) font = FromFile(LatinPath());
  // A failure is not cached, so the next Load of the name tries again.
  if (font)
    r.by_name.emplace(std::string(name), font);
  else
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "font: no face for %.*s", static_cast<int>(name.size()),
                 name.data());
  return font;
}

std::shared_ptr<Font> Font::Builtin() {
  Registry& r = R();
  constexpr std::string_view kName = "Arial.ttf";
  if (auto it = r.by_name.find(kName); it != r.by_name.end()) return it->second;
  std::shared_ptr<Font> font = FromFile(LatinPath());
  if (font) r.by_name.emplace(std::string(kName), font);
  return font;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path) {
  if (path.empty()) return nullptr;
  std::shared_ptr<Font> f(new Font());
  if (!f->Open(path)) return nullptr;
  // Listed only once it has opened, so FlushAll meets no font without a pixel buffer.
  R().all.push_back(f.get());
  return f;
}

void Font::SetFontFileOverride(std::string path) {
  R().override_path = std::move(path);
}

int Font::AddRebuiltHandler(std::function<void(Font*)> handler) {
  Registry& r = R();
  const int id = r.next_handler++;
  r.handlers.emplace_back(id, std::move(handler));
  return id;
}

void Font::RemoveRebuiltHandler(int id) {
  std::erase_if(R().handlers, [id](const auto& h) { return h.first == id; });
}

Font::~Font() {
  std::erase(R().all, this);
  if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool Font::Open(const std::string& path) {
  FT_Library lib = Library();
  if (lib == nullptr) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "font: cannot open %s", path.c_str());
    return false;
  }
  face_ = face;
  path_ = path;
  family_ = face->family_name != nullptr ? face->family_name : "";
  // One coverage byte per pixel: 512 x 512 takes 262144 bytes.
  pixels_.assign(static_cast<size_t>(atlas_size_) * atlas_size_, 0);
  glyphs_.reserve(512);
  scratch_.reserve(256);
  return true;
}

float Font::Ascent() const {
  return AscenderAt(kOwnSize);
}

float Font::AscenderAt(int size) const {
  const FT_Face f = static_cast<FT_Face>(face_);
  if (f == nullptr || f->units_per_EM == 0) return 0.8f * size;
  // Font units scaled to pixels: an ascender of 1800 in an em of 2000 at size 16 gives 14.4.
  return static_cast<float>(f->ascender) * size / f->units_per_EM;
}

float Font::DescenderAt(int size) const {
  const FT_Face f = static_cast<FT_Face>(face_);
  if (f == nullptr || f->units_per_EM == 0) return 0.2f * size;
  // FreeType counts down from the baseline as negative, hence the sign: -400 in an em of 2000 at
  // size 16 gives 3.2.
  return static_cast<float>(-f->descender) * size / f->units_per_EM;
}

void Font::SetMaxAtlasSize(int size) {
  max_atlas_size_ = std::max(64, size);
  if (atlas_size_ > max_atlas_size_) {
    ClearAtlas(max_atlas_size_);
  }
}

// Fills the atlas in shelves: glyphs go left to right, and a full shelf is followed by one
// starting above its tallest glyph. In a 512 atlas, a 20 x 30 glyph at x 500 would need 521, so it
// opens a new shelf; if the old one began at 0 with height 25, the glyph lands at (0, 25). The
// padding leaves a gap so that filtering does not pick up a neighbour.
bool Font::Pack(int w, int h, int& x, int& y) {
  constexpr int kPad = 1;
  if (w + kPad > atlas_size_ || h + kPad > atlas_size_) return false;
  if (shelf_x_ + w + kPad > atlas_size_) {
    shelf_y_ += shelf_h_;
    shelf_x_ = 0;
    shelf_h_ = 0;
  }
  if (shelf_y_ + h + kPad > atlas_size_) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += w + kPad;
  shelf_h_ = std::max(shelf_h_, h + kPad);
  return true;
}

void Font::ClearAtlas(int new_size) {
  atlas_size_ = new_size;
  pixels_.assign(static_cast<size_t>(atlas_size_) * atlas_size_, 0);
  glyphs_.clear();
  shelf_x_ = shelf_y_ = shelf_h_ = 0;
  if (texture_ && texture_->Width() != atlas_size_) texture_->Resize(atlas_size_, atlas_size_);
  // The whole height is marked for upload, so old glyphs are wiped from the texture too.
  dirty_ = true;
  dirty_y0_ = 0;
  dirty_y1_ = atlas_size_;
}

void Font::RefreshUv(Glyph& g) const {
  // The coordinates hold only for the current atlas size: x 128 and width 32 in a 512 atlas give
  // 0.25 to 0.3125. ClearAtlas drops all glyphs when it changes the size, so none keeps stale
  // ones.
  const float s = static_cast<float>(atlas_size_);
  const float u0 = g.x / s, u1 = (g.x + g.w) / s;
  const float v0 = g.y / s, v1 = (g.y + g.h) / s;
  g.info.uv_bottom_left = {u0, v0};
  g.info.uv_bottom_right = {u1, v0};
  g.info.uv_top_right = {u1, v1};
  g.info.uv_top_left = {u0, v1};
}

// False only when the atlas is full.
bool Font::AddGlyph(char32_t ch, int size) {
  const uint64_t key = Key(ch, size);
  if (glyphs_.count(key) != 0) return true;
  FT_Face face = static_cast<FT_Face>(face_);
  Glyph g;
  // A character that cannot be rendered, or a size outside 1 to 1024, is still stored with zero
  // metrics, so it is not tried again until the atlas is cleared.
  if (face != nullptr && size > 0 && size <= 1024 &&
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0 &&
      FT_Load_Char(face, ch, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    g.info.min_x = static_cast<float>(slot->bitmap_left);
    g.info.max_x = g.info.min_x + g.w;
    g.info.max_y = static_cast<float>(slot->bitmap_top);
    g.info.min_y = g.info.max_y - g.h;
    // FreeType gives the advance in 1/64 pixel: 640 means 10 pixels.
    g.info.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // A space has no bitmap: it keeps its advance and takes no atlas room.
    if (g.w > 0 && g.h > 0) {
      if (!Pack(g.w, g.h, g.x, g.y)) return false;
      // FreeType rows run top first; the atlas runs bottom first like every texture.
      for (int r = 0; r < g.h; ++r) {
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        // With g.y 10 and g.h 4, source row 0 goes to atlas row 13 and row 3 to row 10.
        uint8_t* dst = pixels_.data() + static_cast<size_t>(g.y + g.h - 1 - r) * atlas_size_ + g.x;
        std::copy_n(src, g.w, dst);
      }
      // One span of rows covers all glyphs since the last upload, including any rows between them.
      if (!dirty_) {
        dirty_y0_ = g.y;
        dirty_y1_ = g.y + g.h;
      } else {
        dirty_y0_ = std::min(dirty_y0_, g.y);
        dirty_y1_ = std::max(dirty_y1_, g.y + g.h);
      }
      dirty_ = true;
    }
  }
  RefreshUv(g);
  glyphs_.emplace(key, g);
  return true;
}

void Font::Rebuild(std::u32string_view text, int size) {
  ++rebuilds_;
  // With the default limit the edge grows from 512 to 1024 to 2048; after that a rebuild only
  // empties the atlas.
  ClearAtlas(std::min(max_atlas_size_, atlas_size_ * 2));
  for (char32_t c : text) {
    if (!AddGlyph(c, size)) break;  // more than a whole atlas: the rest stays missing
  }
  in_rebuild_ = true;
  // The loop runs over the live list, so a handler must not add or remove handlers.
  for (auto& [id, h] : R().handlers) h(this);
  in_rebuild_ = false;
}

void Font::RequestCharacters(std::u32string_view text, int size) {
  for (char32_t c : text) {
    if (!AddGlyph(c, size)) {
      // Glyphs of this text that did fit are dropped with the rest, so the rebuild takes the whole
      // text again, not just what follows c.
      Rebuild(text, size);
      return;
    }
  }
}

void Font::RequestCharacters(std::string_view utf8, int size) {
  scratch_.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // A stray byte, or a sequence cut off by the end of the string, becomes U+FFFD and advances
    // one byte. The bytes E3 81 82 give 0x3000 | 0x40 | 0x02, which is U+3042.
    char32_t cp = 0xFFFD;
    int len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b >> 5) == 6 && i + 1 < utf8.size()) {
      cp = (b & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
      len = 2;
    } else if ((b >> 4) == 14 && i + 2 < utf8.size()) {
      cp = (b & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
      len = 3;
    } else if ((b >> 3) == 30 && i + 3 < utf8.size()) {
      cp = (b & 0x07) << 18 | (utf8[i + 1] & 0x3F) << 12 | (utf8[i + 2] & 0x3F) << 6 | (utf8[i + 3] & 0x3F);
      len = 4;
    }
    scratch_.push_back(cp);
    i += static_cast<size_t>(len);
  }
  const std::u32string copy = scratch_;  // a rebuild handler may request again
  RequestCharacters(std::u32string_view(copy), size);
}

bool Font::GetCharacterInfo(char32_t ch, int size, CharacterInfo& info) const {
  auto it = glyphs_.find(Key(ch, size));
  if (it == glyphs_.end()) {
    info = CharacterInfo{};
    return false;
  }
  info = it->second.info;
  return true;
}

const TexturePtr& Font::Texture() {
  Flush();
  return texture_;
}

void Font::Flush() {
  // Until the renderer is ready the rows stay marked, and a later Flush uploads them.
  if (!Gfx::Ready()) return;
  if (texture_ && !texture_->Valid()) texture_.reset();  // the renderer was brought up again
  if (!texture_) {
    texture_ = Texture::Create(atlas_size_, atlas_size_, TextureFormat::ALPHA8);
    if (!texture_) return;
    // A new texture takes the full buffer, which covers the pending rows as well.
    texture_->LoadRawData(pixels_);
    dirty_ = false;
    return;
  }
  if (texture_->Width() != atlas_size_) texture_->Resize(atlas_size_, atlas_size_);
  if (!dirty_) return;
  const int y0 = std::clamp(dirty_y0_, 0, atlas_size_), y1 = std::clamp(dirty_y1_, 0, atlas_size_);
  if (y1 > y0) {
    // Full rows are sent because they lie next to each other in the buffer: rows 100 up to 140 of
    // a 512 atlas are 40 x 512 = 20480 bytes.
    texture_->UpdateRegion(0, y0, atlas_size_, y1 - y0,
                           std::span<const uint8_t>(pixels_.data() + static_cast<size_t>(y0) * atlas_size_,
                                                    static_cast<size_t>(y1 - y0) * atlas_size_));
  }
  dirty_ = false;
}

void Font::FlushAll() {
  for (Font* f : R().all) f->Flush();
}

}  // namespace Platform
