/*
 * Queues flat squares and lines from two pools of reusable requests. Disp takes the next request
 * from its pool, fills it and queues it on the target layer; Draw later emits its vertices. Update
 * returns both pools to their first request, so it must not run while requests taken earlier still
 * wait to be drawn: they would be overwritten.
 */
#include "framework/draw/fig.h"

#include "framework/draw/draw_probe.h"
#include "framework/draw/graphic.h"
#include "platform/gfx/gfx.h"

namespace Qv {

namespace {
// Reports pass 0, the same pass Draw sets. Lines are not reported.
void Probe(const Fig::Square::DrawSquare& d) {
  if (DrawProbe::Sink != nullptr) DrawProbe::Sink->Quad(Graphic::TargetLayer, d.pos_, d.col_, 0);
}
}  // namespace

// --- squares ---
void Fig::Square::DrawSquare::Set(float x, float y, float w, float h, ColorEx col) {
  // (x, y) is the middle: 100, 50 with size 40 x 20 passes 80, 40 as the position.
  pos_ = Position4(x - w / 2.0f, y - h / 2.0f, w, h);
  col_ = col;
}
void Fig::Square::DrawSquare::Set(const Rect& r, ColorEx col) {
  pos_ = Position4(r.X, r.Y, r.W, r.H);
  col_ = col;
}
void Fig::Square::DrawSquare::Set(const Position4& quad, ColorEx col) {
  pos_ = quad;
  col_ = col;
}

void Fig::Square::DrawSquare::Draw() {
  SetMaterial(Graphic::MatColor, 0);
  Platform::Gfx::Color(col_.ToColorF());
  Platform::Gfx::Vertex(pos_.X0, pos_.Y0, 0.0f);
  Platform::Gfx::Vertex(pos_.X1, pos_.Y1, 0.0f);
  Platform::Gfx::Vertex(pos_.X2, pos_.Y2, 0.0f);
  Platform::Gfx::Vertex(pos_.X3, pos_.Y3, 0.0f);
}

// The following request is created before this one is handed out, so use_ is never null
// afterwards. Link chains the pool and is separate from Next, which the layer writes.
Fig::Square::DrawSquare* Fig::Square::Take() {
  if (top_ == nullptr) top_ = use_ = new DrawSquare();
  DrawSquare* d = use_;
  if (d->Link == nullptr) d->Link = new DrawSquare();
  use_ = d->Link;
  return d;
}

void Fig::Square::Init() {
  if (top_ == nullptr) {
    top_ = use_ = new DrawSquare();
    // Each Take adds one request, so the pool starts with five; a fifth Disp before the next
    // Update adds a sixth.
    for (int i = 0; i < 4; ++i) Take();
  }
  use_ = top_;
}

void Fig::Square::Update() {
  use_ = top_;
}

void Fig::Square::Disp(float x, float y, float w, float h, ColorEx col) {
  // Leaving before Take uses up no request when there is nowhere to queue it.
  if (Graphic::TargetLayer == nullptr) return;
  DrawSquare* d = Take();
  d->Set(x, y, w, h, col);
  Probe(*d);
  d->Disp();
}
void Fig::Square::Disp(const Rect& rect, ColorEx col) {
  if (Graphic::TargetLayer == nullptr) return;
  DrawSquare* d = Take();
  d->Set(rect, col);
  Probe(*d);
  d->Disp();
}
void Fig::Square::Disp(const Position4& quad, ColorEx col) {
  if (Graphic::TargetLayer == nullptr) return;
  DrawSquare* d = Take();
  d->Set(quad, col);
  Probe(*d);
  d->Disp();
}

int Fig::Square::PoolSize() {
  int n = 0;
  for (DrawSquare* d = top_; d != nullptr; d = d->Link) ++n;
  return n;
}

// --- lines ---
void Fig::Line::DrawLine::Set(float x1, float y1, float x2, float y2, ColorEx col) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  col_ = col;
}

void Fig::Line::DrawLine::Draw() {
  // Squares and lines share MatColor but not a batch, so alternating them switches state each
  // time.
  SetMaterialLine(Graphic::MatColor, 0);
  Platform::Gfx::Color(col_.ToColorF());
  Platform::Gfx::Vertex(x1_, y1_, 0.0f);
  Platform::Gfx::Vertex(x2_, y2_, 0.0f);
}

Fig::Line::DrawLine* Fig::Line::Take() {
  if (top_ == nullptr) top_ = use_ = new DrawLine();
  DrawLine* d = use_;
  if (d->Link == nullptr) d->Link = new DrawLine();
  use_ = d->Link;
  return d;
}

void Fig::Line::Init() {
  if (top_ == nullptr) {
    top_ = use_ = new DrawLine();
    for (int i = 0; i < 4; ++i) Take();
  }
  use_ = top_;
}

void Fig::Line::Update() {
  use_ = top_;
}

void Fig::Line::Disp(float x1, float y1, float x2, float y2, ColorEx col) {
  if (Graphic::TargetLayer == nullptr) return;
  DrawLine* d = Take();
  d->Set(x1, y1, x2, y2, col);
  d->Disp();
}

int Fig::Line::PoolSize() {
  int n = 0;
  for (DrawLine* d = top_; d != nullptr; d = d->Link) ++n;
  return n;
}

void Fig::Init() {
  Square::Init();
  Line::Init();
}

void Fig::Update() {
  Square::Update();
  Line::Update();
}

}  // namespace Qv
