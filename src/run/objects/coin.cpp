/*
 * Keeps coins in fixed buffers, pays them into one static score, and shows amounts as pop-ups.
 * Placed coins are either normal or bonus, and bonus coins climb a payout table for as long as
 * none is missed. Falling coins are moved by CoinFall::Update and then pushed off the course boxes
 * by HitCheck, which relies on the previous position that Move stored. Both kinds are paid through
 * Coin::AddScore, which applies the cap. In each buffer an inactive entry is a free slot, and a
 * request that finds none is dropped.
 */
#include "run/objects/coin.h"

#include <cmath>
#include <cstdio>

#include "data/ids/atlas_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/master/master_constants.h"
#include "data/master/master_constants_float.h"
#include "data/master/master_data.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "net/user/stage_data.h"
#include "platform/host/random.h"
#include "run/course/box.h"
#include "run/scene/main_game.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_rect.h"
#include "run/scene/run_sound.h"

// --- placed coins ---

void Coin::CoinBuf::Set(float x_, float y_) {
  isActive = true;
  x = x_;
  y = y_;
  // The random draw is made only while the bonus is enabled, and the reset follows only a
  // successful draw, so a failed one does not use the bonus up.
  if (MainGame::IsAdItemEnable() &&
      Platform::Random::Value() < MasterData::ConstantsFloat()->Item(Id::CONSTANTSFLOAT::ADCOIN).value) {
    Type = 1;
    MainGame::ResetAdItem();
  } else {
    Type = 0;
  }
}

void Coin::CoinBuf::destroy(int coin) {
  isActive = false;
  AddScore(coin);
  RunSound::Se(Id::Se::se014_coin);
}

Coin::Coin() { type_tbl_ = {AtlasId::Kui::coin, AtlasId::Kui::adcoin}; }

void Coin::Create() {
  // Needs the master constants to be loaded already.
  COIN_MAX = MasterData::Constants()->Item(Id::CONSTANTS::GAME_MAX_GOLD).value;
  coinbuf_ = {};
  ClearScore();
  const Id::CONSTANTS ids[5] = {Id::CONSTANTS::AD_COIM_BONUS1, Id::CONSTANTS::AD_COIM_BONUS2,
                                Id::CONSTANTS::AD_COIM_BONUS3, Id::CONSTANTS::AD_COIM_BONUS4,
                                Id::CONSTANTS::AD_COIM_BONUS5};
  for (int i = 0; i < 5; ++i) adcoin_tbl_[i] = MasterData::Constants()->Item(ids[i]).value;
}

void Coin::AddCoin(float x, float y) {
  for (auto& c : coinbuf_) {
    if (c.isActive) continue;
    c.Set(x, y);
    return;
  }
}

// Index must name a live coin. A normal coin pays coin_up cut to a whole number, so 2.5 pays 2,
// and returns 0; a bonus coin returns its payout.
int Coin::GetCoin(int index, float coin_up) {
  CoinBuf& c = coinbuf_[static_cast<size_t>(index)];
  if (c.Type == 0) {
    c.destroy(static_cast<int>(coin_up));
    return 0;
  }
  // GetAddCoin moves the combo on, so it is called just once per coin.
  const int value = static_cast<int>(static_cast<float>(GetAddCoin()) * coin_up);
  c.destroy(value);
  return value;
}

int Coin::GetAddCoin() {
  const int value = adcoin_tbl_[static_cast<size_t>(AdCombo)];
  // Stops at the last table entry: five bonus coins in a row read entries 0 to 4, and a sixth
  // reads entry 4 again.
  if (AdCombo < 4) AdCombo += 1;
  return value;
}

void Coin::AddScore(int score) {
  // In 64 bits: a score near the cap plus a large payout must not wrap.
  int64_t v = static_cast<int64_t>(_coin) + score;
  if (v > COIN_MAX) v = COIN_MAX;
  _coin = static_cast<int>(v);
}

