// Course generation: the next floor box after a gap and a step, its floor pattern, its slimes and a coin
// over the gap. The order of random draws for one box is fixed, so a seed fixes the course.

#include "data/master/master_constants_float.h"
#include "data/master/master_data.h"
#include "framework/util/rand.h"
#include "net/user/stage_data.h"
#include "platform/host/random.h"
#include "run/camera/g_camera.h"
#include "run/course/box.h"
#include "run/objects/coin.h"
#include "run/objects/kui.h"
#include "run/objects/power.h"
#include "run/objects/slime.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"
#include "run/scene/run_trace.h"
#include "run/shadow/shadow.h"

namespace {
// Lower limit for the height of a new box, equal to the bottom edge of GetScreenRect.
constexpr float kFloorY = -810.0f;
float ConstF(Id::CONSTANTSFLOAT id) { return MasterData::ConstantsFloat()->Item(id).value; }
}  // namespace

// Adds at most one box per call, once the player is past the left edge of the newest one. With
// that box at x = 1000, width 1280 and a gap of 3, the next starts at 1000 + 1280 + 384 = 2664.
void MainGame::BoxGenerater() {
  const int last = box_->lastbox;
  if (last < 0) return;
  // A copy, so the old box's position and width stay readable whatever Init writes into the
  // buffer.
  const Box::BoxBuf L = box_->boxbuf_[static_cast<size_t>(last)];
  if (!(_player->x > L.x)) return;
  if (AdLimitCount > 0) --AdLimitCount;
  const int gap = stage_data_->GetNaraku();
  const float step = stage_data_->GetStep();
  const int slot = box_->getBuf();
  // A negative slot must not reach the array index below, so the course is left as it is for this
  // frame.
  if (slot < 0) return;
  // The cast drops the fraction towards zero, which keeps box heights whole: 300.7 becomes 300 and
  // -400.5 becomes -400.
  float y = static_cast<float>(static_cast<int>(L.y + step));
  if (y < kFloorY) y = kFloorY;
  const int w = stage_data_->GetYukaW();
  box_->Init(L.x + L.width + 128.0f * static_cast<float>(gap), y, static_cast<float>(w), 3.0f, slot);
  if (RunTrace::On()) {
    const auto& b = box_->boxbuf_[static_cast<size_t>(slot)];
    RunTrace::Event("box slot=%d x=%.9g y=%.9g w=%d gap=%d", slot, static_cast<double>(b.x), static_cast<double>(b.y),
                    w, gap);
  }
  // Tutorial boxes stay bare; nothing below this line is drawn from the random source for them.
  if (StageData::IsTutorial()) return;
  RandomFloor(slot);
  SetSlime(slot);
  // The master value acts as the chance of a coin over the gap. This draw comes after those for
  // the floor and the slimes, and moving it would change the course that a seed gives.
  if (Platform::Random::Value() < ConstF(Id::CONSTANTSFLOAT::HOLE_COIN)) GeneratePtn_hole_2(slot, last);
}

void MainGame::RandomFloor(int box) {
  switch (stage_data_->GetFloorType()) {
    case 0:
      GeneratePtn_floor_1(box);
      break;
    case 1:
      GeneratePtn_floor_2(box);
      break;
    case 2:
      GeneratePtn_floor_3(box);
      break;
    case 3:
      GeneratePtn_floor_4(box);
      break;
    case 4:
      GeneratePtn_floor_rare(box);
      break;
    case 5:
      GeneratePtn_floor_rare2(box, true);
      break;
    case 6:
      GeneratePtn_floor_rare2(box, false);
      break;
    // An unknown type leaves the floor without a pattern; slimes and the gap coin can still
    // follow.
    default:
      break;
  }
}

// The three bands do not overlap and leave 15 percent free at both ends. For w = 1280 they are 192
// to 448, 512 to 768 and 832 to 1088, so neighbours stay at least 64 apart.
void MainGame::DrawStartX(float w) {
  start_x_[0] = w * Platform::Random::Range(0.15f, 0.35f);
  start_x_[1] = w * Platform::Random::Range(0.4f, 0.6f);
  start_x_[2] = w * Platform::Random::Range(0.65f, 0.85f);
}

// Places up to three stakes and returns in m the height flag drawn for the middle position, even
// when the chosen row has no stake there. The callers use m to keep their items clear of a tall
// one.
void MainGame::StakeRow(const Qv::Rect& r, int& m) {
  DrawStartX(r.W);
  const int g = stage_data_->GetKuiPattern(_shadow->countShadow());
  // With g = 1 and a draw of 2 the row is 5, {1, 1, 0}: stakes at the left and middle positions.
  const int row = 3 * g + Qv::Rand::Get(3);
  const float top = r.Y + r.H;
  m = 0;
  for (int i = 0; i < 3; ++i) {
    // Drawn for every position, so the sequence of draws does not depend on the row.
    const int h = GetKuiHeight();
    // A low stake (h = 1) sits at top, a tall one (h = 0) one block higher at top + 128.
    if (kui_pos_tbl_[row][i] == 1) kui_->AddKui(r.X + start_x_[i], top + 128.0f - 128.0f * h, h == 1, false);
    if (i == 1) m = h;
  }
}

void MainGame::GeneratePtn_floor_1(int box) {
  const Qv::Rect r = box_->boxbuf_[static_cast<size_t>(box)].colRect(0);
  const float v = Platform::Random::Value();
  const int rr = Qv::Rand::Get(4);
  // For v from 0 to 1 the first coin moves from 0.7 to 0.2 of the width. On a box of 1280 that is
  // 896 down to 256, and the third coin, 256 further on, still lies over the box.
  const float x0 = r.X + r.W / 2.0f + (r.W / 2.0f) * (0.4f - v);
  const float y = r.Y + r.H + 64.0f + 128.0f * static_cast<float>(rr);
  for (int k = 0; k < 3; ++k) coin_->AddCoin(x0 + 128.0f * static_cast<float>(k), y);
}

