/*
 * Draws a full-screen quad whose opacity moves to a target over time. In and Out set the colour,
 * target and remaining time; the task made by Init runs Update, which advances the opacity and
 * queues the quad while disp_ is set. flag_ marks a fade in motion, so a finished Out keeps
 * covering the screen with flag_ false.
 */
#include "framework/draw/fade.h"

#include "framework/draw/graphic.h"
#include "framework/core/task.h"
#include "platform/host/clock.h"
#include "platform/gfx/gfx.h"

namespace Qv {

void Fade::Init() {
  disp_ = false;
  flag_ = false;
  // Zero time takes the immediate path, which sets disp_ back to true.
  Out(0.0f);
  if (task_ == nullptr) task_ = Task::Create([] { Update(); }, QV_FADE);
}

void Fade::OnDestroy() {
  delete task_;
  task_ = nullptr;
  flag_ = false;
  disp_ = false;
}

void Fade::Out(float time) {
  Out(time, ColorEx::Black);
}
void Fade::In(float time) {
  In(time, ColorEx::Black);
}

void Fade::In(float time, ColorEx col) {
  if (time > 0.0f) {
    Platform::ColorF c = col.ToColorF();
    c.a = 1.0f;
    draw_.Color = c;
    target_ = 0.0f;
    time_ = time;
    disp_ = true;
    flag_ = true;
  } else {
    disp_ = false;
    flag_ = false;
  }
}

void Fade::Out(float time, ColorEx col) {
  Platform::ColorF c = col.ToColorF();
  if (time <= 0.0f) {
    c.a = 1.0f;
    draw_.Color = c;
    flag_ = false;
    disp_ = true;
  } else {
    c.a = 0.0f;
    draw_.Color = c;
    target_ = 1.0f;
    time_ = time;
    disp_ = true;
    flag_ = true;
  }
}

void Fade::Update() {
  if (flag_) {
    const float dt = Platform::GetClock().DeltaTime();
    if (dt >= time_) {
      flag_ = false;
      if (target_ != 0.0f) {
        draw_.Color.a = target_;
      } else {
        disp_ = false;
      }
    } else {
      // The remaining difference over the remaining time keeps the opacity linear in time.
      draw_.Color.a += (target_ - draw_.Color.a) * dt / time_;
      // A fade in of 1 s stepped by 0.25 s goes from 1 to 0.75, then drops by 0.75 * 0.25 / 0.75
      // to 0.5.
      time_ -= dt;
    }
  }
  if (disp_) {
    Graphic::SetLayer(Layer::FRONT);
    draw_.Disp();
    // The target goes back to MAIN, whichever layer was set before.
    Graphic::SetLayer(Layer::MAIN);
  }
}

void Fade::DrawFade::Draw() {
  SetMaterial(Graphic::MatColor, 0);
  Platform::Gfx::Color(Color);
  Platform::Gfx::Vertex(960.0f, 540.0f, 0.0f);
  Platform::Gfx::Vertex(-960.0f, 540.0f, 0.0f);
  Platform::Gfx::Vertex(-960.0f, -540.0f, 0.0f);
  Platform::Gfx::Vertex(960.0f, -540.0f, 0.0f);
}

}  // namespace Qv
