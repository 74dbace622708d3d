#pragma once
// Small helpers shared by the home pages: guarded layer access, the button sounds, the owned records.

#include <cstdint>
#include <memory>
#include <string>

#include "data/ids/resource_id.h"
#include "home/icon/chara_icon.h"
#include "platform/host/object.h"

namespace Qv {
class AePlayer;
}

namespace HomePage {

// Whether the layer of a loaded player was tapped this frame.
bool Tapped(const std::shared_ptr<Qv::AePlayer>& ae, int no);
bool LongTapped(const std::shared_ptr<Qv::AePlayer>& ae, int no);
void SetText(const std::shared_ptr<Qv::AePlayer>& ae, int no, const std::string& text);
void SetVisible(const std::shared_ptr<Qv::AePlayer>& ae, int no, bool visible);
void SetActive(const std::shared_ptr<Qv::AePlayer>& ae, int no, bool active);
bool Ready(const std::shared_ptr<Qv::AePlayer>& ae);
// Loop off and the marker once (the In and Out phases), or loop on and the marker (Loop).
void PlayOnce(const std::shared_ptr<Qv::AePlayer>& ae, int marker);
void PlayLoop(const std::shared_ptr<Qv::AePlayer>& ae, int marker);
bool EndFrame(const std::shared_ptr<Qv::AePlayer>& ae);
void Draw(const std::shared_ptr<Qv::AePlayer>& ae);
void Delete(std::shared_ptr<Qv::AePlayer>& ae);

void Se(Id::Se id);

// The player's selected character (0 before the profile exists).
int32_t SelectedUid();
// The owned record of a uid, or null (before the user data exists too).
CharaData* Owned(int32_t uid);
// Shows or hides the object that carries a component (the character lists).
void SetObjectActive(Platform::Component* c, bool active);
inline void Decision() {
  Se(Id::Se::se001_decision);
}

}  // namespace HomePage
