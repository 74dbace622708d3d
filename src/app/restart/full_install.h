#pragma once
// FullInstall: the scene component of "FullInstall", opened from the title's download button. It offers
// to download every asset item not installed yet (the size in MiB in a yes/no window), shows the items
// done of the items to fetch and a bar while it downloads, keeps the screen awake meanwhile, and goes
// back to "Title". With everything installed it goes back at once without showing anything.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/base_scene.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace QvUtil {
class AeLayerGauge;
}
namespace Asset {
class AllDownload;
}

class FullInstall : public Qv::BaseScene {
 public:
  static constexpr const char* SCENE_NAME = "FullInstall";
  static constexpr const char* NEXT_SCENE = "Title";
  static constexpr float FADE_TIME = 0.5f;

  enum class State : int32_t { NONE = 0, START = 1, LOAD = 2, DOWNLOAD = 3, END = 4 };

  void Start() override;
  void UpdateMain() override;
  void OnDestroy() override;

  // The download atlas and animation are loaded (or failed to load: the scene goes on without them).
  bool Ready() const;

  // "{0}/{1}" with the two counts.
  static std::string CountText(int pos, int max);
  // The confirmation's size: bytes / 2^20 as a float, written with two decimals.
  static std::string SizeText(int64_t bytes);

  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return dl_ae_; }
  const Asset::AllDownload* Pass() const { return dl_.get(); }
  const QvUtil::AeLayerGauge* Gauge() const { return gauge_.get(); }

 private:
  void StepLoad();
  void StepDownload();
  void SetCount(int pos, int max);
  void SetComment(const std::string& text);

  State state_ = State::NONE;
  std::shared_ptr<Qv::Atlas> dl_atlas_;
  std::shared_ptr<Qv::AePlayer> dl_ae_;
  std::shared_ptr<Asset::AllDownload> dl_;
  std::shared_ptr<QvUtil::AeLayerGauge> gauge_;
};
