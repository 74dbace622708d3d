/*
 * Turns strings into textured glyph quads. Each Disp overload ends in one of two full forms, which
 * take a request from a pool, let Set decode, measure and place the glyphs, and queue the request;
 * Draw later emits the quads. Requests and glyphs live in linked lists that are rewound instead of
 * freed, so a request is valid only until Update. Within a frame the layouts come first, then
 * UpdateAfter, which refreshes texture coordinates if an atlas was rebuilt, then drawing, and
 * Update last.
 */
#include "framework/text/text.h"

#include <algorithm>

#include "framework/core/define.h"
#include "framework/draw/draw_probe.h"
#include "framework/draw/graphic.h"
#include "framework/util/math.h"
#include "platform/gfx/gfx.h"

namespace Qv {
namespace {

// UTF-8 to code points into a reused buffer (bad bytes become U+FFFD).
void Decode(std::string_view s, std::u32string& out) {
  out.clear();
  size_t i = 0;
  // The bounds test makes a sequence cut off by the end of the string fail its branch and fall
  // through to the U+FFFD case.
  auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      i += 1;
    } else if ((b >> 5) == 6 && cont(i + 1)) {
      // For example C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
      out.push_back((b & 0x1Fu) << 6 | (s[i + 1] & 0x3F));
      i += 2;
    } else if ((b >> 4) == 14 && cont(i + 1) && cont(i + 2)) {
      out.push_back((b & 0x0Fu) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F));
      i += 3;
    } else if ((b >> 3) == 30 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      out.push_back((b & 0x07u) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F));
      i += 4;
    } else {
      // Only one byte is consumed, so decoding resumes at the very next byte and a broken lead
      // byte does not swallow the character after it.
      out.push_back(0xFFFD);
      i += 1;
    }
  }
}

// Any other character counts as 0, so a malformed colour code still uses up its digits and yields
// a colour.
int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return 0;
}

// Maps a layout point through the matrix, whose translation sits in column 3. Without full only
// the translation is applied and z is 0, which is enough for unscaled, unrotated text.
Platform::Vector3 Apply(const Platform::Matrix4x4& m, bool full, float lx, float ly) {
  if (!full) return {lx + m.m[0][3], ly + m.m[1][3], 0.0f};
  return {m.m[0][0] * lx + m.m[0][1] * ly + m.m[0][3], m.m[1][0] * lx + m.m[1][1] * ly + m.m[1][3],
          m.m[2][0] * lx + m.m[2][1] * ly + m.m[2][3]};
}

