/*
 * Computes two bars along the edges of the 1920 x 1080 area and queues them on FRONT, whose camera
 * depth puts them over BACK and MAIN. Init and SetTexture choose the rectangles and whether they
 * are needed; Update only draws what they stored.
 */
#include "framework/draw/offscreen.h"

#include "framework/draw/fig.h"
#include "framework/draw/graphic.h"
#include "framework/draw/sprite.h"

namespace Qv {
namespace {
float PhysicalAspect() {
  return static_cast<float>(Graphic::PhysicalWidth()) / static_cast<float>(Graphic::PhysicalHeight());
}
}  // namespace

void Offscreen::Init() {
  tex_ = false;
  const float aspect = PhysicalAspect();
  if (aspect > Graphic::ASPECT_RATE) {
    // Half the extra width goes to each side: a virtual width of 2400 gives a = 240, with bars
    // starting at x = -1200 and x = 960.
    const float a = (Graphic::ScreenW - 1920.0f) / 2.0f;
    rect1_ = Rect(-960.0f - a, -540.0f, a, 1080.0f);
    rect2_ = Rect(960.0f, -540.0f, a, 1080.0f);
    active_ = true;
  } else if (aspect < Graphic::ASPECT_RATE) {
    const float a = (Graphic::ScreenH - 1080.0f) / 2.0f;
    rect1_ = Rect(-960.0f, -540.0f - a, 1920.0f, a);
    rect2_ = Rect(-960.0f, 540.0f, 1920.0f, a);
    active_ = true;
  } else {
    active_ = false;
  }
}

void Offscreen::SetTexture(const TexturePtr& tex1, const TexturePtr& tex2) {
  if (!tex1) {
    tex1_.reset();
    tex2_.reset();
    Init();
    return;
  }
  tex_ = true;
  tex1_ = tex1;
  tex2_ = tex2 ? tex2 : tex1;
  const float w1 = static_cast<float>(tex1_->Width()), h1 = static_cast<float>(tex1_->Height());
  const float w2 = static_cast<float>(tex2_->Width()), h2 = static_cast<float>(tex2_->Height());
  const float aspect = PhysicalAspect();
  if (aspect > Graphic::ASPECT_RATE) {
    // A textured bar takes the texture's own width and grows outwards from the design area: 300
    // pixels wide, the left one spans -1260 to -960.
    rect1_ = Rect(-960.0f - w1, -540.0f, w1, 1080.0f);
    rect2_ = Rect(960.0f, -540.0f, w2, 1080.0f);
    active_ = true;
  } else if (aspect < Graphic::ASPECT_RATE) {
    rect1_ = Rect(-960.0f, -540.0f - h1, 1920.0f, h1);
    rect2_ = Rect(-960.0f, 540.0f, 1920.0f, h2);
    active_ = true;
  } else {
    active_ = false;
  }
}

void Offscreen::Update() {
  if (!active_) return;
  Graphic::SetLayer(Layer::FRONT);
  if (tex_) {
    Sprite::Disp(tex1_, rect1_, Attribute::NORMAL);
    Sprite::Disp(tex2_, rect2_, Attribute::NORMAL);
  } else {
    Fig::Square::Disp(rect1_, ColorEx::Black);
    Fig::Square::Disp(rect2_, ColorEx::Black);
  }
  // Selects MAIN whatever the target was before the call.
  Graphic::SetLayer(Layer::MAIN);
}

void Offscreen::OnDestroy() {
  tex_ = false;
  tex1_.reset();
  tex2_.reset();
}

}  // namespace Qv
