// Hit rules: the player against stakes, slimes, coins, falling coins, power items and floor boxes, in
// this order, and what each contact costs or gives.

#include "data/ids/resource_id.h"
#include "net/user/stage_data.h"
#include "run/camera/g_camera.h"
#include "run/course/box.h"
#include "run/effects/run_effects.h"
#include "run/objects/coin.h"
#include "run/objects/kui.h"
#include "run/objects/power.h"
#include "run/objects/slime.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"
#include "run/scene/run_rect.h"
#include "run/scene/run_sound.h"
#include "run/scene/run_trace.h"
#include "run/shadow/shadow.h"
#include "run/skills/player_skill.h"

namespace {

// The first lane on which the box of `get(k)` overlaps `r`, or -1.
template <class F>
int MetLane(const Qv::Rect& r, F&& get) {
  // Lanes are tried in order and the search stops at the first overlap, so an object met on
  // several lanes counts as one contact.
  for (int k = 0; k < StageData::SLane; ++k) {
    if (RunRect::Overlap(get(k), r)) return k;
  }
  return -1;
}

}  // namespace

bool MainGame::rectIntersectsRect(const Qv::Rect& rect0, const Qv::Rect& rect1) {
  return RunRect::Overlap(rect0, rect1);
}

Qv::Rect MainGame::colRect2(float px, float py, const Qv::Rect& rect) const {
  // Reversed gravity mirrors the box about the player's position, before py is added. Y = 10 and H
  // = 100 cover 10 to 110, and mirrored -110 to -10.
  const float y = player_skill_->IsGravityReversal() ? -(rect.Y + rect.H) : rect.Y;
  return {rect.X + px, y + py, rect.W, rect.H};
}

Qv::Rect MainGame::colRect() const { return colRect2(_player->x, _player->y, kui_colRect_); }
Qv::Rect MainGame::colRectForItem() const { return colRect2(_player->x, _player->y, item_colRect_); }
Qv::Rect MainGame::colRectForBox() const { return colRect2(_player->x, _player->y, box_colRect_); }
Qv::Rect MainGame::colRectAttack() const { return colRect2(_player->x, _player->y, atk_colRect_); }