// The shift is added after the matrix was applied, so outline offsets keep their size and
// direction however the text is scaled or rotated.
void Corner(const Platform::Vector2& uv, const Platform::Vector3& p, float dx, float dy) {
  Platform::Gfx::TexCoord(uv.x, uv.y);
  Platform::Gfx::Vertex(p.x + dx, p.y + dy, p.z);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Environment

Text::Environment::Environment(int font_size, TextAlignment alignment, float pivot_x, float pivot_y,
                               bool escape_sequence)
    : FontSize(font_size),
      Alignment(alignment),
      PivotX(pivot_x),
      PivotY(pivot_y),
      EscapeSequence(escape_sequence) {}

// Each entry of edge_table is an offset at which Draw repeats every glyph in the edge colour.
Text::Environment::Environment(int font_size, TextAlignment alignment, float pivot_x, float pivot_y,
                               std::vector<Platform::Vector2> edge_table)
    : FontSize(font_size),
      Alignment(alignment),
      PivotX(pivot_x),
      PivotY(pivot_y),
      EdgeTable(std::move(edge_table)),
      EdgeCol(ColorEx::Black),
      EscapeSequence(true) {}

Text::Environment::Environment(int font_size, TextAlignment alignment, float pivot_x, float pivot_y,
                               float edge_value)
    : FontSize(font_size), Alignment(alignment), PivotX(pivot_x), PivotY(pivot_y), EscapeSequence(true) {
  SetEdge(edge_value, ColorEx::Black);
}

// The font, FontRate, edge colour and gradient colours keep their values; clearing EdgeTable and
// ApplyGradient is what turns those effects off.
void Text::Environment::Init(int font_size, TextAlignment alignment, float pivot_x, float pivot_y) {
  FontSize = font_size;
  Alignment = alignment;
  PivotX = pivot_x;
  PivotY = pivot_y;
  EdgeTable.clear();
  ApplyGradient = false;
  SpacingY = 0;
  EscapeSequence = true;
}

// Eight offsets at distance e, 45 degrees apart. With e = 2 the straight ones are 2 long on one
// axis and the diagonals about 1.41 on both.
void Text::Environment::SetEdge(float e, ColorEx col) {
  const float a = e * 0.70710677f;
  EdgeTable = {{0, e}, {a, a}, {e, 0}, {a, -a}, {0, -e}, {-a, -a}, {-e, 0}, {-a, a}};
  EdgeCol = col;
}

void Text::Environment::SetFont(std::shared_ptr<Platform::Font> font) {
  font_ = font ? std::move(font) : Platform::Font::Builtin();
  if (font_) {
    // FontRate is the part of the font's size not taken by the ascent; Set multiplies it by the
    // text size to lift the baseline. A font of size 32 with ascent 24 gives 0.25, so text of size
    // 16 has its baseline 4 above the line's bottom.
    const float own = static_cast<float>(font_->FontSize());
    FontRate = (own - font_->Ascent()) / own;
  }
}

// ------------------------------------------------------------------------------------------------
// Pools

Text::DrawText* Text::Take() {
  // draw_use_ is the first free node. The node after the one handed out is created at once, so
  // draw_use_ is not null after a Take and can serve as the exclusive end of the used part. A
  // reused node still holds its old contents until Set overwrites them.
  if (draw_top_ == nullptr) draw_top_ = draw_use_ = new DrawText();
  DrawText* d = draw_use_;
  if (d->Link == nullptr) d->Link = new DrawText();
  draw_use_ = d->Link;
  return d;
}

// Works like Take. The spare node matters here too: a request's end_ is the free node after its
// last glyph, and the next request starts on that same node.
Text::DrawText::CharInfo* Text::TakeGlyph() {
  if (glyph_top_ == nullptr) glyph_top_ = glyph_use_ = new DrawText::CharInfo();
  DrawText::CharInfo* c = glyph_use_;
  if (c->Link == nullptr) c->Link = new DrawText::CharInfo();
  glyph_use_ = c->Link;
  return c;
}

// Counts the whole pool, free nodes and the spare included, not the requests in use.
int Text::RequestPoolSize() {
  int n = 0;
  for (DrawText* d = draw_top_; d != nullptr; d = d->Link) ++n;
  return n;
}

int Text::GlyphPoolSize() {
  int n = 0;
  for (DrawText::CharInfo* c = glyph_top_; c != nullptr; c = c->Link) ++n;
  return n;
}

// end_ is exclusive, so equal start_ and end_ give 0.
int Text::DrawText::GlyphCount() const {
  int n = 0;
  for (CharInfo* c = start_; c != nullptr && c != end_; c = c->Link) ++n;
  return n;
}

// ------------------------------------------------------------------------------------------------
// Life cycle

void Text::Init() {
  // The guards let Init run again without replacing the default style, registering a second
  // handler or growing the pools.
  if (!default_) {
    default_ = std::make_unique<Environment>(Define::TEXT_SIZE, TextAlignment::CENTER, 0.0f, 0.0f, true);
    default_->SetFont(Platform::Font::Load(Define::TEXT_FONT_FILE));
  }
  if (rebuilt_handler_ < 0) rebuilt_handler_ = Platform::Font::AddRebuiltHandler(&Text::OnRebuilt);
  if (draw_top_ == nullptr) {
    // One call plus 32 more, and one spare, leave 34 requests; the 33 glyph calls leave 34 glyphs.
    Take();
    for (int i = 0; i < 32; ++i) Take();
    for (int i = 0; i < 33; ++i) TakeGlyph();
  }
  // Rewinds past the warm-up calls, so all those nodes are free again.
  draw_use_ = draw_top_;
  glyph_use_ = glyph_top_;
  chars_.reserve(256);
  joined_.reserve(1024);
  last_ = nullptr;
}

void Text::OnDestroy() {
  if (rebuilt_handler_ >= 0) Platform::Font::RemoveRebuiltHandler(rebuilt_handler_);
  // The value -1 marks the handler as absent, which lets a later Init register it again.
  rebuilt_handler_ = -1;
  Update();
}

// Rewinds both pools, so the next Disp reuses nodes that are still referenced by anything queued
// earlier; call it only once those requests have been drawn. The fonts are released before the
// rewind because draw_use_ bounds that loop.
void Text::Update() {
  rebuilt_call_ = false;
  for (DrawText* d = draw_top_; d != nullptr && d != draw_use_; d = d->Link) d->font_.reset();
  glyph_use_ = glyph_top_;
  draw_use_ = draw_top_;
  last_ = nullptr;
}

void Text::OnRebuilt(Platform::Font*) {
  // With no request this frame there are no stored coordinates to refresh. Disp calls Take before
  // Set, so a rebuild caused by the frame's first text is counted too.
  if (draw_use_ != draw_top_) rebuilt_call_ = true;
}

const std::shared_ptr<Platform::Font>& Text::Font() {
  // A static empty pointer gives the returned reference something lasting to refer to before Init.
  static const std::shared_ptr<Platform::Font> none;
  return default_ ? default_->GetFont() : none;
}

void Text::SetFont(std::shared_ptr<Platform::Font> font) {
  if (default_) default_->SetFont(std::move(font));
}

// Has to run after the frame's last layout and before drawing, while the used part of the request
// list is still intact. The flag stays set until Update.
void Text::UpdateAfter() {
  if (!rebuilt_call_) return;
  // Re-request per font and size: a second size must not keep reading the first size's (stale)
  // coordinates. Each group asks for the characters of its own texts only, so the groups together fit
  // wherever the frame's text fitted before. A rebuild during this pass empties the atlas again (it
  // grows each time up to its limit): go round until one pass sees none.
  for (int round = 0; round < 3; ++round) {
    bool rebuilt = false;
    for (DrawText* d = draw_top_; d != nullptr && d != draw_use_; d = d->Link) {
      if (d->font_ == nullptr) continue;
      bool seen = false;
      // A font and size pair is handled at its first request; later requests of the same pair are
      // skipped.
      for (DrawText* e = draw_top_; e != d; e = e->Link) {
        if (e->font_ == d->font_ && e->font_size_ == d->font_size_) {
          seen = true;
          break;
        }
      }
      if (seen) continue;
      joined_.clear();
      // Starting at d is enough, since the search above found no earlier request of this pair.
      for (DrawText* e = d; e != nullptr && e != draw_use_; e = e->Link) {
        if (e->font_ != d->font_ || e->font_size_ != d->font_size_) continue;
        for (DrawText::CharInfo* c = e->start_; c != nullptr && c != e->end_; c = c->Link)
          joined_.push_back(c->Ch);
      }
      // Comparing the counter around the call tells whether this request itself emptied the atlas
      // and made coordinates of earlier groups stale.
      const int before = d->font_->RebuildCount();
      d->font_->RequestCharacters(std::u32string_view(joined_), d->font_size_);
      rebuilt |= d->font_->RebuildCount() != before;
    }
    if (!rebuilt) break;
  }
  // The coordinates are read only after all requests are done, so no later request can move them.
  // Positions and advances stay as laid out.
  Platform::CharacterInfo info;
  for (DrawText* d = draw_top_; d != nullptr && d != draw_use_; d = d->Link) {
    if (d->font_ == nullptr) continue;
    for (DrawText::CharInfo* c = d->start_; c != nullptr && c != d->end_; c = c->Link) {
      d->font_->GetCharacterInfo(c->Ch, d->font_size_, info);
      c->UvBottomLeft = info.uv_bottom_left;
      c->UvBottomRight = info.uv_bottom_right;
      c->UvTopRight = info.uv_top_right;
      c->UvTopLeft = info.uv_top_left;
    }
  }
}

// ------------------------------------------------------------------------------------------------
// Layout

void Text::Set(DrawText* d, std::string_view str, ColorEx col, const Environment& env,
               const Platform::Matrix4x4& mat, bool full) {
  d->Str.assign(str.data(), str.size());
  d->col_ = col;
  // Copying the style's values means env need not outlive this call; assign reuses the vector's
  // capacity.
  d->edge_table_.assign(env.EdgeTable.begin(), env.EdgeTable.end());
  d->edge_col_ = env.EdgeCol;
  d->gradient_ = env.ApplyGradient;
  d->gradient_top_ = env.GradientTop;
  d->gradient_bottom_ = env.GradientBottom;
  d->pass_ = Graphic::AddPass;
  d->change_color_ = false;
  const int size = env.FontSize;
  d->font_size_ = size;
  // A style without its own font borrows the default style's font, and the next line takes
  // FontRate from the same style so that baseline and font match.
  d->font_ = env.GetFont() ? env.GetFont() : (default_ ? default_->GetFont() : nullptr);
  Platform::Font* font = d->font_.get();
  const float base = (env.GetFont() ? env.FontRate : (default_ ? default_->FontRate : 0.0f)) * size;
  d->start_ = glyph_use_;
  d->end_ = glyph_use_;
  // Before Init the glyph pool is empty. One glyph is taken and the pool rewound, so start_ points
  // at a real node that the first glyph will use.
  if (glyph_top_ == nullptr) TakeGlyph(), glyph_use_ = glyph_top_, d->start_ = d->end_ = glyph_use_;

  Decode(str, chars_);
  // All characters are requested before any is read, because a request can rebuild the atlas and
  // move coordinates already fetched.
  if (font != nullptr) font->RequestCharacters(std::u32string_view(chars_), size);

  int j = 0;
  float pen_x = 0, pen_y = 0, w = 0;
  // k counts the colour digits still expected; 0 means ordinary text.
  int k = 0;
  uint32_t value = 0;
  ColorEx cur = col;
  int glyphs = 0;
  bool over = false;
  Platform::CharacterInfo info;
  for (char32_t ch : chars_) {
    // Tested before the escape state, so a break inside a colour code still ends the line and uses
    // up no digit.
    if (ch == '\r' || ch == '\n') {
      // line_data_ has 50 entries, so TEXT_LINE_MAX must not exceed 50.
      line_data_[static_cast<size_t>(j)] = pen_x;
      w = std::max(w, pen_x);
      pen_y -= static_cast<float>(size) + env.SpacingY;
      pen_x = 0;
      // The line table holds TEXT_LINE_MAX lines; the rest of a longer text is not drawn.
      if (j + 1 >= Define::TEXT_LINE_MAX) {
        over = true;
        break;
      }
      ++j;
      continue;
    }
    if (k == 0) {
      // The '#' and its digits take no glyph and no width. While escapes are on, '#' is not drawn.
      if (ch == '#' && env.EscapeSequence) {
        k = 6;
        value = 0;
        d->change_color_ = true;
        continue;
      }
      if (font != nullptr) font->GetCharacterInfo(ch, size, info);
      DrawText::CharInfo* c = TakeGlyph();
      c->Ch = ch;
      c->Line = j;
      c->Col = cur;
      c->UvBottomLeft = info.uv_bottom_left;
      c->UvBottomRight = info.uv_bottom_right;
      c->UvTopRight = info.uv_top_right;
      c->UvTopLeft = info.uv_top_left;
      // min_x and min_y shift the quad from the pen and the baseline; the pen itself moves by
      // advance, not by the quad's width.
      const float left = pen_x + info.min_x;
      const float right = left + info.Width();
      const float bottom = base + pen_y + info.min_y;
      const float top = bottom + info.Height();
      // Local corners for now; placed once the line widths are known.
      c->BottomLeft = {left, bottom, 0};
      c->TopRight = {right, top, 0};
      pen_x += info.advance;
      ++glyphs;
      continue;
    }
    // An 'r' ends the escape at whatever digit it appears, dropping the digits read so far.
    if (ch == 'r') {
      cur = col;
      k = 0;
      continue;
    }
    value = value * 16 + static_cast<uint32_t>(HexDigit(ch));
    // For "#FF8000" and a text alpha of 0xC0, value is 0xFF8000 and the colour becomes 0xFF8000C0.
    if (--k == 0) cur = ColorEx(((value & 0xFFFFFFu) << 8) | col.A());
  }
  // After an early stop the last line's width is already stored and pen_x is 0, so storing again
  // would wipe it.
  if (!over) {
    line_data_[static_cast<size_t>(j)] = pen_x;
    w = std::max(w, pen_x);
  }
  // A break at the end of the text opens an empty last line, which still counts in the height.
  const int n = j + 1;
  d->end_ = glyph_use_;
  // end_ is set before this return, so an empty text is a valid empty run.
  if (glyphs == 0) return;
  for (int i = 0; i < n; ++i) {
    const float width = line_data_[static_cast<size_t>(i)];
    float off = 0;
    if (env.Alignment == TextAlignment::CENTER) off = (w - width) / 2.0f;
    if (env.Alignment == TextAlignment::RIGHT) off = w - width;
    line_data_[static_cast<size_t>(i)] = off;
  }
  const float fs = static_cast<float>(size);
  // Pivots run from -1 (left, bottom) to 1 (right, top). For two lines of size 32 without spacing
  // and PivotY 0, the height is 64 and y0 = 64 / 2 - 32 = 0, so the first line starts at 0 and the
  // second at -32.
  const float x0 = -w * (env.PivotX + 1.0f) / 2.0f;
  const float y0 =
      ((fs + env.SpacingY) * static_cast<float>(n) - env.SpacingY) * (1.0f - env.PivotY) / 2.0f - fs;
  for (DrawText::CharInfo* c = d->start_; c != d->end_; c = c->Link) {
    const float ox = x0 + line_data_[static_cast<size_t>(c->Line)];
    // BottomLeft and TopRight hold the local corners until now, so all four edges are read before
    // the corners are overwritten.
    const float l = ox + c->BottomLeft.x, r = ox + c->TopRight.x;
    const float b = y0 + c->BottomLeft.y, t = y0 + c->TopRight.y;
    c->BottomLeft = Apply(mat, full, l, b);
    c->BottomRight = Apply(mat, full, r, b);
    c->TopRight = Apply(mat, full, r, t);
    c->TopLeft = Apply(mat, full, l, t);
  }
}

namespace {
// Reports the bounding box of the placed glyphs to the probe sink. The first corner seeds the box;
// without glyphs any stays false and the box is all zeros. Outline offsets are not included.
void ProbeText(const Text::DrawText& d) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const Text::DrawText::CharInfo* c = d.start_; c != nullptr && c != d.end_; c = c->Link) {
    for (const Platform::Vector3& p : {c->BottomLeft, c->BottomRight, c->TopRight, c->TopLeft}) {
      if (!any) x0 = x1 = p.x, y0 = y1 = p.y, any = true;
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  }
  DrawProbe::Sink->Text(Graphic::TargetLayer, d.Str.data(), d.Str.size(), any, x0, y0, x1, y1, d.col_,
                        d.pass_);
}
}  // namespace

