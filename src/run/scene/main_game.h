/*
 * Ties one run together: the scene owns the run objects, and its methods pass state between them
 * through its members. In a game frame, skill input comes first, then movement, hit rules, jumps,
 * the shadow trail, new course and camera, and DrawFrame shows the outcome. Contacts are often
 * only noted by CheckCollision, for example in wind_jump_ or sacrifice_count_, and carried out by
 * a later step or the next frame. The order of these calls is therefore part of the game's
 * behaviour. The course grows by one box when the player passes the left edge of the newest one,
 * and RemoveBox clears by camera position.
 */
#pragma once
// The run scene "MainGame": owns every object of a run, steps its state machine once per frame and draws
// the run on BACK, MAIN and FRONT in a fixed order. Files: main_game.cpp (lifecycle, steps, hand-over,
// retry, world shift), main_game_frame.cpp (the game frame and the drawing), main_game_course.cpp
// (course generation), main_game_hit.cpp (hit rules), main_game_input.cpp (touches and jumps).

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/base_scene.h"
#include "framework/draw/rect.h"
#include "platform/host/types.h"
#include "run/status/main_game_player_data.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

class KelmoBg;
class Box;
class ObjPlayer;
class Shadow;
class Sacrifice;
class PlayerSkill;
class SkillEF;
class JumpEF;
class StageData;
class GCamera;
class Coin;
class CoinFall;
class Power;
class Kui;
class KuiAnime;
class Slime;
class OptionHunter;
class SnatchShadow;
class InGameEF;
class AdCoinPop;
class Retry;
class Ready;
class Pause;
class StageClear;
class InGameUI;
class PlayerStatusEdit;

class MainGame : public Qv::BaseScene {
 public:
  static constexpr const char* SCENE_NAME = "MainGame";
  static constexpr float BLOCK_SIZE = 128.0f;
  static constexpr float BOX_HEIGHT = 1280.0f;
  static constexpr float PLAYER_DEAD_LINE = -1620.0f;
  static constexpr float WORLD_SHIFT = 1000.0f;

  // GameFrame leaves GAME for DEAD_ACT or STAGE_CLEAR. Death is tested first, so a frame that
  // meets both conditions counts as a death.
  enum class STEP : int32_t {
    NONE = 0, INIT = 1, LOAD = 2, FIN = 3, READY = 4, GAME = 5, STAGE_CLEAR = 6, DEAD_ACT = 7,
    GAMESTATE_END = 8, RETRY_FOUT = 9, FOUT = 10, QUIT = 11,
  };

  struct CameraSetting {
    float SpeedMin = 3.0f;
    float SpeedMax = 15.0f;
    float CameraZMin = -2666.5f;
    float CameraZMax = -4000.0f;
    // Share of the remaining distance covered per call of UpdateMainLayer, not per second. After
    // 80 calls about 37 percent of a gap is still left, so the zoom trails the speed softly.
    float CameraChangeRate = 0.0125f;
  };

  static inline uint64_t DISTANCE_MAX = 9999999999999ull;
  // GameFrame holds play_time_ at this value, which also bounds the whole number passed to the
  // goal test.
  static inline float PLAY_TIME_MAX = 359999.0f;
  static inline int32_t AD_POWER_MAX = 99;
  // Counts down each time BoxGenerater finds the player past the start of the newest box, in the
  // tutorial too, and IsAdItemEnable turns true at 0. As a static it outlives the scene object, so
  // a new scene does not start it afresh by itself.
  static inline int32_t AdLimitCount = 5;

  MainGame();
  // Has to be defined where the run classes are complete, because the unique_ptr members below
  // hold types that are merely declared here and deleting them needs the full definition.
  ~MainGame() override;

  // --- engine ---
  void Start() override;
  void UpdateMain() override;
  void OnDestroy() override;

  // --- statics for the run objects ---
  static float GetDeltaTime();
  static float GetFrame();
  static void SetSlowRate(float rate) { slow_rate_ = rate; }
  static float SlowRate() { return slow_rate_; }
  static Qv::Rect GetScreenRect() { return {-1440.0f, -810.0f, 2880.0f, 1620.0f}; }
  static bool IsAdItemEnable() { return AdLimitCount <= 0; }
  static void ResetAdItem();

