/*
 * Declares three holders that work on fixed arrays and so never grow during a run. The score and
 * the combo are static members of Coin, which lets falling coins pay in without a Coin object but
 * also means that two Coin objects would share them. The pop-ups hold players, positions and texts
 * in parallel arrays.
 */
#pragma once
// Coins: the placed coins (normal or bonus) and the run's coin score, the falling coins of the coin
// shower, and the number pop-ups of bonus and big coins.

#include <array>
#include <memory>

#include "framework/draw/atlas.h"
#include "framework/draw/rect.h"
#include "platform/host/types.h"

namespace Qv {
class AePlayer;
}

class Box;

class Coin {
 public:
  static constexpr int COIN_BUF_MAX = 64;

  struct CoinBuf {
    float x = 0, y = 0;
    bool isActive = false;
    int Type = 0;  // 0 normal, 1 bonus

    void Set(float x, float y);
    // Lanes lie 1280 apart and x, y is the centre: floor 2 moves the box up by 2560.
    Qv::Rect getBoundingBox(int floor) const {
      return {x - 64.0f, y - 64.0f + static_cast<float>(floor) * 1280.0f, 128.0f, 128.0f};
    }
    void destroy(int coin);
  };

  static inline int _coin = 0;
  static inline int AdCombo = 0;
  // Used as the cap until Create reads the real one from the master constants.
  static inline int COIN_MAX = 999999999;

  Coin();
  void Create();
  void Delete() {}
  void AddCoin(float x, float y);
  int GetCoin(int index, float coin_up);
  int GetAddCoin();
  static void AddScore(int score);
  static int GetScore() { return _coin; }
  // Resets the combo too, so the next bonus coin starts from the first payout.
  static void ClearScore() {
    _coin = 0;
    AdCombo = 0;
  }
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas) const;
  void removeInvisibleBuf(float px);
  void Clear();

  std::array<CoinBuf, COIN_BUF_MAX> coinbuf_{};

 private:
  std::array<int, 2> type_tbl_{};
  std::array<int, 5> adcoin_tbl_{};
};

class CoinFall {
 public:
  static constexpr int COIN_BUF_MAX = 64;

  struct CoinBuf {
    // Position before the last Move; HitCheck uses it to tell which side of a box was met.
    float bx = 0, by = 0;
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    bool isActive = false;
    bool bigcoin = false;

    void Set(float x, float y, float vx, bool big);
    void Move(float df);
    bool HitCheck(const Qv::Rect& box);
    Qv::Rect getBoundingBox() const { return {x - 64.0f, y - 64.0f, 128.0f, 128.0f}; }
    int destroy(int coin);
  };

  void Create() { coinbuf_ = {}; }
  void Delete() {}
  void Update(float px, float py, bool respawn, int level);
  void AddCoin(int addnum, float px, float py, int level);
  void Disp(Platform::Vector2 camera, const Qv::Atlas* atlas) const;
  void HitCheck(const Box& boxes);
  void removeInvisibleBuf(float px);
  void Clear();

  std::array<CoinBuf, COIN_BUF_MAX> coinbuf_{};
};

class AdCoinPop {
 public:
  static constexpr int AD_COIN_POP_MAX = 8;
  static constexpr int POP_TEXT_LAYER = 1;

  void Create(const std::shared_ptr<Qv::Atlas>& atlas);
  // Once loaded: the digits of the pop-up texts rasterised before the run (RunDraw::PrepareDigits).
  void PrepareGlyphs();
  void Delete();
  void AddCoinPop(float x, float y, int coin);
  void Update(bool pause);
  void Disp();

 private:
  // One index names the same pop-up in all three arrays.
  std::array<std::shared_ptr<Qv::AePlayer>, AD_COIN_POP_MAX> ae_{};
  std::array<Platform::Vector2, AD_COIN_POP_MAX> pos_{};
  std::array<std::array<char, 16>, AD_COIN_POP_MAX> text_{};
};
