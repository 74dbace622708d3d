// The game frame (the work of the step GAME once the loads are done) and the drawing that follows every
// step but INIT and LOAD. The order decides what each object sees.

#include <cstdio>

#include "data/ids/resource_id.h"
#include "data/master/master_chara.h"
#include "data/master/master_data.h"
#include "data/sound/bgm_player.h"
#include "data/sound/voice_player.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "net/user/stage_data.h"
#include "platform/host/clock.h"
#include "run/background/kelmo_bg.h"
#include "run/camera/g_camera.h"
#include "run/countdown/ready.h"
#include "run/course/box.h"
#include "run/effects/run_effects.h"
#include "run/hunter/option_hunter.h"
#include "run/objects/coin.h"
#include "run/objects/kui.h"
#include "run/objects/power.h"
#include "run/objects/slime.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_sound.h"
#include "run/scene/run_trace.h"
#include "run/shadow/shadow.h"
#include "run/skills/player_skill.h"
#include "run/status/player_status.h"
#include "run/ui/in_game_ui.h"
#include "run/ui/pause.h"
#include "run/ui/retry.h"

// Skills are settled before the body moves, and hits are tested after it has moved. Jumps, trail,
// course and camera then work from the result, and death or goal is judged last.
void MainGame::GameFrame() {
  PlayerSkill& skill = *player_skill_;
  ObjPlayer& player = *_player;

  // 1. pause menu
  pause_->Update(pause_ae_.get(), EdgePauseButton());
  if (pause_->IsEnd()) {
    // Giving up from the menu costs a hit point here and leaves mStep alone; the death test at the
    // end decides what follows.
    player._hp -= 1;
    pause_->PauseEnd();
  }
  // 2. while paused only the hunter, the snatched shadows, the effects and the slimes step
  if (pause_->IsPause()) {
    const Platform::Vector2 cam = CameraPos();
    optionhunter_->Update(true, player.x - cam.x, player.y - cam.y, *snatchshadow_, GetDist());
    snatchshadow_->Update(true, optionhunter_->pos_);
    skill_ef_->Update(true);
    jump_ef_->Update(true);
    slime_->Update(true);
    // Skips the play time, the course and the tests for death and goal, so a run cannot end while
    // it is paused.
    return;
  }
  // 3. skill input
  const bool skillstart = UseAdPower() && IsSkillStart(true);
  const bool skillend = IsSkillEnd();
  // is_ground still holds the result of the previous frame's CheckCollision.
  skill.Update(skillstart, skillend, player.is_ground);
  // 4.
  if (skill.AddShadow()) {
    _shadow->AddShadow();
    skill_ef_->AddShadowAdd();
  } else if (skill.IsFlightStart() && player._vup < 0.0f) {
    player._vup = 0.0f;  // a glide starts level
  }
  // 5. skill effects
  skill_ef_->Update(false);
  skill_ef_->AddBarrier(skill.IsBarrier());
  skill_ef_->AddBoost(skill.GetBoostRate() > 1.0f);
  skill_ef_->AddGravity(skill.IsGravityReversal());
  skill_ef_->AddInvincible(skill.IsInvincible());
  skill_ef_->AddCoinUp(skill.GetCoinUpRate() > 1.0f);
  skill_ef_->AddGliding(skill.GetFlightRate() < 1.0f, 0.0f, box_colRect_.Y + 60.0f);
  skill_ef_->AddSlow(skill.GetSlowRate() < 1.0f);
  jump_ef_->Update(false);

  // 6. the body's part of the frame, while it has hit points
  if (!player.IsHp0()) {
    UpdateMainLayer(false);                                                                  // 7.
    coinfall_->Update(player.x, player.y, skill.IsCoinFall(), PlayerStatus::SkillLevel);  // 8.
    play_time_ += Platform::GetClock().DeltaTime();                                          // 9.
    if (play_time_ > PLAY_TIME_MAX) play_time_ = PLAY_TIME_MAX;
    if (player.is_sacrifice) sacrifice();  // 10.
    player.Update(_shadow->countShadow(), skill.GetBoostRate(), skill.GetFlightRate(),
                  skill.IsGravityReversal());  // 11.
    // 12. super jump
    if (skill.IsSuperJump()) {
      super_jump_landinng_ = true;
      // Letting go early halves the remaining climb speed, for example from 40 to 20, which gives
      // a shorter jump.
      if (skillend) {
        skill.SetSuperJumpStatus(PlayerSkill::SuperJumpStatus::NONE);
        player._jump_on = false;
        if (player._vup > 0.0f) player._vup *= 0.5f;
      }
      // The skill ends once the climb is over. CheckCollision ignores floor boxes during a super
      // jump, so without this the player could not land.
      if (player._vup <= 0.0f) skill.SetSuperJumpStatus(PlayerSkill::SuperJumpStatus::NONE);
    }
    // Comes after the movement and before the hit tests, so that contacts and new course are
    // worked out in the shifted coordinates.
    DistanceLimiter();  // 13.
    // 14.
    if (sacrifice_count_ > 0) {
      --sacrifice_count_;
      AddSacrifice0();
    }
    slime_->Update(false);
    // Must be cleared right before the hit tests, or an old wind contact would trigger another
    // jump.
    wind_jump_ = false;
    CheckCollision();
    // 15. hunter
    const Platform::Vector2 cam = CameraPos();
    optionhunter_->Update(false, player.x - cam.x, player.y - cam.y, *snatchshadow_, GetDist());
    snatchshadow_->Update(false, optionhunter_->pos_);
    // 16. snatch
    const int n = optionhunter_->IsHit(*_shadow, cam, colRect2(0.0f, 0.0f, kui_colRect_));
    if (n > 0) {
      const int c = _shadow->countShadow();
      // Takes the last n of the chain: with c = 5 and n = 2 these are 3 and 4. Their positions are
      // handed over before RemoveShadow shortens the chain, and the range test covers an n larger
      // than c.
      for (int i = c - n; i < c; ++i) {
        if (i < 0 || i >= Shadow::SHADOW_BUF_MAX) continue;
        const auto& s = _shadow->shadowbuf_[static_cast<size_t>(i)];
        snatchshadow_->AddShadow(s.x - cam.x, s.y - cam.y);
      }
      for (int i = 0; i < n; ++i) _shadow->RemoveShadow();
    }
    // 17. jumps
    if (skill.IsSuperJumpStart()) {
      const Qv::Rect b = colRectForBox();
      jump_ef_->superjump_.AddStart(player.x - 64.0f, b.Y + kui_colRect_.H + 104.0f);
      SuperJump();
    } else if (!skill.IsSuperJump()) {
      if (wind_jump_) {
        WindJump();
      } else if (!ingameui_->Edge(3, 0) && !ingameui_->Edge(2, 0)) {
        JumpProc();
      }
    }
    // 18. trail and chain
    player.UpdateShadowPos();
    _shadow->NewUpdate(player.shadow_pos_, player._b_rotation);
    _sacrifice->updateAll(player.y);
    // 19. course
    BoxGenerater();
    RemoveBox();
    // 20. camera
    _stage_camera->Update(player, last_block_y - 256.0f);
  }

  // 21. death and goal; the distance is read before the death test, coins and time after it
  const uint64_t dist = GetDist();
  player.chkDead();
  if (player.IsDead()) {
    // Death without hit points throws off the body and starts dead_time_ at 1; death with some
    // left, with the body still drawn, starts it at 0.
    if (player.IsHp0()) {
      AddSacrifice0();
      dead_time_ = 1.0f;
    } else {
      dead_time_ = 0.0f;
    }
    BgmPlayer::Stop(0.0f);
    const auto voice = MasterData::Chara()->Item(PlayerStatus::CharaId).voice_4;
    // A character whose voice entry is 0 gets the common death sound instead.
    if (static_cast<int>(voice) != 0) {
      VoicePlayer::Play(voice, 0.0f);
    } else {
      RunSound::Se(Id::Se::me004_death);
    }
    if (RunTrace::On()) RunTrace::Event("dead hp=%d", player._hp);
    mStep = STEP::DEAD_ACT;
  } else if (stage_data_->IsStageClear(dist / 100, Coin::GetScore(), static_cast<int>(play_time_))) {
    stage_clear_flag_ = true;
    stageclear_->Start();
    BgmPlayer::Stop(0.0f);
    RunSound::Se(Id::Se::se020_stage_clear);
    if (RunTrace::On()) RunTrace::Event("clear dist=%llu", static_cast<unsigned long long>(dist));
    mStep = STEP::STAGE_CLEAR;
  }
}