void Text::Disp(std::string_view str, float x, float y, float sx, float sy, int rot) {
  if (!default_) return;
  Disp(str, x, y, ColorEx::White, *default_, sx, sy, rot);
}

void Text::Disp(std::string_view str, float x, float y, ColorEx col, float sx, float sy, int rot) {
  if (!default_) return;
  Disp(str, x, y, col, *default_, sx, sy, rot);
}

void Text::Disp(std::string_view str, float x, float y, const Environment& env, float sx, float sy, int rot) {
  Disp(str, x, y, ColorEx::White, env, sx, sy, rot);
}

void Text::Disp(std::string_view str, float x, float y, ColorEx col, const Environment& env, float sx,
                float sy, int rot) {
  // Returning before Take means a call with no target layer uses no pool node.
  if (Graphic::TargetLayer == nullptr) return;
  const float s = Math::Sin(rot), c = Math::Cos(rot);
  mat_ = Platform::Matrix4x4{};
  // Scale comes first, then rotation. With s = 1, c = 0 and scale 1, the point (1, 0) goes to (0,
  // -1), a clockwise turn with y pointing up.
  mat_.m[0][0] = c * sx;
  mat_.m[1][0] = -s * sx;
  mat_.m[0][1] = s * sy;
  mat_.m[1][1] = c * sy;
  mat_.m[0][3] = x;
  mat_.m[1][3] = y;
  // Plain placement skips the full matrix product in Apply.
  const bool full = sx != 1.0f || sy != 1.0f || rot != 0;
  DrawText* d = Take();
  Set(d, str, col, env, mat_, full);
  last_ = d;
  if (DrawProbe::Sink != nullptr) ProbeText(*d);
  d->Disp();
}

