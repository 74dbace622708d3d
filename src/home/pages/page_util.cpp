/*
 * Small helpers through which the home pages read taps, set layer texts and flags, play and draw
 * players and look up user data, written so that a missing layer, player or record is passed over.
 */
#include "home/pages/page_util.h"

#include "data/sound/se_player.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "net/user/user_data.h"

namespace HomePage {

bool Tapped(const std::shared_ptr<Qv::AePlayer>& ae, int no) {
  const Qv::AeLayer* l = AeItem(ae, no);
  return l != nullptr && l->Tap();
}

bool LongTapped(const std::shared_ptr<Qv::AePlayer>& ae, int no) {
  const Qv::AeLayer* l = AeItem(ae, no);
  return l != nullptr && l->LongTap();
}

void SetText(const std::shared_ptr<Qv::AePlayer>& ae, int no, const std::string& text) {
  if (Qv::AeLayer* l = AeItem(ae, no)) l->SetString(text);
}

void SetVisible(const std::shared_ptr<Qv::AePlayer>& ae, int no, bool visible) {
  if (Qv::AeLayer* l = AeItem(ae, no)) l->Visible = visible;
}

void SetActive(const std::shared_ptr<Qv::AePlayer>& ae, int no, bool active) {
  if (Qv::AeLayer* l = AeItem(ae, no)) l->Active = active;
}

bool Ready(const std::shared_ptr<Qv::AePlayer>& ae) {
  return ae && ae->Ready();
}

// With two markers, 0 and 1 play from that marker, while 2 falls back to a plain Play.
void PlayOnce(const std::shared_ptr<Qv::AePlayer>& ae, int marker) {
  if (!Ready(ae)) return;
  ae->Loop = false;
  if (marker < ae->MarkerCount())
    ae->Play(marker, -1);
  else
    ae->Play();
}

void PlayLoop(const std::shared_ptr<Qv::AePlayer>& ae, int marker) {
  if (!Ready(ae)) return;
  ae->Loop = true;
  if (marker < ae->MarkerCount())
    ae->Play(marker, -1);
  else
    ae->Play();
}

bool EndFrame(const std::shared_ptr<Qv::AePlayer>& ae) {
  // A player that never loaded has nothing to wait for.
  return !Ready(ae) || ae->EndFrame;
}

void Draw(const std::shared_ptr<Qv::AePlayer>& ae) {
  if (Ready(ae)) ae->Disp();
}

// Deletes the player at once, even if others share it, and empties the caller's own pointer.
void Delete(std::shared_ptr<Qv::AePlayer>& ae) {
  if (ae) ae->Delete();
  ae.reset();
}

// 0 stands for no selection; Detail::Start likewise accepts only uids above 0.
int32_t SelectedUid() {
  return UserData::Player() != nullptr ? UserData::Player()->SelectCharaUID : 0;
}

// The record belongs to the user data, and callers must expect null.
CharaData* Owned(int32_t uid) {
  return UserData::Chara() != nullptr ? UserData::Chara()->Item(uid) : nullptr;
}

// Switches the object that owns the component, not the component alone.
void SetObjectActive(Platform::Component* c, bool active) {
  if (c != nullptr && c->Owner() != nullptr) c->Owner()->SetActive(active);
}

void Se(Id::Se id) {
  SePlayer::Play(id, 1, 1.0f, false);
}

}  // namespace HomePage