// More than drawing: background, stakes, stake animations, effects and coin pop-ups are also
// stepped here, after the hit rules. They therefore go on after GAME has ended unless they are
// told to hold.
void MainGame::DrawFrame() {
  const Platform::Vector2 cam = CameraPos();
  const bool paused = pause_->IsPause();
  const Qv::Atlas* kui_atlas = kui_atlas_.get();
  const Qv::Atlas* chara_atlas = chara_atlas_.get();

  // BACK
  Qv::Graphic::SetLayer(Qv::Layer::BACK);
  // The background moves in an unpaused GAME step and stands still in the others, such as after a
  // death.
  bg_->Update(mStep == STEP::GAME && !paused);

  // MAIN
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  kui_->Update(paused);
  kui_->Disp(cam, kui_atlas);
  box_->Disp(cam, stage_atlas_.get());
  slime_->Disp(cam);
  snatchshadow_->Disp(chara_atlas);
  optionhunter_->Disp(cam);
  coinfall_->Disp(cam, kui_atlas);
  coin_->Disp(cam, kui_atlas);
  power_->Disp(cam, kui_atlas);
  kuianime_->Disp(cam, paused, kui_atlas, chara_atlas);
  _sacrifice->Disp(cam, chara_atlas, player_data_.Type);
  _shadow->Disp(cam, chara_atlas, player_skill_->IsGravityReversal());
  // Without hit points the body and its effects vanish, while the shadows and thrown bodies above
  // are still drawn.
  if (!_player->IsHp0()) {
    jump_ef_->Disp(cam);
    const Qv::Atlas::Texture* arrow =
        kui_atlas != nullptr && kui_atlas->Ready() && kui_atlas->Length() > 2 ? &kui_atlas->Item(2) : nullptr;
    _player->Disp(cam, chara_atlas, arrow, player_skill_->IsInvincible(), player_skill_->IsGravityReversal());
    skill_ef_->Disp(cam, _player->x, _player->y);
  }
  slime_->DispDead(cam);
  effect_->Update(paused);
  effect_->Disp(cam);
  adcoinpop_->Update(paused);
  adcoinpop_->Disp();

  // FRONT
  Qv::Graphic::SetLayer(Qv::Layer::FRONT);
  const uint64_t dist = GetDist();
  bg_->NextBgCreate(dist);
  // Decimal counts in fixed buffers: the HUD's texts cost no allocation per frame.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", player_skill_->AdPowerCount());
  ingameui_->SetString(6, buf);
  std::snprintf(buf, sizeof buf, "%d", Coin::GetScore());
  ingameui_->SetString(4, buf);
  // GetDistString writes into buf, so the build stops if that text could outgrow it.
  static_assert(sizeof buf >= Retry::DIST_STRING_MAX);
  ingameui_->SetString(5, Retry::GetDistString(dist, buf));
  std::snprintf(buf, sizeof buf, "%d", _shadow->countShadow());
  ingameui_->SetString(11, buf);
  ingameui_->SetRate(player_skill_->GetDurationTimeRate(), player_skill_->GetCoolTimeRate(), UseAdPower());
  ingameui_->Disp();
  if (retry_disp_) retry_->Disp();
  if (pause_ae_ && pause_ae_->Ready()) RunDraw::Ae(*pause_ae_);
  ready_->Disp();
  if (stage_clear_flag_) stageclear_->Disp();

  // Leaves MAIN selected for whatever draws next without choosing a layer.
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}

