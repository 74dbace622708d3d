#pragma once
// Text drawn with the dynamic font as runs of glyph quads. A Disp call lays the string out at once into
// pooled glyph records and queues one request on the target layer. When a font's atlas is rebuilt
// during a frame, UpdateAfter re-requests the frame's characters per font and size and re-reads every
// glyph's texture coordinates.
//
// Escapes (when the style reads them): "#RRGGBB" colours the following glyphs (text alpha kept), "#r"
// returns to the text colour. Strings are UTF-8.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/draw/color_ex.h"
#include "framework/draw/draw_object.h"
#include "platform/gfx/font.h"
#include "platform/host/types.h"

namespace Qv {

enum class TextAlignment : int { LEFT = 0, CENTER = 1, RIGHT = 2 };

class Text {
 public:
  class Environment {
   public:
    Environment(int font_size, TextAlignment alignment, float pivot_x, float pivot_y, bool escape_sequence);
    Environment(int font_size, TextAlignment alignment, float pivot_x, float pivot_y,
                std::vector<Platform::Vector2> edge_table);
    Environment(int font_size, TextAlignment alignment, float pivot_x, float pivot_y, float edge_value);

    void Init(int font_size, TextAlignment alignment, float pivot_x, float pivot_y);
    void SetEdge(float edge_value, ColorEx col);

    // None takes the built-in Latin font.
    void SetFont(std::shared_ptr<Platform::Font> font);
    const std::shared_ptr<Platform::Font>& GetFont() const { return font_; }

    int FontSize = 32;
    TextAlignment Alignment = TextAlignment::CENTER;
    float PivotX = 0, PivotY = 0;
    std::vector<Platform::Vector2> EdgeTable;  // empty = no outline
    ColorEx EdgeCol = ColorEx::Black;
    bool ApplyGradient = false;
    ColorEx GradientTop{0u};
    ColorEx GradientBottom{0u};
    float SpacingY = 0;
    bool EscapeSequence = true;
    float FontRate = 0;

   private:
    std::shared_ptr<Platform::Font> font_;
  };

  class DrawText : public DrawObject {
   public:
    struct CharInfo {
      Platform::Vector3 BottomLeft, BottomRight, TopRight, TopLeft;
      Platform::Vector2 UvBottomLeft, UvBottomRight, UvTopRight, UvTopLeft;
      ColorEx Col;
      int Line = 0;
      CharInfo* Link = nullptr;
      char32_t Ch = 0;
    };

    DrawText* Link = nullptr;
    std::string Str;
    ColorEx col_ = ColorEx::White;
    // What the draw needs of the style, copied at Disp: the style's owner (a text layer, a player) may
    // be dropped before the cameras draw.
    std::vector<Platform::Vector2> edge_table_;  // capacity kept across frames
    ColorEx edge_col_ = ColorEx::Black;
    bool gradient_ = false;
    ColorEx gradient_top_{0u};
    ColorEx gradient_bottom_{0u};
    CharInfo* start_ = nullptr;
    CharInfo* end_ = nullptr;
    bool change_color_ = false;
    int pass_ = 0;
    std::shared_ptr<Platform::Font> font_;  // held until the lists are emptied
    int font_size_ = 32;

    void Draw() override;
    int GlyphCount() const;
  };

  static void Init();
  static void OnDestroy();
  static void Update();
  static void UpdateAfter();

  static void Disp(std::string_view str, float x, float y, float scale_x = 1, float scale_y = 1, int rot = 0);
  static void Disp(std::string_view str, float x, float y, ColorEx col, float scale_x = 1, float scale_y = 1,
                   int rot = 0);
  static void Disp(std::string_view str, float x, float y, const Environment& environment, float scale_x = 1,
                   float scale_y = 1, int rot = 0);
  static void Disp(std::string_view str, float x, float y, ColorEx col, const Environment& environment,
                   float scale_x = 1, float scale_y = 1, int rot = 0);
  static void Disp(std::string_view str, const Platform::Matrix4x4& matrix);
  static void Disp(std::string_view str, const Platform::Matrix4x4& matrix, ColorEx col);
  static void Disp(std::string_view str, const Platform::Matrix4x4& matrix, const Environment& environment);
  static void Disp(std::string_view str, const Platform::Matrix4x4& matrix, ColorEx col,
                   const Environment& environment);

  static Environment* Default() { return default_.get(); }
  static const std::shared_ptr<Platform::Font>& Font();
  static void SetFont(std::shared_ptr<Platform::Font> font);

  // The last request queued (tests read its glyphs); null when none this frame.
  static DrawText* LastQueued() { return last_; }
  static int RequestPoolSize();
  static int GlyphPoolSize();
  static bool RebuiltThisFrame() { return rebuilt_call_; }

 private:
  static DrawText* Take();
  static DrawText::CharInfo* TakeGlyph();
  static void Set(DrawText* d, std::string_view str, ColorEx col, const Environment& env,
                  const Platform::Matrix4x4& mat, bool full);
  static void OnRebuilt(Platform::Font* font);

  static inline std::unique_ptr<Environment> default_;
  static inline DrawText* draw_top_ = nullptr;
  static inline DrawText* draw_use_ = nullptr;
  static inline DrawText::CharInfo* glyph_top_ = nullptr;
  static inline DrawText::CharInfo* glyph_use_ = nullptr;
  static inline Platform::Matrix4x4 mat_{};
  static inline bool rebuilt_call_ = false;
  static inline int rebuilt_handler_ = -1;
  static inline DrawText* last_ = nullptr;
  static inline std::array<float, 50> line_data_{};
  static inline std::u32string chars_;   // decoded string being laid out (reused)
  static inline std::u32string joined_;  // relayout: every string of the frame (reused)
};

}  // namespace Qv
