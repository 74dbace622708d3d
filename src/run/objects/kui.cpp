/*
 * Places stakes on the course and draws them on each lane, and plays the fly-off of broken ones.
 * Wood and iron are plain sprites; fire, water and wind borrow looping players from pools that Kui
 * owns, one player per lane. AddKui takes the players and KuiBuf::Clear stops them, which makes
 * them free for other stakes. KuiAnime has no update of its own: its Disp also moves the animation
 * on, so it should be called once per frame.
 */
#include "run/objects/kui.h"

#include "data/ids/atlas_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/master/master_constants_float.h"
#include "data/master/master_data.h"
#include "framework/ae/ae_player.h"
#include "net/user/stage_data.h"
#include "platform/host/random.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_rect.h"

namespace {
float ConstF(Id::CONSTANTSFLOAT id) { return MasterData::ConstantsFloat()->Item(id).value; }
}  // namespace

void Kui::KuiBuf::Set(float x_, float y_, bool lo_pos_, bool tutorial) {
  Hit = true;
  isActive = true;
  x = x_;
  y = y_;
  lo_pos = lo_pos_;
  // Only the borrowed pointers are dropped here, without a Stop, so the slot must be inactive when
  // it is set.
  ae0_ = ae1_ = ae2_ = ae3_ = nullptr;
  if (tutorial) {
    const int r = Platform::Random::Range(0, 99);
    type = r > 49 ? KuiType::WIND : KuiType::WATER;
    return;
  }
  // Wind takes whatever the other four weights leave.
  float v = Platform::Random::Value();
  const Id::CONSTANTSFLOAT weights[4] = {Id::CONSTANTSFLOAT::KUI_WOOD, Id::CONSTANTSFLOAT::KUI_IRON,
                                         Id::CONSTANTSFLOAT::KUI_FIRE, Id::CONSTANTSFLOAT::KUI_WATER};
  // Takes each weight off the draw until it falls below 0. With weights 0.3, 0.2, 0.2, 0.2 and a
  // draw of 0.6 the rest is 0.3, 0.1, then -0.1, which gives type 2. The index is cast to KuiType,
  // so the weights must follow the order of its values.
  for (int i = 0; i < 4; ++i) {
    v -= ConstF(weights[i]);
    if (v < 0.0f) {
      type = static_cast<KuiType>(i);
      return;
    }
  }
  type = KuiType::WIND;
}

void Kui::KuiBuf::Clear() {
  Hit = false;
  isActive = false;
  for (int k = 0; k < 4; ++k) {
    Qv::AePlayer*& ae = Lane(k);
    // Stopping the player before letting go of it is what returns it to the pool, since GetAe
    // passes over active ones.
    if (ae != nullptr) ae->Stop();
    ae = nullptr;
  }
}

Kui::Kui() {
  pattern_tbl_ = {AtlasId::Kui::kui_wood, AtlasId::Kui::kui_metal, AtlasId::Kui::kui_fire, AtlasId::Kui::kui_aqua,
                  AtlasId::Kui::kui_wind};
}

void Kui::Create(const std::shared_ptr<Qv::Atlas>& atlas) {
  kuibuf_ = {};
  const std::pair<Pool*, Id::Ae> pools[] = {{&fire_ae_, Id::Ae::kui_fire},   {&fire_half_ae_, Id::Ae::kui_fire_half},
                                            {&water_ae_, Id::Ae::kui_aqua},  {&water_half_ae_, Id::Ae::kui_aqua_half},
                                            {&wind_ae_, Id::Ae::kui_wind},   {&wind_half_ae_, Id::Ae::kui_wind_half}};
  for (const auto& [pool, id] : pools) {
    for (auto& ae : *pool) ae = Loader::AePlayer::LoadAsync(id, atlas, false);
  }
}

void Kui::Delete() {
  // The slots go first, so that no raw pointer into the pools outlives the players.
  for (auto& s : kuibuf_) s = KuiBuf{};
  for (Pool* pool : {&fire_ae_, &fire_half_ae_, &water_ae_, &water_half_ae_, &wind_ae_, &wind_half_ae_}) {
    for (auto& ae : *pool) {
      if (ae) ae->Delete();
      ae.reset();
    }
  }
}

void Kui::Update(bool pause) {
  for (auto& s : kuibuf_) {
    if (!s.isActive) continue;
    for (int k = 0; k < 4; ++k) {
      Qv::AePlayer* ae = s.Lane(k);
      if (ae != nullptr && ae->Active) ae->Pause = pause;
    }
  }
}

// Returns a player that the pool still owns, or null for wood and iron and when no player is free.
// It does not mark the player as taken: the caller has to start it before asking again, or the
// next lane would get the same one.
Qv::AePlayer* Kui::GetAe(KuiType type, bool lo_pos) {
  Pool* pool = nullptr;
  switch (type) {
    case KuiType::FIRE:
      pool = lo_pos ? &fire_half_ae_ : &fire_ae_;
      break;
    case KuiType::WATER:
      pool = lo_pos ? &water_half_ae_ : &water_ae_;
      break;
    case KuiType::WIND:
      pool = lo_pos ? &wind_half_ae_ : &wind_ae_;
      break;
    default:
      return nullptr;
  }
  for (auto& ae : *pool) {
    // A player whose file has not arrived cannot be played; it counts as taken.
    if (ae && ae->Ready() && !ae->Active) return ae.get();
  }
  return nullptr;
}

