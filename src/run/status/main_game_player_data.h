/*
 * Pairs a small value object, holding a character's number, body type and atlas, with static
 * lookups by character number. The lookups need no instance, so callers can fetch a rectangle or a
 * movement range with the number alone. A default-constructed object has number 0 and TYPE::NONE
 * until one from GetPlayerData replaces it.
 */
#pragma once
// The selected character's body type, atlas and collision rectangles, from the master character row.

#include <cstdint>

#include "data/ids/resource_id.h"
#include "framework/draw/rect.h"

class MainGamePlayerData {
 public:
  enum class TYPE : int32_t { NONE = 0, AXE = 1, MIRELLE = 2, NIMBA = 3 };

  MainGamePlayerData() = default;
  MainGamePlayerData(int chara_no, TYPE type, Id::Atlas atlas) : CharaNo(chara_no), Type(type), AtlasId(atlas) {}

  int32_t CharaNo = 0;
  TYPE Type = TYPE::NONE;
  Id::Atlas AtlasId{};

  static MainGamePlayerData GetPlayerData(int chara_no);
  static Qv::Rect GetColRect(int chara_no);
  static Qv::Rect GetColRectItem(int chara_no);
  static Qv::Rect GetColRectBox(int chara_no);
  static Qv::Rect GetColRectAttack(int chara_no);
  static int GetCharaType(int chara_no);
  static float GetBaseAddSpeed(int chara_no);
  static float GetJumpMin(int chara_no);
  static float GetJumpMax(int chara_no);
  static float GetFlightMin(int chara_no);
  static float GetFlightMax(int chara_no);
};