  // --- tutorial queries ---
  uint64_t GetDist() const;
  void SetPause(bool pause);
  bool IsPause() const;
  bool IsResult() const { return mStep == STEP::STAGE_CLEAR; }

  // --- course generation ---
  void BoxGenerater();
  void RandomFloor(int box);
  void GeneratePtn_floor_1(int box);
  void GeneratePtn_floor_2(int box);
  void GeneratePtn_floor_3(int box);
  void GeneratePtn_floor_4(int box);
  void GeneratePtn_floor_rare(int box);
  void GeneratePtn_floor_rare2(int box, bool type);
  void SetSlime(int box);
  void GeneratePtn_hole_2(int box, int lastbox);
  int GetKuiHeight();
  void TutorialKuiAdd(float x, float y);
  void RemoveBox();

  // --- hit rules ---
  void CheckCollision();
  bool removeShadow(int index);
  Qv::Rect colRect2(float px, float py, const Qv::Rect& rect) const;
  Qv::Rect colRect() const;
  Qv::Rect colRectForItem() const;
  Qv::Rect colRectForBox() const;
  Qv::Rect colRectAttack() const;
  static bool rectIntersectsRect(const Qv::Rect& rect0, const Qv::Rect& rect1);

  // --- input and jumps ---
  bool EdgePauseButton() const;
  int EdgeSkillButton() const;
  bool UseAdPower() const;
  bool IsSkillStart(bool use);
  bool IsSkillEnd();
  bool IsJumpStart();
  bool IsJumpEnd();
  void TouchClear();
  void JumpProc();
  void exJumpSet();
  bool checkExJump() const;
  void sacrifice();
  void AddSacrifice0();
  void AddSacrifice();
  void WindJump();
  void SuperJump();

  // --- camera ---
  void UpdateMainLayer(bool reset);

  // --- world shift ---
  void DistanceLimiter();

  // Read access for tests, traces and the tutorial.
  STEP Step() const { return mStep; }
  // This and the accessors below dereference the owning pointers without a test, so they may be
  // called once the run objects have been created.
  ObjPlayer& Player() { return *_player; }
  const ObjPlayer& Player() const { return *_player; }
  Box& Boxes() { return *box_; }
  const Box& Boxes() const { return *box_; }
  Kui& Kuis() { return *kui_; }
  Slime& Slimes() { return *slime_; }
  Coin& Coins() { return *coin_; }
  CoinFall& CoinFalls() { return *coinfall_; }
  Power& Powers() { return *power_; }
  Shadow& Shadows() { return *_shadow; }
  Sacrifice& Sacrifices() { return *_sacrifice; }
  KuiAnime& KuiAnimes() { return *kuianime_; }
  PlayerSkill& Skill() { return *player_skill_; }
  GCamera& Camera() { return *_stage_camera; }
  StageData& Stage() { return *stage_data_; }
  Retry& Result() { return *retry_; }
  Pause& PauseMenu() { return *pause_; }
  OptionHunter& Hunter() { return *optionhunter_; }
  SnatchShadow& Snatched() { return *snatchshadow_; }
  KelmoBg& Background() { return *bg_; }
  InGameUI& Hud() { return *ingameui_; }
  float CameraNowZ() const { return camera_now_z_; }
  float CameraTargetZ() const { return camera_target_z_; }
  const CameraSetting& CameraSettings() const { return camera_setting_; }
  float LastBlockY() const { return last_block_y; }
  float PlayTime() const { return play_time_; }
  float DeadTime() const { return dead_time_; }
  int SacrificeCount() const { return sacrifice_count_; }
  uint64_t BestScore() const { return best_score_; }
  bool StageClearFlag() const { return stage_clear_flag_; }
  bool RetryDisp() const { return retry_disp_; }
  int TouchIdJump() const { return touchid_jump_; }
  int TouchIdSkill() const { return touchid_skill_; }
  bool WindJumpDue() const { return wind_jump_; }
  // Test hook: the retry reset as the result screen's retry button leads to it.
  void RetryResetForTest() { RetryReset(); }

  // Set by the frame for the traces: a world shift happened in this frame.
  int WorldShiftsThisFrame() const { return shifts_this_frame_; }

