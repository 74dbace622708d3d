/*
 * Copies single fields out of a character's master row on request. Each getter goes through Row
 * and looks the row up again, so no value is cached here and the character table has to be
 * available before the first call. GetPlayerData is the only one that bundles several fields into
 * an object; the rest return a rectangle or one number.
 */
#include "run/status/main_game_player_data.h"

#include "data/master/master_chara.h"
#include "data/master/master_data.h"

namespace {
const MasterChara::Items& Row(int chara_no) { return MasterData::Chara()->Item(chara_no); }
}  // namespace

MainGamePlayerData MainGamePlayerData::GetPlayerData(int chara_no) {
  const auto& r = Row(chara_no);
  // The cast carries the row's number over as it stands, without checking that it matches an
  // enumerator of TYPE.
  return MainGamePlayerData(chara_no, static_cast<TYPE>(r.type), r.atlas);
}

Qv::Rect MainGamePlayerData::GetColRect(int chara_no) {
  const auto& r = Row(chara_no);
  return {r.kui_x, r.kui_y, r.kui_w, r.kui_h};
}
Qv::Rect MainGamePlayerData::GetColRectItem(int chara_no) {
  const auto& r = Row(chara_no);
  return {r.item_x, r.item_y, r.item_w, r.item_h};
}
Qv::Rect MainGamePlayerData::GetColRectBox(int chara_no) {
  const auto& r = Row(chara_no);
  return {r.box_x, r.box_y, r.box_w, r.box_h};
}
Qv::Rect MainGamePlayerData::GetColRectAttack(int chara_no) {
  const auto& r = Row(chara_no);
  return {r.atk_x, r.atk_y, r.atk_w, r.atk_h};
}
int MainGamePlayerData::GetCharaType(int chara_no) { return Row(chara_no).type; }
float MainGamePlayerData::GetBaseAddSpeed(int chara_no) { return Row(chara_no).base_add_speed; }
float MainGamePlayerData::GetJumpMin(int chara_no) { return Row(chara_no).jump_min; }
float MainGamePlayerData::GetJumpMax(int chara_no) { return Row(chara_no).jump_max; }
float MainGamePlayerData::GetFlightMin(int chara_no) { return Row(chara_no).flight_min; }
float MainGamePlayerData::GetFlightMax(int chara_no) { return Row(chara_no).flight_max; }
