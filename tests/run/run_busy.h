#pragma once
// A busy run for the allocation test and the frame benchmark: the body kept alive and on the course,
// and every object pool topped up before each frame. Free of GoogleTest so bench/ can include it.

#include "run/objects/coin.h"
#include "run/objects/kui.h"
#include "run/objects/power.h"
#include "run/objects/slime.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"
#include "run/shadow/shadow.h"

namespace RunTest {

inline void Busy(MainGame& g) {
  ObjPlayer& p = g.Player();
  p._hp = 1;
  while (g.Shadows().countShadow() < 20) g.Shadows().AddShadow();
  if (p.y < 0) {
    p.y = 3 * 1280 + 600;
    p._vup = 0;
  }
  for (int i = 0; i < 64; ++i) {
    g.Coins().AddCoin(p.x + 200 + 20.0f * i, p.y - 300);
    g.Powers().AddPower(p.x + 220 + 20.0f * i, p.y - 500, false);
  }
  for (int i = 0; i < 12; ++i) g.Kuis().AddKui(p.x + 600 + 100.0f * i, p.y - 700, i % 2 == 0, false);
  for (int i = 0; i < 10; ++i) g.Slimes().Add(p.x + 800 + 60.0f * i, p.y - 900, p.x, p.x + 2000);
  g.CoinFalls().AddCoin(64, p.x, p.y, 3);
}

// Every coin of the pool in use.
inline bool CoinsFull(MainGame& g) {
  int active = 0;
  for (const auto& c : g.Coins().coinbuf_) active += c.isActive;
  return active == Coin::COIN_BUF_MAX;
}

}  // namespace RunTest
