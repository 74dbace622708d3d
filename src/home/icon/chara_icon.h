#pragma once
// CharaIcon: the tile of one owned character on the home pages, the lists, the popups, the gacha
// results and stage select. It dresses an Ae player of the character-icon file for one record (frame by
// rarity, stars, picture, NEW and lock marks, change button, KP readout), and says which kind of tap it
// received this frame. The caller owns the atlases and the tile's player; the tile owns only the
// character animation of the home look.
//
// The record: a tile keeps the uid of its character and reads the owned record by that uid whenever it
// dresses or is asked, so a power-up, a lock or a combine that replaced the record is seen at once. A
// tile of a character that is not owned (a gacha result before it is added) keeps the record it was
// given.

#include <cstdint>
#include <memory>

#include "net/user/chara_data.h"

namespace Qv {
class AeLayer;
class AePlayer;
class Atlas;
}  // namespace Qv

class CharaIcon {
 public:
  enum class Mark : int32_t { NONE = 0, NEW_LOCK = 1, CHANGE = 2 };
  enum class TapType : int32_t { NONE = 0, CHANGE_BUTTON = 1, NORMAL_TAP = 2, LONG_TAP = 3 };
  enum class State : int32_t { NONE = 0, MAIN = 1 };

  CharaIcon(std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
            std::shared_ptr<Qv::Atlas> chara_atlas, Mark mark, const ::CharaData& chara_data, int marker,
            bool is_disp_kp);
  ~CharaIcon() { Destroy(); }
  CharaIcon(const CharaIcon&) = delete;
  CharaIcon& operator=(const CharaIcon&) = delete;

  // Dresses the tile; a non-null `ae` replaces the tile's player first. Nothing is dressed while the
  // player is not loaded yet (the caller starts it again once it is).
  void Start(std::shared_ptr<Qv::AePlayer> ae = nullptr);
  // The tap of this frame (first match: change button, frame tap, frame long tap).
  TapType Tap() const;
  // Deletes the character animation of the home look; the tile's player is the caller's.
  void Destroy();
  // Another record and character atlas, then Start. The home look keeps the animation file it was built
  // with and only swaps its sprites.
  void ChageCharaData(const ::CharaData& chara_data, std::shared_ptr<Qv::Atlas> chara_atlas);

  // The character shown: the owned record of the tile's uid when there is one, else the record given.
  const ::CharaData& CharaData() const;
  int32_t Uid() const { return chara_data_.UID; }

  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  void SetAe(std::shared_ptr<Qv::AePlayer> ae) { ae_ = std::move(ae); }
  int Result() const { return result_; }
  void SetResult(int result) { result_ = result; }

  // Whether the veil of a chosen material (layer SelectBlack) shows at the next Start; the combine list
  // writes it.
  bool SelectBlackVisible = false;

  State GetState() const { return state_; }
  Mark GetMark() const { return mark_; }
  int Marker() const { return marker_; }
  const std::shared_ptr<Qv::AePlayer>& CharaAnime() const { return ae_chara_; }

 private:
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  ::CharaData chara_data_;
  int result_ = 0;
  State state_ = State::NONE;
  Mark mark_ = Mark::NONE;
  int marker_ = 0;
  bool is_disp_kp_ = false;
  std::shared_ptr<Qv::Atlas> chara_atlas_;
  std::shared_ptr<Qv::AePlayer> ae_chara_;
};

// A layer of a player by index, or null when the player is missing, not loaded or has no such layer
// (placeholder files and partial downloads must not crash the screens).
Qv::AeLayer* AeItem(const std::shared_ptr<Qv::AePlayer>& ae, int no);
