#pragma once
// The run's heads-up display, laid out by one Ae file: coin and distance frames with their numbers,
// the pause button, the skill button with its circle and bar gauges, the power and shadow counts, and
// a flash when the skill becomes usable. Texts are written every frame but a layer is only told (and
// relaid out) when its text changes, and nothing is allocated for a text that fits the cache.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace QvUtil {
class AeLayerGauge;
class AeLayerGaugeCircle;
}  // namespace QvUtil

class InGameUI {
 public:
  static constexpr int LAYER_COUNT = 14;

  void Create(std::shared_ptr<Qv::Atlas> atlas);
  bool Ready() const;
  void Play(bool tutorial);
  // The circle drains with the running effect, the bar fills with the recharge.
  void SetRate(float DurationTimeRate, float CoolTimeRate, bool use);
  bool Edge(int id, int no) const;
  void SetString(int id, std::string_view msg);
  void SetNumber(int id, int64_t value);
  void Disp();
  void Delete();

  // Tests and traces.
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  const std::shared_ptr<Qv::AePlayer>& ChargeMaxAe() const { return chargemax_ae_; }
  float CircleRate() const;
  float BarRate() const;
  bool ChargeMax() const { return charge_max_; }
  const std::string& Text(int id) const { return text_[static_cast<size_t>(id)]; }
  // How many times a layer's text was actually replaced.
  uint64_t TextWrites() const { return text_writes_; }
  // Tests: ready animations instead of the loaded ones.
  void SetAnimations(std::shared_ptr<Qv::AePlayer> ae, std::shared_ptr<Qv::AePlayer> chargemax);

 private:
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::AePlayer> chargemax_ae_;
  std::shared_ptr<QvUtil::AeLayerGaugeCircle> m_Gauge;
  std::shared_ptr<QvUtil::AeLayerGauge> gauge_;
  bool charge_max_ = false;
  std::array<std::string, LAYER_COUNT> text_;
  std::array<bool, LAYER_COUNT> text_set_{};
  uint64_t text_writes_ = 0;
};
