// Drawing of the text-entry GUI through the game's own renderer: squares for panels, Qv::Text for
// labels and the field, a thin square for the caret and a line under the IME's composition.

#include <memory>

#include "framework/draw/fig.h"
#include "framework/draw/graphic.h"
#include "framework/text/text.h"
#include "framework/input/text_entry_gui.h"

namespace Qv {
namespace {

// Text styles outlive the frame's draw requests that point at them, and are never destroyed (the font
// registry may be gone at exit). Escapes stay off: the player's text may hold '#'.
Text::Environment& TextStyleFor(int size, bool centred) {
  static Text::Environment* const centre = new Text::Environment(32, TextAlignment::LEFT, 0.0f, 0.0f, false);
  static Text::Environment* const left = new Text::Environment(32, TextAlignment::LEFT, -1.0f, 0.0f, false);
  Text::Environment& env = centred ? *centre : *left;
  if (env.FontSize != size) {
    env.Init(size, TextAlignment::LEFT, centred ? 0.0f : -1.0f, 0.0f);
    env.EscapeSequence = false;
  }
  return env;
}

// Design units (top left, y down) to a virtual rectangle (lower-left corner, y up).
Rect ToVirtual(const Rect& r, float sx, float sy) {
  const float h = static_cast<float>(Graphic::PhysicalHeight());
  float x0 = r.X * sx, y0 = h - (r.Y + r.H) * sy;
  float x1 = (r.X + r.W) * sx, y1 = h - r.Y * sy;
  Graphic::ChangePositionOrginalToVirtual(x0, y0);
  Graphic::ChangePositionOrginalToVirtual(x1, y1);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

char32_t Decode(const std::string& s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 4;
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int k = 1; k < len && i + k < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<size_t>(len);
  return cp;
}

}  // namespace

void TextEntryGui::Emit() const {
  if (!Graphic::Initialized()) return;  // no renderer (tools, tests): the pass still ran
  const float sx = scale_x_, sy = scale_y_;
  for (const Command& c : Commands()) {
    const Rect v = ToVirtual(c.rect, sx, sy);
    const float unit = c.rect.H > 0.0f ? v.H / c.rect.H : 1.0f;  // virtual units per design unit
    const int size = static_cast<int>(static_cast<float>(c.font_size) * unit);
    switch (c.kind) {
      case Command::Kind::FILL:
        Fig::Square::Disp(v, c.col);
        break;
      case Command::Kind::LABEL:
        Text::Disp(c.text, v.X + v.W / 2.0f, v.Y + v.H / 2.0f, c.col, TextStyleFor(size, true));
        break;
      case Command::Kind::FIELD: {
        const float pad = 16.0f * unit;
        const float left = v.X + pad;
        const float mid = v.Y + v.H / 2.0f;
        if (!c.text.empty()) Text::Disp(c.text, left, mid, c.col, TextStyleFor(size, false));
        if (c.caret < 0) break;
        // Caret and composition underline from the laid-out glyphs; a character without a glyph
        // (a space) advances by a third of the size.
        const Text::DrawText* d = c.text.empty() ? nullptr : Text::LastQueued();
        const Text::DrawText::CharInfo* g = d != nullptr ? d->start_ : nullptr;
        const Text::DrawText::CharInfo* end = d != nullptr ? d->end_ : nullptr;
        float x = left, caret_x = left, comp_x0 = left, comp_x1 = left;
        size_t i = 0;
        int cp = 0;
        for (;; ++cp) {
          if (cp == c.caret) caret_x = x;
          if (cp == c.composition_begin) comp_x0 = x;
          if (cp == c.composition_end) comp_x1 = x;
          if (i >= c.text.size()) break;
          const char32_t ch = Decode(c.text, i);
          if (g != nullptr && g != end && g->Ch == ch) {
            x = g->BottomRight.x;
            g = g->Link;
          } else {
            x += static_cast<float>(size) / 3.0f;
          }
        }
        if (c.composition_end > c.composition_begin) {
          Fig::Line::Disp(comp_x0, mid - size * 0.55f, comp_x1, mid - size * 0.55f, c.col);
        }
        Fig::Square::Disp(Rect(caret_x + 1.0f, mid - size * 0.5f, 3.0f * unit, static_cast<float>(size)),
                          c.col);
        break;
      }
    }
  }
}

}  // namespace Qv