 private:
  void Load();
  void GameFrame();
  void DrawFrame();
  void HandOver(bool clear);
  void RetryReset();
  void FirstBox();
  void DefalutShadow();
  void PlaceTutorialItems();
  void StartGameMusic();
  void StakeRow(const Qv::Rect& r, int& m);
  void DrawStartX(float w);
  Platform::Vector2 CameraPos() const;

  static inline float slow_rate_ = 1.0f;

  STEP mStep = STEP::INIT;
  std::string mNextScene = "Home";
  std::unique_ptr<KelmoBg> bg_;
  std::unique_ptr<Box> box_;
  std::unique_ptr<ObjPlayer> _player;
  std::unique_ptr<Shadow> _shadow;
  std::unique_ptr<Sacrifice> _sacrifice;
  std::unique_ptr<PlayerSkill> player_skill_;
  std::unique_ptr<SkillEF> skill_ef_;
  std::unique_ptr<JumpEF> jump_ef_;
  std::unique_ptr<StageData> stage_data_;
  std::unique_ptr<GCamera> _stage_camera;
  std::unique_ptr<Coin> coin_;
  std::unique_ptr<CoinFall> coinfall_;
  std::unique_ptr<Power> power_;
  std::unique_ptr<Kui> kui_;
  std::unique_ptr<KuiAnime> kuianime_;
  std::unique_ptr<Slime> slime_;
  std::unique_ptr<OptionHunter> optionhunter_;
  std::unique_ptr<SnatchShadow> snatchshadow_;
  std::unique_ptr<InGameEF> effect_;
  std::unique_ptr<AdCoinPop> adcoinpop_;
  std::unique_ptr<Retry> retry_;
  std::unique_ptr<Ready> ready_;
  std::unique_ptr<Pause> pause_;
  std::unique_ptr<StageClear> stageclear_;
  // Kept apart from mStep: DrawFrame tests this flag, so the clear display stays visible in later
  // steps for as long as the flag is set.
  bool stage_clear_flag_ = false;
  bool retry_disp_ = false;
  uint64_t best_score_ = 0;
  MainGamePlayerData player_data_;
  std::shared_ptr<Qv::Atlas> stage_atlas_, kui_atlas_, chara_atlas_, ingameui_atlas_;
  std::shared_ptr<Qv::AePlayer> pause_ae_;
  std::unique_ptr<InGameUI> ingameui_;
  // Lower edge of the box last landed on, taken from lane 3. The camera aims 256 below it, so the
  // first aim is 2304.
  float last_block_y = 2560.0f;
  // Valid for one frame: cleared just before CheckCollision, set there by a wind stake or slime,
  // and read by the jump step after it.
  bool wind_jump_ = false;
  // Set while a super jump runs and cleared by the first landing on top of a box, so the landing
  // effect starts once per jump.
  bool super_jump_landinng_ = false;
  float play_time_ = 0;
  // Bodies still to be thrown off. GameFrame spends one per frame, so a hit that adds 2 is played
  // out over the next two frames.
  int32_t sacrifice_count_ = 0;
  float dead_time_ = 1.0f;
  Platform::Vector3 main_layer_pos_{};
  CameraSetting camera_setting_;
  // Hit boxes relative to the player's position. colRect2 mirrors them under reversed gravity and
  // moves them into the world.
  Qv::Rect kui_colRect_, item_colRect_, box_colRect_, atk_colRect_;
  // Offsets from the left edge of the current box, not world positions. Each DrawStartX overwrites
  // them, so coins that line up with a stake must be placed before the slimes draw their own.
  float start_x_[3] = {0, 0, 0};
  // Three rows per difficulty level: one object, then two, then three. The row index is 3 * level
  // + a draw of 0 to 2, so a level counted from 0 must stay within 0 to 2.
  static constexpr int kui_pos_tbl_[9][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1},
                                             {1, 1, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  float camera_target_z_ = -2666.6f;
  float camera_now_z_ = -2666.6f;
  int32_t touchid_skill_ = -1;
  int32_t touchid_jump_ = -1;

  PlayerStatusEdit* status_edit_ = nullptr;
  int shifts_this_frame_ = 0;
  bool started_ = false;
};