void MainGame::GeneratePtn_floor_2(int box) {
  const Qv::Rect r = box_->boxbuf_[static_cast<size_t>(box)].colRect(0);
  int m = 0;
  StakeRow(r, m);
  // Over a tall middle position the draw starts at 2 rather than 1, which lifts the lowest coin
  // row from 192 to 320 above the floor.
  const int r2 = m == 0 ? Qv::Rand::Get(2, 3) : Qv::Rand::Get(1, 3);
  const float y = r.Y + r.H + 64.0f + 128.0f * static_cast<float>(r2);
  for (int k = 0; k < 3; ++k) coin_->AddCoin(r.X + start_x_[1] + 128.0f * static_cast<float>(k), y);
}

void MainGame::GeneratePtn_floor_3(int box) {
  const Qv::Rect r = box_->boxbuf_[static_cast<size_t>(box)].colRect(0);
  int m = 0;
  StakeRow(r, m);
  const int r2 = m == 0 ? Qv::Rand::Get(2, 3) : Qv::Rand::Get(1, 3);
  // Set one block to the right of the middle stake position, at a height chosen as in
  // GeneratePtn_floor_2.
  power_->AddPower(r.X + start_x_[1] + 128.0f, r.Y + r.H + 64.0f + 128.0f * static_cast<float>(r2), false);
}

void MainGame::GeneratePtn_floor_4(int box) {
  const Qv::Rect r = box_->boxbuf_[static_cast<size_t>(box)].colRect(0);
  const float v = Platform::Random::Value();
  const int rr = Qv::Rand::Get(4);
  const float x0 = r.X + r.W / 2.0f + (r.W / 2.0f) * (0.4f - v);
  power_->AddPower(x0, r.Y + r.H + 64.0f + 128.0f * static_cast<float>(rr), false);
}

void MainGame::GeneratePtn_floor_rare(int box) {
  const Qv::Rect r = box_->boxbuf_[static_cast<size_t>(box)].colRect(0);
  // A part block at the end still gets a coin: a width of 1280 gives 10 coins, 1300 gives 11.
  for (int k = 0; static_cast<float>(k) < r.W / 128.0f; ++k)
    coin_->AddCoin(r.X + 128.0f * static_cast<float>(k), r.Y + r.H + 64.0f);
}

void MainGame::GeneratePtn_floor_rare2(int box, bool type) {
  const Qv::Rect r = box_->boxbuf_[static_cast<size_t>(box)].colRect(0);
  for (int k = 0; static_cast<float>(k) < r.W / 128.0f; ++k) {
    const float x = r.X + 128.0f * static_cast<float>(k);
    if (type) {
      // r.Y is the lower edge of the box, so this row hangs 64 beneath it instead of lying on top.
      coin_->AddCoin(x, r.Y - 64.0f);
    } else {
      power_->AddPower(x, r.Y - 64.0f, false);
    }
  }
}

void MainGame::SetSlime(int box) {
  const int level = stage_data_->GetSlimePattern(_shadow->countShadow());
  // Leaves before any draw, so a box without slimes takes no random numbers here beyond what
  // GetSlimePattern may use.
  if (level <= 0) return;
  const Qv::Rect r = box_->boxbuf_[static_cast<size_t>(box)].colRect(0);
  const int rr = Qv::Rand::Get(3);
  DrawStartX(r.W);
  // Levels count from 1 here, unlike in StakeRow. Level 2 with a draw of 0 gives row 3, {0, 1, 1}:
  // slimes at the middle and right positions.
  const int row = 3 * (level - 1) + rr;
  for (int i = 0; i < 3; ++i) {
    if (kui_pos_tbl_[row][i] == 1) slime_->Add(r.X + start_x_[i], r.Y + r.H + 128.0f, r.X, r.X + r.W);
  }
}

void MainGame::GeneratePtn_hole_2(int box, int lastbox) {
  const Qv::Rect p = box_->boxbuf_[static_cast<size_t>(lastbox)].colRect(0);
  const Qv::Rect n = box_->boxbuf_[static_cast<size_t>(box)].colRect(0);
  const int r = Qv::Rand::Get(3);
  // Halfway across the gap: an old right edge at 1280 and a new left edge at 1664 put the coin at
  // 1472. Its height is measured from the old box, from 192 above its top for r = 0.
  coin_->AddCoin(p.X + p.W + (n.X - (p.X + p.W)) * 0.5f, p.Y + p.H + 64.0f + 128.0f * static_cast<float>(r + 1));
}

// The result is a flag, not a length: 1 means a low stake, 0 a tall one.
int MainGame::GetKuiHeight() { return Platform::Random::Value() < ConstF(Id::CONSTANTSFLOAT::KUI_LO) ? 1 : 0; }

void MainGame::TutorialKuiAdd(float x, float y) {
  const int h = GetKuiHeight();
  // y is the position of a tall stake; a low one is set 128 beneath it.
  kui_->AddKui(x, y - 128.0f * static_cast<float>(h), h == 1, true);
}

void MainGame::RemoveBox() {
  // GameFrame calls this before the camera's own update, so the position is still the one of the
  // previous frame.
  const float px = _stage_camera->_camera_pos.x;
  coin_->removeInvisibleBuf(px);
  coinfall_->removeInvisibleBuf(px);
  kui_->removeInvisibleBuf(px);
  power_->removeInvisibleBuf(px);
  box_->removeInvisibleBuf(px);
  slime_->removeInvisibleBuf(px);
}