void Coin::Disp(Platform::Vector2 camera, const Qv::Atlas* atlas) const {
  if (atlas == nullptr || !atlas->Ready()) return;
  for (const auto& c : coinbuf_) {
    if (!c.isActive) continue;
    Qv::Rect box{c.x - camera.x - 64.0f, c.y - camera.y - 64.0f, 128.0f, 128.0f};
    // Repeats the coin on each lane, 1280 apart. The test on k == 0 draws the first lane even if
    // SLane is 0.
    for (int k = 0; k < StageData::SLane || k == 0; ++k) {
      if (k > 0) box.Y += 1280.0f;
      if (RunRect::OnScreen(box)) RunDraw::Sprite(atlas->Item(type_tbl_[c.Type]), box, Qv::Attribute::NORMAL);
    }
  }
}

void Coin::removeInvisibleBuf(float px) {
  for (auto& c : coinbuf_) {
    // With px at 5000, coins left of 3432 go. Collected coins are already inactive, so they cannot
    // break the combo here.
    if (!c.isActive || c.x >= px - 1440.0f - 128.0f) continue;
    c.isActive = false;
    if (c.Type == 1) AdCombo = 0;  // a missed bonus coin breaks the combo
  }
}

void Coin::Clear() {
  for (auto& c : coinbuf_) c.isActive = false;
}

// --- falling coins ---

void CoinFall::CoinBuf::Set(float x_, float y_, float vx_, bool big) {
  isActive = true;
  x = bx = x_;
  y = by = y_;
  vx = vx_;
  vy = 12.8f;
  bigcoin = big;
}

void CoinFall::CoinBuf::Move(float df) {
  bx = x;
  by = y;
  // Gravity: with df at 1, a speed of 12.8 is down to 0.2 after nine steps and -1.2 after ten, so
  // the coin first rises and then falls.
  vy -= df * 1.4f;
  x += df * vx;
  y += vy;
}

// Finds the box side nearest to the midpoint of the last move and puts the coin's centre 64, half
// its size, outside it. For a box at 0, 0 of 256 by 128 and a midpoint of 128, 120 the distances
// are 128, 128, 120 and 8, so the coin lands on top at y = 128 + 64 = 192.
bool CoinFall::CoinBuf::HitCheck(const Qv::Rect& box) {
  if (!RunRect::Overlap(getBoundingBox(), box)) return false;
  const Qv::Rect grown{box.X - 64.0f, box.Y - 64.0f, box.W + 128.0f, box.H + 128.0f};
  const float cx = (x + bx) / 2.0f;
  const float cy = (y + by) / 2.0f;
  const float dl = std::fabs(box.X - cx);
  const float dr = std::fabs(box.X + box.W - cx);
  const float db = std::fabs(box.Y - cy);
  const float dt = std::fabs(box.Y + box.H - cy);
  if (std::fmin(dl, dr) <= std::fmin(db, dt)) {
    if (dl <= dr) {
      // Setting the sign with fabs instead of flipping it keeps a coin that already moves away
      // from being turned back into the box.
      vx = -std::fabs(vx);
      x = grown.X;
    } else {
      vx = std::fabs(vx);
      x = grown.X + grown.W;
    }
  } else if (db <= dt) {
    // A hit from below ends the rise, and gravity takes over in the next Move.
    vy = 0.0f;
    y = grown.Y;
  } else {
    // Bounces up with three quarters of the speed: -16 becomes 12.
    vy = std::fabs(vy) * 0.75f;
    y = grown.Y + grown.H;
  }
  return true;
}

int CoinFall::CoinBuf::destroy(int coin) {
  isActive = false;
  if (bigcoin) coin *= 10;
  Coin::AddScore(coin);
  RunSound::Se(Id::Se::se014_coin);
  return coin;
}

void CoinFall::Update(float px, float py, bool respawn, int level) {
  if (respawn) AddCoin(10, px, py, level);
  const float df = MainGame::GetFrame();
  for (auto& c : coinbuf_) {
    if (c.isActive) c.Move(df);
  }
}