// The order decides who pays: the armed attack clears stakes before they can hurt, and slimes are
// charged against the shadows that the stakes have left.
void MainGame::CheckCollision() {
  PlayerSkill& skill = *player_skill_;
  ObjPlayer& player = *_player;

  // 1. the armed attack breaks wooden stakes
  if (skill.IsArmed()) {
    const Qv::Rect a = colRectAttack();
    for (int i = 0; i < Kui::KUI_BUF_MAX; ++i) {
      Kui::KuiBuf& k = kui_->kuibuf_[static_cast<size_t>(i)];
      if (!k.isActive || !k.Hit) continue;
      if (MetLane(a, [&](int f) { return k.getBoundingBox(f); }) < 0) continue;
      // Other kinds are left in place and met again by the stake pass below.
      if (k.type != Kui::KuiType::WOOD) continue;
      // Two stakes in one frame must not spend a charge that is no longer there.
      if (!skill.IsArmed()) break;
      kuianime_->AddKuiAnime(player.x, player.y, false);
      // Cleared here, the stake is inactive in the next pass and cannot cost a shadow as well.
      k.Clear();
      RunSound::Se(Id::Se::se008_kui_tree_break);
      skill.DecArmed();
      if (RunTrace::On()) RunTrace::Event("hit armed kui=%d", i);
    }
  }

  // 2. stakes
  const Qv::Rect b = colRect();
  for (int i = 0; i < Kui::KUI_BUF_MAX; ++i) {
    Kui::KuiBuf& k = kui_->kuibuf_[static_cast<size_t>(i)];
    // removeShadow switches Hit off at the first contact, so passing through a stake for several
    // frames costs once.
    if (!k.isActive || !k.Hit) continue;
    if (MetLane(b, [&](int f) { return k.getBoundingBox(f); }) < 0) continue;
    switch (k.type) {
      case Kui::KuiType::WOOD:
      case Kui::KuiType::IRON:
        effect_->AddNormal(player.x, player.y);
        break;
      case Kui::KuiType::FIRE:
        effect_->AddFire(player.x, player.y);
        break;
      case Kui::KuiType::WATER:
        effect_->AddWater(player.x, player.y);
        break;
      case Kui::KuiType::WIND:
        break;
    }
    if (RunTrace::On()) RunTrace::Event("hit kui=%d type=%d", i, static_cast<int>(k.type));
    // True means that the stake breaks. The kinds that answer false stay on the course, but no
    // longer hit.
    if (removeShadow(i)) {
      kuianime_->AddKuiAnime(player.x, player.y, !skill.IsInvincible());
      k.Clear();
      RunSound::Se(Id::Se::se008_kui_tree_break);
    }
  }

  // 3. slimes
  const int s = _shadow->countShadow();
  const int n = slime_->HitCheck(b, s, skill.IsArmed() || skill.IsBarrier(), skill.IsInvincible());
  if (n > 0) {
    if (RunTrace::On()) RunTrace::Event("hit slime cost=%d shadows=%d", n, s);
    // An armed or barrier charge pays for the whole contact: one is spent however large n is.
    if (skill.IsArmed() || skill.IsBarrier()) {
      skill.DecArmed();
    } else if (s < n) {
      player._hp -= 1;
      for (int i = 0; i < s; ++i) {
        _shadow->RemoveShadow();
        AddSacrifice();
      }
    } else {
      for (int i = 0; i < n; ++i) {
        _shadow->RemoveShadow();
        AddSacrifice();
      }
    }
  }
  if (slime_->WindAction()) wind_jump_ = true;
  if (slime_->AquaAction()) {
    // The same slowdown as from a water stake. The value lies under SpeedMin, so the camera also
    // starts back towards CameraZMin.
    player._rot = 1.0f;
    player.water_effect_time_ = 5.0f;
  }

  // 4. coins
  const Qv::Rect item = colRectForItem();
  for (int i = 0; i < Coin::COIN_BUF_MAX; ++i) {
    const Coin::CoinBuf& c = coin_->coinbuf_[static_cast<size_t>(i)];
    if (!c.isActive) continue;
    if (MetLane(item, [&](int f) { return c.getBoundingBox(f); }) < 0) continue;
    const int amount = coin_->GetCoin(i, skill.GetCoinUpRate());
    if (amount >= 1) {
      const Platform::Vector2 cam = CameraPos();
      // The pop-up takes a position relative to the camera, so the camera is subtracted, and it
      // appears 128 above the player.
      adcoinpop_->AddCoinPop(player.x - cam.x, player.y - cam.y + 128.0f, amount);
    }
  }

  // 5. falling coins
  for (auto& c : coinfall_->coinbuf_) {
    if (!c.isActive || !RunRect::Overlap(c.getBoundingBox(), item)) continue;
    // The cast drops the fraction of the rate: 1.5 counts as 1.
    const int amount = c.destroy(static_cast<int>(skill.GetCoinUpRate()));
    // A falling coin worth 1 shows no pop-up, whereas a course coin does from 1 upwards.
    if (amount >= 2) {
      const Platform::Vector2 cam = CameraPos();
      adcoinpop_->AddCoinPop(player.x - cam.x, player.y - cam.y + 128.0f, amount);
    }
  }

  // 6. power items
  for (auto& p : power_->powerbuf_) {
    if (!p.isActive) continue;
    if (MetLane(item, [&](int f) { return p.getBoundingBox(f); }) < 0) continue;
    // Type 1 adds a power charge, other types add a shadow; the item is used up in both cases.
    if (p.Type == 1) {
      skill.AddPower(1);
    } else {
      _shadow->AddShadow();
    }
    p.destroy();
  }

  // 7. floor boxes
  player.is_ground = false;
  player.is_reduce_block = false;
  const Qv::Rect f = colRectForBox();
  if (!skill.IsSuperJump()) {
    bool done = false;
    for (auto& bx : box_->boxbuf_) {
      if (!bx.isActive) continue;
      for (int k = 0; k < StageData::SLane; ++k) {
        if (!player.HitCheck(f, bx.colRect(k), skill.IsGravityReversal())) continue;
        done = true;
        if (player.HitType == ObjPlayer::HITTYPE::TOP) {
          // Lane 3 is read whichever lane was hit, so the camera's base height does not depend on
          // k.
          last_block_y = bx.colRect(3).Y;
          if (super_jump_landinng_) {
            super_jump_landinng_ = false;
            jump_ef_->sj_landing_.AddStart(player.x, player.y);
          }
        }
        break;
      }
      // One box contact per frame is enough; going on could let a second box overwrite HitType.
      if (done) break;
    }
  }

  // 8. falling coins bounce on the boxes
  coinfall_->HitCheck(*box_);
}

