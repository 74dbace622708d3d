/*
 * Keeps a pool of pick-up items in reusable slots. AddPower fills a free slot and Disp draws the
 * active ones once per lane. PowerBuf::Set picks the type and shares the bonus limiter with
 * MainGame.
 */
#include "run/objects/power.h"

#include "data/ids/atlas_id.h"
#include "data/master/master_constants_float.h"
#include "data/master/master_data.h"
#include "net/user/stage_data.h"
#include "platform/host/random.h"
#include "run/scene/main_game.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_rect.h"
#include "run/scene/run_sound.h"

// A tutorial item is type 1 without a random draw; either way a type 1 item restarts the limiter.
void Power::PowerBuf::Set(float x_, float y_, bool tutorial) {
  isActive = true;
  x = x_;
  y = y_;
  if (tutorial) {
    Type = 1;
    MainGame::ResetAdItem();
  } else if (MainGame::IsAdItemEnable() &&
             Platform::Random::Value() < MasterData::ConstantsFloat()->Item(Id::CONSTANTSFLOAT::ADPOWER).value) {
    Type = 1;
    MainGame::ResetAdItem();
  } else {
    Type = 0;
  }
}

// Picking up plays the sound; removeInvisibleBuf and Clear free the slot silently.
void Power::PowerBuf::destroy() {
  isActive = false;
  RunSound::Se(Id::Se::se015_power_up);
}

Power::Power() { type_tbl_ = {AtlasId::Kui::power, AtlasId::Kui::adpower, AtlasId::Kui::adpower}; }

// With all 64 slots taken the item is dropped.
void Power::AddPower(float x, float y, bool tutorial) {
  for (auto& p : powerbuf_) {
    if (p.isActive) continue;
    p.Set(x, y, tutorial);
    return;
  }
}

void Power::Disp(Platform::Vector2 camera, const Qv::Atlas* atlas) const {
  if (atlas == nullptr || !atlas->Ready()) return;
  for (const auto& p : powerbuf_) {
    if (!p.isActive) continue;
    Qv::Rect box{p.x - camera.x - 64.0f, p.y - camera.y - 64.0f, 128.0f, 128.0f};
    // The k == 0 test forces one draw even when SLane is 0.
    for (int k = 0; k < StageData::SLane || k == 0; ++k) {
      if (k > 0) box.Y += 1280.0f;
      if (RunRect::OnScreen(box)) RunDraw::Sprite(atlas->Item(type_tbl_[p.Type]), box, Qv::Attribute::NORMAL);
    }
  }
}

void Power::removeInvisibleBuf(float px) {
  for (auto& p : powerbuf_) {
    if (p.isActive && p.x < px - 1440.0f - 128.0f) p.isActive = false;
  }
}

void Power::Clear() {
  for (auto& p : powerbuf_) p.isActive = false;
}
