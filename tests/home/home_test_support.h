#pragma once
// The home tests' world: the UI world of the data tests with the development master data built in,
// the popup queue running, and players made straight from the development layouts.

#include <gtest/gtest.h>

#include <memory>

#include "data/master/master_data.h"
#include "data/popup_test_support.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_wrapper.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "net/user/user_data.h"
#include "platform/device/system_language.h"
#include "tools/content/home2_content.h"
#include "tools/content/master_content.h"

namespace HomeTest {

inline std::vector<uint8_t> Bytes(Asset::Group group, int32_t id) {
  for (auto& f : Home2Content::AssetFiles()) {
    if (f.group == group && f.id == id) return std::move(f.bytes);
  }
  ADD_FAILURE() << "no development file " << id;
  return {};
}

inline std::shared_ptr<Qv::Atlas> Atlas(Id::Atlas id) {
  return Qv::Atlas::Create(Bytes(Asset::Group::Atlas, static_cast<int32_t>(id)));
}

inline std::shared_ptr<Qv::AePlayer> Ae(Id::Ae id, const std::shared_ptr<Qv::Atlas>& atlas) {
  const auto bytes = Bytes(Asset::Group::Ae, static_cast<int32_t>(id));
  return Qv::AePlayer::Create(std::span<const uint8_t>(bytes), atlas, false);
}

class World : public UiTest::World {
 protected:
  void SetUp() override {
    UiTest::World::SetUp();
    ASSERT_TRUE(MasterData::InitForTest(MasterContent::BuildJson(), Platform::SystemLanguage::JAPANESE));
    UserData::Init();
    Popup::System::Init();
    PopupWrapper::Init();
  }
  void TearDownServices() override {
    TearDownHome();
    PopupWrapper::OnDestroy();
    Popup::System::OnDestroy();
    UserData::OnDestroy();
    MasterData::OnDestroy();
  }
  virtual void TearDownHome() {}

  // The centre of a layer's quad (after its player has drawn or placed it).
  static void Centre(const Qv::AeLayer* l, float& x, float& y) {
    x = l->X() + l->W() / 2;
    y = l->Y() + l->H() / 2;
  }
  void TapLayer(const std::shared_ptr<Qv::AePlayer>& ae, int no) {
    float x = 0, y = 0;
    Centre(ae->Item(no), x, y);
    Down(x, y);
    Frame();
    Up(x, y);
    Frame();
  }
};

}  // namespace HomeTest