// Charges the player for one stake and tells the caller whether it breaks, which can happen for
// wood alone. Invincibility is looked at first, then the barrier, then the shadows, and hit points
// come last.
bool MainGame::removeShadow(int index) {
  Kui::KuiBuf& k = kui_->kuibuf_[static_cast<size_t>(index)];
  // Switched off before the kind is looked at, so even a contact without cost is not counted
  // again.
  k.Hit = false;
  PlayerSkill& skill = *player_skill_;
  ObjPlayer& player = *_player;
  const bool invincible = skill.IsInvincible();
  switch (k.type) {
    case Kui::KuiType::WOOD:
      RunSound::Se(Id::Se::se009_kui_tree);
      if (invincible) return true;
      // The barrier pays in place of a shadow, and the wood still breaks.
      if (skill.IsBarrier()) {
        skill.DecArmed();
      } else if (_shadow->countShadow() == 0) {
        // With no shadow left the body takes the hit, and the stake stays standing.
        player._hp -= 1;
        return false;
      } else {
        _shadow->RemoveShadow();
      }
      return true;
    case Kui::KuiType::IRON:
      RunSound::Se(Id::Se::se010_kui_iron);
      if (invincible) return false;
      if (skill.IsBarrier()) {
        skill.DecArmed();
      } else if (_shadow->countShadow() == 0) {
        player._hp -= 1;
      } else {
        _shadow->RemoveShadow();
        // Queues the thrown body for GameFrame instead of adding it at once.
        sacrifice_count_ += 1;
      }
      return false;
    case Kui::KuiType::FIRE:
      RunSound::Se(Id::Se::se011_kui_fire);
      if (invincible) return false;
      if (skill.IsBarrier()) {
        // Fire costs two shadows. With fewer than two the body pays as well: one shadow left means
        // losing it and a hit point.
        skill.DecArmed();
      } else if (_shadow->countShadow() > 1) {
        _shadow->RemoveShadow();
        _shadow->RemoveShadow();
        sacrifice_count_ += 2;
      } else {
        _shadow->RemoveShadow();
        player._hp -= 1;
      }
      return false;
    case Kui::KuiType::WATER:
      RunSound::Se(Id::Se::se012_kui_water);
      if (invincible) return false;
      // The barrier is not asked here: water slows the player through it and leaves its charge
      // unspent.
      player._rot = 1.0f;
      player.water_effect_time_ = 5.0f;
      return false;
    case Kui::KuiType::WIND:
      RunSound::Se(Id::Se::se013_kui_tornado);
      // Applies to an invincible player too. The jump itself follows in GameFrame, unless a super
      // jump is starting or running.
      wind_jump_ = true;
      return false;
  }
  return false;
}
