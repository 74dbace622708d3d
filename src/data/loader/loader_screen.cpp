/*
 * Covers and uncovers the screen around a scene change, with a plain fade or a looping-in
 * animation. In and Out set the direction, length and busy flag, and the task then steps
 * UpdateMain, which moves the alpha, clears the flag at the end and draws the animation. Init must
 * come first, since it creates the task that ends a transition.
 */
#include "data/loader/loader_screen.h"

#include <algorithm>

#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/fade.h"
#include "framework/draw/graphic.h"
#include "framework/core/task.h"
#include "platform/host/clock.h"

std::unique_ptr<Qv::Task> LoaderScreen::m_Task;

void LoaderScreen::Init() {
  if (m_Task) return;
  m_Task = std::make_unique<Qv::Task>([] { LoaderScreen::UpdateMain(); }, Qv::USER_SCREEN_UPDATE);
  m_Atlas = Loader::Atlas::LoadAsync(Id::Atlas::LoadScreen);
  m_Ae = Loader::AePlayer::LoadAsync(Id::Ae::LoadScreen, m_Atlas, false);
  m_Mode = Mode::Fade;
  m_Timer = 0.0f;
  m_Wait = 0.0f;
  m_IsIn = false;
  m_IsDisp = false;
  is_busy_ = false;
}

bool LoaderScreen::Ready() {
  return m_Ae && m_Atlas && m_Ae->Ready() && m_Atlas->Ready();
}

void LoaderScreen::OnDestory() {
  // The task goes first so that no update can run on the released animation; the player is deleted
  // before the atlas it was built with.
  m_Task.reset();
  if (m_Ae) m_Ae->Delete();
  if (m_Atlas) m_Atlas->Delete();
  m_Ae.reset();
  m_Atlas.reset();
  m_IsDisp = false;
  is_busy_ = false;
}

void LoaderScreen::StartAnimation(bool restart, float alpha) {
  // Before the animation has loaded there is nothing to play; the cover then shows nothing but
  // still times out, so callers never wait forever.
  if (!m_Ae || !m_Ae->Ready()) return;
  // Without restart a running animation plays on, so uncovering continues the one that Out began.
  if (restart || !m_Ae->Active) m_Ae->Play();
  m_Ae->Alpha = alpha;
}

void LoaderScreen::In(Mode mode, float time) {
  if (mode != Mode::None) m_Mode = mode;
  is_busy_ = true;
  m_IsIn = true;
  switch (m_Mode) {
    case Mode::Screen:
      // A zero-length fade removes any plain cover, leaving the animation as the only one.
      Qv::Fade::In(0.0f);
      m_Wait = time;
      m_Timer = 0.0f;
      StartAnimation(false, 1.0f);
      m_IsDisp = true;
      break;
    case Mode::Fade:
      Qv::Fade::In(time);
      break;
    default:
      break;
  }
}

void LoaderScreen::Out(Mode mode, float time) {
  m_Mode = mode;
  is_busy_ = true;
  m_IsIn = false;
  switch (m_Mode) {
    case Mode::Screen:
      m_Wait = time;
      m_Timer = 0.0f;
      // Starts from alpha 0, and UpdateMain raises it to 1.
      StartAnimation(true, 0.0f);
      m_IsDisp = true;
      break;
    case Mode::Fade:
      Qv::Fade::Out(time);
      break;
    default:
      break;
  }
}

void LoaderScreen::UpdateMain() {
  if (is_busy_) {
    switch (m_Mode) {
      case Mode::Screen: {
        m_Timer += Platform::GetClock().DeltaTime();
        // A zero length completes at the first update.
        const float a = m_Wait > 0.0f ? m_Timer / m_Wait : 1.0f;
        // With m_Wait 0.5 and m_Timer 0.125, a is 0.25: uncovering shows alpha 0.75 and covering
        // 0.25. The clamp catches the last step, which can pass 1.
        if (m_Ae) m_Ae->Alpha = std::clamp(m_IsIn ? 1.0f - a : a, 0.0f, 1.0f);
        if (m_Timer > m_Wait || m_Wait <= 0.0f) {
          // Only uncovering hides the animation. After covering, m_IsDisp stays true so the
          // picture remains while the next scene loads.
          if (m_IsIn) {
            if (m_Ae) m_Ae->Stop();
            m_IsDisp = false;
          }
          is_busy_ = false;
        }
        break;
      }
      case Mode::Fade:
        // The fade keeps its own time; this only waits for its check to turn false.
        if (!Qv::Fade::Check()) is_busy_ = false;
        break;
      default:
        // No transition runs in mode None: nothing would ever clear the flag.
        is_busy_ = false;
        break;
    }
  }
  // Outside the busy test, because the cover must be drawn between transitions as well.
  if (m_IsDisp && m_Ae && m_Ae->Ready()) {
    Qv::Graphic::SetLayer(Qv::Layer::LOADER);
    m_Ae->Disp();
    // The layer is set back so that later drawing does not land on LOADER.
    Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  }
}
