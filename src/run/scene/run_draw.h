#pragma once
// The run's drawing seam. Drawing advances the game (Ae frames, fly-offs, effects), so it always runs;
// with the null sink on, the run's own sprites are only counted, not queued. Ae players always run
// their whole Disp (their layers place themselves while drawing, and touch reads those places); a
// harness that wants no rendering at all also replaces the host's render hook. Goldens and benchmarks
// use it; the game never turns it on.

#include <cstdint>

#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/color_ex.h"
#include "framework/draw/graphic_types.h"
#include "framework/draw/position4.h"
#include "framework/draw/rect.h"

namespace RunDraw {

void SetNullSink(bool on);
bool NullSink();
// Sprite and Ae calls since the last reset (counted with either sink).
uint64_t SpriteCalls();
uint64_t AeCalls();
void ResetCalls();

void Sprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, Qv::ColorEx col,
            Qv::Attribute attr);
void Sprite(const Qv::Atlas::Texture& tex, const Qv::Rect& rect, Qv::Attribute attr);
void Sprite(const Qv::Atlas::Texture& tex, const Qv::Position4& pos, Qv::ColorEx col, Qv::Attribute attr);
// An atlas sprite in the centre box (x, y, w, h) turned by r degrees (whole 1/65536 turns of the
// framework's tables); PLUS when invincible, else NORMAL. A negative h mirrors it vertically.
void RotateSprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, float r, Qv::ColorEx col,
                  bool invincible);
// One frame of an Ae player: placed, drawn and advanced.
void Ae(Qv::AePlayer& ae);
// Rasterises the digits and signs of number texts for every text layer of a ready player, at the layer's
// size: a glyph met for the first time is rasterised and stored in the frame that shows it, which would
// be an allocation in the middle of a run.
void PrepareDigits(const Qv::AePlayer& ae);

}  // namespace RunDraw
