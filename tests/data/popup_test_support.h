#pragma once
// Shared set-up of the UI tests: a running headless game (system object, LOADER layer) over a
// temporary package folder holding the development system windows, tap effect and built-in texts;
// fingers injected in virtual coordinates; and a table of sound items in place of the asset packs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/sound/sound_system.h"
#include "data/settings/user_text.h"
#include "framework/draw/graphic.h"
#include "framework/core/sys.h"
#include "framework/input/touch.h"
#include "platform/io/files.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "support/audio_capture.h"
#include "support/headless.h"
#include "support/touch.h"
#include "tools/content/ui_content.h"
#include "support/wait.h"

namespace UiTest {

// Sound items by (group, id), each readable after `delay` frames of Reading.
class FakeSounds {
 public:
  struct Entry {
    std::vector<uint8_t> bytes;
    std::string name;
    int delay = 1;
  };

  std::map<std::pair<int, int>, Entry> items;
  int reads_started = 0;
  std::vector<std::pair<int, int>> read_log;

  void Put(Asset::Group g, int id, std::vector<uint8_t> bytes, std::string name, int delay = 1) {
    items[{static_cast<int>(g), id}] = Entry{std::move(bytes), std::move(name), delay};
  }

  class Source : public SoundSource {
   public:
    explicit Source(FakeSounds* owner) : owner_(owner) {}
    void ReadAsync(Asset::Group grp, int id) override {
      ++owner_->reads_started;
      owner_->read_log.push_back({static_cast<int>(grp), id});
      auto it = owner_->items.find({static_cast<int>(grp), id});
      result_.reset();
      if (it != owner_->items.end()) {
        pending_ = std::make_shared<std::vector<uint8_t>>(it->second.bytes);
        left_ = it->second.delay;
      } else {
        pending_ = nullptr;
        left_ = 1;
      }
      reading_ = true;
    }
    bool Reading() const override {
      // Counts down once per query frame: the players ask once per frame.
      if (reading_ && --left_ <= 0) {
        reading_ = false;
        result_ = pending_;
      }
      return reading_;
    }
    Bytes Result() const override { return result_; }
    Bytes Read(Asset::Group grp, int id) override {
      auto it = owner_->items.find({static_cast<int>(grp), id});
      if (it == owner_->items.end()) return nullptr;
      return std::make_shared<std::vector<uint8_t>>(it->second.bytes);
    }

   private:
    FakeSounds* owner_;
    mutable bool reading_ = false;
    mutable int left_ = 0;
    Bytes pending_;
    mutable Bytes result_;
  };

  // Slots of a group: up to the largest id, sizes from the table (0 for missing slots).
  std::vector<SoundSource::ItemInfo> Items(Asset::Group g) const {
    int max = -1;
    for (const auto& [k, v] : items)
      if (k.first == static_cast<int>(g)) max = std::max(max, k.second);
    std::vector<SoundSource::ItemInfo> out(static_cast<size_t>(max + 1));
    for (const auto& [k, v] : items)
      if (k.first == static_cast<int>(g))
        out[static_cast<size_t>(k.second)] = {static_cast<int32_t>(v.bytes.size()), v.name};
    return out;
  }

  void Install() {
    SoundSource::SetOverride(
        {[this] { return std::make_unique<Source>(this); }, [this](Asset::Group g) { return Items(g); }});
  }
  static void Uninstall() { SoundSource::SetOverride({}); }
};

// Virtual (origin centre, y up) to the physical pixels of the 1920 x 1080 test screen.
inline float PX(float vx) {
  return vx + 960.0f;
}
inline float PY(float vy) {
  return vy + 540.0f;
}

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    namespace fs = std::filesystem;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = QvTest::OutPath("ui_pkg_" + std::to_string(std::hash<std::string>{}(name)));
    fs::remove_all(dir_);
    std::string error;
    ASSERT_TRUE(UiContent::WritePackage(dir_, &error)) << error;
    fs::create_directories(dir_ + "/PkgBytes");
    fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/../../package/PkgBytes/UserText.bytes",
                  dir_ + "/PkgBytes/UserText.bytes", fs::copy_options::overwrite_existing);
    setenv("QV_ASSETS_DIR", dir_.c_str(), 1);
    Platform::Files::ResetPathsForTest();
    Qv::Sys::Create();
    Qv::Graphic::CreateLayer(Qv::Layer::LOADER, 99, 0, true);
    ASSERT_TRUE(UserText::Init());
    QvTest::RunFrames(1);
  }
  void TearDown() override {
    TearDownServices();
    UserText::OnDestroy();
    FakeSounds::Uninstall();
    Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    unsetenv("QV_ASSETS_DIR");
    Platform::Files::ResetPathsForTest();
  }
  // What the test started beyond the world (called before the world goes).
  virtual void TearDownServices() {}

  void Frame(int n = 1) { QvTest::RunFrames(n); }
  // Frames until pred holds (at most max); true when it did. Without `max` the wait is for work on the pool
  // too (the windows' animations are parsed there): a generous wall-clock bound, since how many frames that
  // takes depends on the machine.
  bool RunUntil(const std::function<bool()>& pred, int max = -1) {
    if (max < 0)
      return QvTest::StepUntil(
                 pred, [this] { Frame(); }, std::chrono::microseconds(100)) >= 0;
    for (int i = 0; i < max; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  void Down(float vx, float vy, int src = 1) { Platform::Input::InjectDown(src, PX(vx), PY(vy)); }
  void MoveTo(float vx, float vy, int src = 1) { Platform::Input::InjectMove(src, PX(vx), PY(vy)); }
  void Up(float vx, float vy, int src = 1) { Platform::Input::InjectUp(src, PX(vx), PY(vy)); }
  // A tap at a box's centre: down one frame, up the next (the tap is seen in the frame of the release).
  void Tap(const UiContent::Box& b) {
    QvTest::Tap(b, [this] { Frame(); });
  }

  std::string dir_;
};

}  // namespace UiTest