void Kui::AddKui(float x, float y, bool lo_pos, bool tutorial) {
  for (auto& s : kuibuf_) {
    if (s.isActive) continue;
    s.Set(x, y, lo_pos, tutorial);
    for (int k = 0; k < 4; ++k) {
      Qv::AePlayer* ae = GetAe(s.type, lo_pos);
      s.Lane(k) = ae;
      // A lane without a player stays null. The stake is still live, and Disp skips just that
      // lane's picture.
      if (ae != nullptr) {
        ae->Loop = true;
        ae->Play();
      }
    }
    return;
  }
}

void Kui::Disp(Platform::Vector2 camera, const Qv::Atlas* atlas) {
  const bool sprites = atlas != nullptr && atlas->Ready();
  for (auto& s : kuibuf_) {
    if (!s.isActive) continue;
    Qv::Rect box{s.x - camera.x - KUI_W, s.y - camera.y - KUI_H, 64.0f, 256.0f};
    for (int k = 0; k == 0 || k < StageData::SLane; ++k) {
      if (k > 0) box.Y += 1280.0f;
      if (!RunRect::OnScreen(box)) continue;
      if (s.type == KuiType::WOOD || s.type == KuiType::IRON) {
        if (sprites) RunDraw::Sprite(atlas->Item(GetKuiPattern(s.type)), box, Qv::Attribute::NORMAL);
        continue;
      }
      // A stake holds four players, so animated ones are drawn on four lanes at most.
      if (k >= 4) continue;
      Qv::AePlayer* ae = s.Lane(k);
      if (ae == nullptr) continue;
      // Undoes the offset used for the box, so the player sits on the stake's own point.
      ae->X = box.X + KUI_W;
      ae->Y = box.Y + KUI_H;
      RunDraw::Ae(*ae);
    }
  }
}

void Kui::removeInvisibleBuf(float px) {
  for (auto& s : kuibuf_) {
    if (s.isActive && s.x < px - 1440.0f - 64.0f) s.Clear();
  }
}

void Kui::Clear() {
  for (auto& s : kuibuf_) s.Clear();
}

// --- fly-off of a broken wooden stake ---

void KuiAnime::Create(int type) {
  type_ = type;
  kuibuf_ = {};
}

void KuiAnime::AddKuiAnime(float x, float y, bool sacrifice) {
  for (auto& k : kuibuf_) {
    if (k.isActive) continue;
    k.isActive = true;
    k.start_x = x;
    k.start_y = y;
    // End of the first, straight part of the flight; the curve in Step begins there.
    k.end_x = x + ADD_X0;
    k.end_y = y + ADD_Y0;
    k.t = 0;
    k.alpha = 255;
    k.rotate = 0;
    k.Sacrifice = sacrifice;
    return;
  }
}

void KuiAnime::Step(KuiAnimeBuf& k, bool pause) {
  if (!pause) {
    k.t += 1;
    // Ending here keeps LIFE - t above 0 in the fade below, whose last step gives 255 * 1 / 15 =
    // 17.
    if (k.t >= LIFE) {
      k.isActive = false;
      return;
    }
  }
  const int t = k.t;
  if (t < 60) {
    k.alpha = k.alpha == 255 ? 0 : 255;  // blinks, also while paused
  } else {
    k.alpha = 255 * (LIFE - t) / 15;
  }
  if (t < 15) {
    k.x = k.start_x + static_cast<float>(t) * ADD_X0 / 15.0f;
    k.y = k.start_y + static_cast<float>(t) * ADD_Y0 / 15.0f;
  } else if (t <= 44) {
    // In float: in integer division the curve would never leave its start.
    const float f = static_cast<float>(t - 15) / 30.0f;
    // Starts at the end point with f = 0 and gains speed with its square: at t = 30, f is 0.5, so
    // x is 150 further and y is 370 lower. From t = 45 on, the position stays as it is.
    k.x = k.end_x + 600.0f * f * f;
    k.y = k.end_y - 1480.0f * f * f;
  }
  // Turns evenly, 40 at t = 15, and holds the value of t = 29 afterwards.
  if (t < 30) k.rotate = static_cast<float>(t) * 80.0f / 30.0f;
}

void KuiAnime::Disp(Platform::Vector2 camera, bool pause, const Qv::Atlas* atlas, const Qv::Atlas* chara_atlas) {
  for (auto& k : kuibuf_) {
    if (!k.isActive) continue;
    Step(k, pause);
    // Tested again because Step may just have ended this entry.
    if (!k.isActive) continue;
    const Qv::ColorEx col(255, 255, 255, k.alpha);
    const float sx = k.x - camera.x;
    const float sy = k.y - camera.y;
    // Drawn before the stake, so the stake lies over it.
    if (k.Sacrifice && chara_atlas != nullptr && chara_atlas->Ready())
      RunDraw::Sprite(chara_atlas->Item(0), sx, sy, 256.0f, 256.0f, col, Qv::Attribute::NORMAL);
    if (atlas != nullptr && atlas->Ready())
      RunDraw::RotateSprite(atlas->Item(AtlasId::Kui::kui_wood), sx, sy, 64.0f, 256.0f, k.rotate, col, false);
  }
}

void KuiAnime::Clear() {
  for (auto& k : kuibuf_) k.isActive = false;
}
