/*
 * Drives the run's display through two animations: the layout itself and the charge flash nested
 * in it. Create starts the loading, Play swaps live gauges into the layout once Ready is true, and
 * then SetRate, SetString and SetNumber feed it before Disp draws. Until the animations are ready,
 * calls that touch layers skip them. Texts go through a cache per layer, so an unchanged text
 * costs one comparison.
 */
#include "run/ui/in_game_ui.h"

#include <charconv>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/loader/loader_ae_player.h"
#include "framework/ae/ae_layer_gauge.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/input/touch.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_trace.h"

namespace {
constexpr size_t kTextCapacity = 32;  // "123456789012345.67" and the like fit without a reallocation
}

void InGameUI::Create(std::shared_ptr<Qv::Atlas> atlas) {
  atlas_ = std::move(atlas);
  ae_ = Loader::AePlayer::LoadAsync(Id::Ae::InGameUI, atlas_);
  chargemax_ae_ = Loader::AePlayer::LoadAsync(Id::Ae::ChargeMax, atlas_);
  for (auto& t : text_) t.reserve(kTextCapacity);
}

void InGameUI::SetAnimations(std::shared_ptr<Qv::AePlayer> ae, std::shared_ptr<Qv::AePlayer> chargemax) {
  ae_ = std::move(ae);
  chargemax_ae_ = std::move(chargemax);
  for (auto& t : text_) t.reserve(kTextCapacity);
}

bool InGameUI::Ready() const { return ae_ && ae_->Ready() && chargemax_ae_ && chargemax_ae_->Ready(); }

void InGameUI::Play(bool tutorial) {
  // Nothing is built or remembered in this case, so the caller has to wait for Ready and then call
  // Play.
  if (!Ready()) return;
  using L = AeId::InGameUI;
  std::shared_ptr<const Qv::Atlas> atlas = atlas_;
  // With SetAnimations no atlas was handed over, so it is taken from the gauge layer's own
  // texture.
  if (!atlas) atlas = ae_->Item(L::SkillGauge)->Texture().atlas;
  m_Gauge = std::make_shared<QvUtil::AeLayerGaugeCircle>(Qv::AeTexture(atlas, AtlasId::InGameUI::SkillIcon),
                                                         Qv::AeTexture(atlas, AtlasId::InGameUI::InactiveSkill));
  m_Gauge->SetRate(1.0f);
  m_Gauge->IsReverse = false;
  ae_->SetItem(L::SkillIcon, m_Gauge);

  // Disp draws only ae_, so the flash reaches the screen through this layer.
  ae_->Item(L::Flash)->SetPlayer(chargemax_ae_);

  // Built from the layer it replaces, so it has to be constructed before SetItem puts it in that
  // place.
  gauge_ = std::make_shared<QvUtil::AeLayerGauge>(*ae_->Item(L::SkillGauge));
  gauge_->SetRate(0.5f);
  ae_->SetItem(L::SkillGauge, gauge_);

  Qv::AeLayer* pause = ae_->Item(L::PauseButton);
  pause->Visible = !tutorial;
  pause->Active = !tutorial;

  // The cached strings stay, but with the flags cleared the next SetString for each layer goes
  // through even if its text is the same.
  text_set_.fill(false);
  charge_max_ = false;
  RunDraw::PrepareDigits(*ae_);
  ae_->Play();
}

void InGameUI::SetRate(float DurationTimeRate, float CoolTimeRate, bool use) {
  if (!use) {
    // charge_max_ remembers the last state, so the flash plays once per change from unusable to
    // usable, not on every frame.
    charge_max_ = false;
  } else if (!charge_max_) {
    charge_max_ = true;
    if (chargemax_ae_ && chargemax_ae_->Ready()) {
      chargemax_ae_->SetLoopCount(1);
      chargemax_ae_->Play();
    }
  }
  // A usable skill shows a full circle; otherwise a DurationTimeRate of 0.25 leaves it at 0.75.
  if (m_Gauge) m_Gauge->SetRate(use ? 1.0f : 1.0f - DurationTimeRate);
  if (gauge_) gauge_->SetRate(CoolTimeRate);
  if (ae_ && ae_->Ready()) ae_->Item(AeId::InGameUI::InactivePower)->Visible = !use;
  if (RunTrace::On()) {
    using L = AeId::InGameUI;
    RunTrace::Event("hud power=%s coin=%s dist=%s shadows=%s circle=%.9g bar=%.9g use=%d flash=%d",
                    text_[L::PowerText].c_str(), text_[L::CoinText].c_str(), text_[L::DistanceText].c_str(),
                    text_[L::DoppelText].c_str(), static_cast<double>(CircleRate()), static_cast<double>(BarRate()),
                    use ? 1 : 0, charge_max_ ? 1 : 0);
  }
}

float InGameUI::CircleRate() const { return m_Gauge ? m_Gauge->Rate() : 0.0f; }
float InGameUI::BarRate() const { return gauge_ ? gauge_->Rate() : 0.0f; }

bool InGameUI::Edge(int id, int no) const {
  if (!ae_ || !ae_->Ready()) return false;
  const Qv::AeLayer* layer = ae_->Item(id);
  // Tests Active, not Visible, which is why Play clears both on the pause button in a tutorial.
  if (!layer->Active) return false;
  return Qv::Touch::CheckEdge(layer->Pos(), no);
}

void InGameUI::SetString(int id, std::string_view msg) {
  if (id < 0 || id >= LAYER_COUNT) return;
  std::string& cached = text_[static_cast<size_t>(id)];
  bool& set = text_set_[static_cast<size_t>(id)];
  if (set && cached == msg) return;
  // A text set before the animation is ready lands only in the cache; Play clears the flags so
  // that it can be sent again.
  cached.assign(msg);
  set = true;
  ++text_writes_;
  if (ae_ && ae_->Ready()) ae_->Item(id)->SetString(cached);
}

void InGameUI::SetNumber(int id, int64_t value) {
  // The longest int64_t takes 20 characters with its sign. to_chars writes no terminator, so the
  // length comes from r.ptr.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  SetString(id, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void InGameUI::Disp() {
  if (ae_ && ae_->Ready()) RunDraw::Ae(*ae_);
}

void InGameUI::Delete() {
  if (ae_) ae_->Delete();
  if (chargemax_ae_) chargemax_ae_->Delete();
  ae_.reset();
  chargemax_ae_.reset();
  m_Gauge.reset();
  gauge_.reset();
  atlas_.reset();
}