// A reset puts both depths at CameraZMin, but the follow step below still runs. At speed 15 the
// depth is then about -2683.17 after the call, not exactly -2666.5.
void MainGame::UpdateMainLayer(bool reset) {
  const CameraSetting& s = camera_setting_;
  if (reset) camera_target_z_ = camera_now_z_ = s.CameraZMin;
  const float range = s.SpeedMax - s.SpeedMin;
  // Equal speed limits would divide by zero below, so the depth stays at CameraZMin.
  if (range == 0.0f) {
    camera_target_z_ = s.CameraZMin;
  } else {
    float c = _player->_rot - s.SpeedMin;
    if (c < 0.0f) c = 0.0f;
    if (c > range) c = range;
    // Speed 9 gives c = 6 of a range of 12, half the way: -2666.5 - 666.75 = -3333.25. Speeds
    // outside the limits were clamped above and give an end value.
    camera_target_z_ = s.CameraZMin + c * (s.CameraZMax - s.CameraZMin) / range;
  }
  camera_now_z_ += (camera_target_z_ - camera_now_z_) * s.CameraChangeRate;
  if (auto* layer = Qv::Graphic::GetLayer(Qv::Layer::MAIN); layer != nullptr && layer->Camera() != nullptr)
    layer->Camera()->SetPosition({main_layer_pos_.x, main_layer_pos_.y, camera_now_z_});
}