void CoinFall::AddCoin(int addnum, float px, float py, int level) {
  if (addnum <= 0) return;
  for (auto& c : coinbuf_) {
    if (c.isActive) continue;
    // The same r sets place and speed, so the shower spreads from its middle: -256 starts 256 to
    // the left and drifts at -5.12.
    const float r = Platform::Random::Range(-512.0f, 512.0f);
    c.Set(px + 960.0f + r, py + 270.0f, r * 0.02f, level > 0);
    addnum -= 1;
    if (addnum == 0) return;
    // The first level coins of a batch are big: 10 coins at level 3 give 3 big and 7 normal.
    if (level > 0) level -= 1;
  }
}

void CoinFall::Disp(Platform::Vector2 camera, const Qv::Atlas* atlas) const {
  if (atlas == nullptr || !atlas->Ready()) return;
  for (const auto& c : coinbuf_) {
    if (!c.isActive) continue;
    const Qv::Rect box{c.x - camera.x - 64.0f, c.y - camera.y - 64.0f, 128.0f, 128.0f};
    if (!RunRect::OnScreen(box)) continue;
    RunDraw::Sprite(atlas->Item(c.bigcoin ? AtlasId::Kui::adcoin : AtlasId::Kui::coin), box, Qv::Attribute::NORMAL);
  }
}

void CoinFall::HitCheck(const Box& boxes) {
  for (auto& c : coinbuf_) {
    if (!c.isActive) continue;
    bool done = false;
    for (const auto& b : boxes.boxbuf_) {
      if (!b.isActive) continue;
      for (int k = 0; k < StageData::SLane; ++k) {
        if (c.HitCheck(b.colRect(k))) {
          done = true;
          break;
        }
      }
      // One hit per coin and call, since the hit has already changed its position and speed.
      if (done) break;
    }
  }
}

void CoinFall::removeInvisibleBuf(float px) {
  for (auto& c : coinbuf_) {
    if (c.isActive && c.x < px - 1440.0f - 128.0f) c.isActive = false;
  }
}

void CoinFall::Clear() {
  for (auto& c : coinbuf_) c.isActive = false;
}

// --- pop-ups ---

void AdCoinPop::Create(const std::shared_ptr<Qv::Atlas>& atlas) {
  for (size_t i = 0; i < ae_.size(); ++i) {
    ae_[i] = Loader::AePlayer::LoadAsync(Id::Ae::Pop, atlas, false);
    pos_[i] = {0, 0};
  }
}

void AdCoinPop::PrepareGlyphs() {
  for (const auto& ae : ae_)
    if (ae) RunDraw::PrepareDigits(*ae);
}

void AdCoinPop::Delete() {
  for (auto& ae : ae_) {
    if (ae) ae->Delete();
    ae.reset();
  }
}

void AdCoinPop::AddCoinPop(float x, float y, int coin) {
  for (size_t i = 0; i < ae_.size(); ++i) {
    Qv::AePlayer* ae = ae_[i].get();
    if (ae == nullptr || !ae->Ready() || ae->Active) continue;
    pos_[i] = {x, y};
    ae->SetLoopCount(1);
    // The text lives in the slot's own buffer, so the pointer stays valid after this call. Sixteen
    // characters hold a 32-bit int with its sign and end mark.
    std::snprintf(text_[i].data(), text_[i].size(), "%d", coin);
    if (ae->Length() > POP_TEXT_LAYER) ae->Item(POP_TEXT_LAYER)->SetString(text_[i].data());
    ae->Play();
    return;
  }
}

void AdCoinPop::Update(bool pause) {
  for (auto& ae : ae_) {
    if (ae && ae->Active) ae->Pause = pause;
  }
}

// Takes no camera, so the positions given to AddCoinPop must already be relative to the screen.
void AdCoinPop::Disp() {
  for (size_t i = 0; i < ae_.size(); ++i) {
    Qv::AePlayer* ae = ae_[i].get();
    if (ae == nullptr || !ae->Active) continue;
    ae->X = pos_[i].x;
    ae->Y = pos_[i].y;
    RunDraw::Ae(*ae);
  }
}