void Text::Disp(std::string_view str, const Platform::Matrix4x4& m) {
  if (default_) Disp(str, m, ColorEx::White, *default_);
}
void Text::Disp(std::string_view str, const Platform::Matrix4x4& m, ColorEx col) {
  if (default_) Disp(str, m, col, *default_);
}
void Text::Disp(std::string_view str, const Platform::Matrix4x4& m, const Environment& env) {
  Disp(str, m, ColorEx::White, env);
}

void Text::Disp(std::string_view str, const Platform::Matrix4x4& m, ColorEx col, const Environment& env) {
  if (Graphic::TargetLayer == nullptr) return;
  DrawText* d = Take();
  // The caller's matrix may hold any transform, so the full product is used.
  Set(d, str, col, env, m, true);
  last_ = d;
  if (DrawProbe::Sink != nullptr) ProbeText(*d);
  d->Disp();
}

// ------------------------------------------------------------------------------------------------
// Emission

void Text::DrawText::Draw() {
  // An empty run leaves before any material is set.
  if (font_ == nullptr || start_ == end_) return;
  SetMaterial(Graphic::MatText, font_->Texture(), pass_);
  // The outlines of all glyphs are emitted before any face, so one glyph's outline does not follow
  // its neighbour's face. Ten glyphs with eight offsets add 80 quads.
  if (!edge_table_.empty()) {
    ColorEx edge = edge_col_;
    // The outline takes the text's alpha in place of its own, so both fade together.
    edge.SetA(col_.A());
    Platform::Gfx::Color(edge.ToColorF());
    for (CharInfo* c = start_; c != end_; c = c->Link) {
      for (const Platform::Vector2& o : edge_table_) {
        Corner(c->UvBottomLeft, c->BottomLeft, o.x, o.y);
        Corner(c->UvBottomRight, c->BottomRight, o.x, o.y);
        Corner(c->UvTopRight, c->TopRight, o.x, o.y);
        Corner(c->UvTopLeft, c->TopLeft, o.x, o.y);
      }
    }
  }
  // The gradient tints the text colour and returns early, so colours set by escapes have no effect
  // on gradient text.
  if (gradient_) {
    const Platform::ColorF bottom = (col_ * gradient_bottom_).ToColorF();
    const Platform::ColorF top = (col_ * gradient_top_).ToColorF();
    for (CharInfo* c = start_; c != end_; c = c->Link) {
      Platform::Gfx::Color(bottom);
      Corner(c->UvBottomLeft, c->BottomLeft, 0, 0);
      Corner(c->UvBottomRight, c->BottomRight, 0, 0);
      Platform::Gfx::Color(top);
      Corner(c->UvTopRight, c->TopRight, 0, 0);
      Corner(c->UvTopLeft, c->TopLeft, 0, 0);
    }
    return;
  }
  // One colour serves the whole run unless an escape was seen, in which case each glyph sets its
  // own.
  if (!change_color_) Platform::Gfx::Color(col_.ToColorF());
  for (CharInfo* c = start_; c != end_; c = c->Link) {
    if (change_color_) Platform::Gfx::Color(c->Col.ToColorF());
    Corner(c->UvBottomLeft, c->BottomLeft, 0, 0);
    Corner(c->UvBottomRight, c->BottomRight, 0, 0);
    Corner(c->UvTopRight, c->TopRight, 0, 0);
    Corner(c->UvTopLeft, c->TopLeft, 0, 0);
  }
}

}  // namespace Qv
