/*
 * Plays an animation model on a frame timeline. Synchronous and asynchronous loads end in Install,
 * which builds one layer object per definition and marks the player ready, or in Fail, which
 * records the error. Play then sets the frame range, and each Disp call picks every layer's record
 * for the current frame, draws the layers and advances Frame. What happens at the end of the range
 * depends on a queued marker, then on Loop. Play throws on a player that is not ready.
 */
#include "framework/ae/ae_player.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "framework/ae/ae_load_job.h"
#include "framework/ae/ae_reader.h"
#include "framework/core/sys.h"
#include "framework/draw/draw_probe.h"
#include "platform/host/package.h"
#include "platform/io/files.h"

namespace Qv {

// ---------------------------------------------------------------------------------------------------
// LayerData

const AeFrameData& AePlayer::LayerData::Current() const {
  const auto& frames = def_->frames;
  // An index equal to the record count stands for the model's shared end record.
  return now_ < static_cast<int>(frames.size()) ? frames[now_] : *end_;
}

void AePlayer::LayerData::Update(AePlayer& player) {
  const int frame = player.Frame;
  // Both bounds are inclusive. Outside them now_ is kept, so the search resumes from there when
  // the layer shows again.
  if (frame < def_->in_frame || frame > def_->out_frame) {
    disp_ = false;
    return;
  }
  // Incremental search from the last record used; index k is the end record (last frame + 1), and the
  // search never passes it even when Frame lies beyond the timeline.
  const auto& frames = def_->frames;
  const int k = static_cast<int>(frames.size());
  auto frame_of = [&](int i) { return i < k ? frames[i].Frame : end_->Frame; };
  if (now_ > k) now_ = k;
  // Picks the last record whose Frame is not past the current one. With records at 0, 10 and 20,
  // frame 12 moves index 0 to 1 and stops since 12 < 20; a loop back to frame 5 walks down to 0
  // again. A frame before the first record also uses index 0.
  if (frame < frame_of(now_)) {
    while (now_ > 0 && frame < frame_of(now_)) --now_;
  } else {
    while (now_ < k && frame >= frame_of(now_ + 1)) ++now_;
  }
  disp_ = true;
  // Runs once the record is chosen, even for a layer or player that is not visible, since
  // visibility is tested only when drawing.
  if (Layer && Layer->PreDisp) Layer->PreDisp(player, Current());
}

void AePlayer::LayerData::Disp(AePlayer& player) {
  if (!disp_ || !Layer || !Layer->Visible) return;
  if (DrawProbe::Sink == nullptr) [[likely]] {
    Layer->Disp(player, Current());
    return;
  }
  // The layer's index comes from its address, which works because the entries sit side by side in
  // layer_.
  DrawProbe::Sink->LayerBegin(player, static_cast<int>(this - player.layer_.data()), *Layer);
  Layer->Disp(player, Current());
  DrawProbe::Sink->LayerEnd();
}

// Uses the record chosen by the last Update; it does not search again for the current Frame.
void AePlayer::LayerData::UpdatePos(AePlayer& player) {
  if (Layer) Layer->UpdatePos(player, Current());
}

// ---------------------------------------------------------------------------------------------------
// Creation and loading

AePlayer::~AePlayer() {
  // The task's callback captures this, so it must be gone before the members are. Clearing the
  // job's owner makes a load still in flight drop its result.
  task_.Clear();
  if (job_) job_->owner = nullptr;
}

std::shared_ptr<AePlayer> AePlayer::Create() {
  return std::make_shared<AePlayer>();
}

std::shared_ptr<AePlayer> AePlayer::Create(std::span<const uint8_t> bytes, Atlases atlases, bool autoplay) {
  auto p = Create();
  // A failed read still returns a player, holding the error and not ready, so callers have to
  // check it before calling Play.
  if (p->SetData(bytes, std::move(atlases)) && autoplay) p->Play(QV_AE_DISP);
  return p;
}

std::shared_ptr<AePlayer> AePlayer::Create(std::span<const uint8_t> bytes, std::shared_ptr<Atlas> atlas,
                                           bool autoplay) {
  return Create(bytes, Atlases{std::move(atlas)}, autoplay);
}

std::shared_ptr<AePlayer> AePlayer::Create(AeModelPtr model, bool autoplay) {
  auto p = Create();
  p->SetModel(std::move(model));
  if (autoplay && p->Ready()) p->Play(QV_AE_DISP);
  return p;
}

std::shared_ptr<AePlayer> AePlayer::Create(std::string_view aedata, Atlases atlases, bool autoplay) {
  std::vector<uint8_t> bytes;
  if (!Platform::Package::Read(aedata, bytes)) {
    auto p = Create();
    p->Fail("no package resource " + std::string(aedata));
    return p;
  }
  return Create(bytes, std::move(atlases), autoplay);
}

std::shared_ptr<AePlayer> AePlayer::CreateAsync(std::string_view aedata, Atlases atlases, bool autoplay) {
  auto p = Create();
  p->ready_.store(false, std::memory_order_release);
  // The byte buffer is left empty on purpose: given a resource name, the worker reads the data
  // itself.
  p->job_ = AeLoadJob::Start(p.get(), {}, std::move(atlases), autoplay, std::string(aedata));
  return p;
}

std::shared_ptr<AePlayer> AePlayer::CreateAsync(Bytes bytes, Atlases atlases, bool autoplay) {
  auto p = Create();
  p->StartAsync(std::move(bytes), std::move(atlases), autoplay);
  return p;
}

std::shared_ptr<AePlayer> AePlayer::CreateAsync(Bytes bytes, std::shared_ptr<Atlas> atlas, bool autoplay) {
  return CreateAsync(std::move(bytes), Atlases{std::move(atlas)}, autoplay);
}

bool AePlayer::Load(BinaryReader& reader, Atlases atlases) {
  AeReadResult r = AeReader::Read(reader, AeAtlasLookup(atlases));
  if (!r.Ok()) {
    Fail(std::move(r.error));
    return false;
  }
  // The list is moved only now because the lookup above needed it. The model keeps it, as its
  // sprite references are indices into this list.
  r.model->atlases = std::move(atlases);
  Install(std::move(r.model));
  return true;
}

bool AePlayer::SetData(std::span<const uint8_t> bytes, Atlases atlases) {
  AeReadResult r = AeReader::Read(bytes, atlases);
  if (!r.Ok()) {
    Fail(std::move(r.error));
    return false;
  }
  Install(std::move(r.model));
  return true;
}

bool AePlayer::SetData(std::span<const uint8_t> bytes, std::shared_ptr<Atlas> atlas) {
  return SetData(bytes, Atlases{std::move(atlas)});
}

void AePlayer::SetModel(AeModelPtr model) {
  if (!model) {
    Fail("no model");
    return;
  }
  Install(std::move(model));
}

void AePlayer::SetDataAsync(Bytes bytes, Atlases atlases) {
  StartAsync(std::move(bytes), std::move(atlases), false);
}

void AePlayer::SetDataAsync(Bytes bytes, std::shared_ptr<Atlas> atlas) {
  SetDataAsync(std::move(bytes), Atlases{std::move(atlas)});
}

// Replaces the whole playback state. Playback stops first so that no task draws while the layers
// are rebuilt, and layer objects put in with SetItem are lost. ready_ is set last, after
// everything it vouches for.
void AePlayer::Install(AeModelPtr model) {
  Stop();
  model_ = std::move(model);
  marker_count_ = model_->markers.size();
  layer_.clear();
  layer_.resize(model_->layers.size());
  for (size_t i = 0; i < layer_.size(); ++i) {
    const AeLayerDef& def = model_->layers[i];
    LayerData& d = layer_[i];
    // Both pointers lead into the model, so they hold only as long as model_ keeps this one.
    d.def_ = &def;
    d.end_ = &model_->end_record;
    d.W = def.W;
    d.H = def.H;
    d.Layer = AeMakeLayerObject(*model_, def);
  }
  start_frame_ = end_frame_ = 0;
  Frame = 0;
  next_play_ = -1;
  error_.clear();
  failed_.store(false, std::memory_order_release);
  ready_.store(true, std::memory_order_release);
}

// A model installed earlier stays in place, but with ready_ cleared a new Play throws.
void AePlayer::Fail(std::string error) {
  error_ = std::move(error);
  ready_.store(false, std::memory_order_release);
  failed_.store(true, std::memory_order_release);
}

// Playback is left alone, so an animation already running goes on with its old model until the new
// one is installed.
void AePlayer::StartAsync(Bytes bytes, Atlases atlases, bool autoplay) {
  ready_.store(false, std::memory_order_release);
  failed_.store(false, std::memory_order_release);
  if (job_) job_->owner = nullptr;  // a newer load replaces one still in flight
  job_ = AeLoadJob::Start(this, std::move(bytes), std::move(atlases), autoplay);
}

// ---------------------------------------------------------------------------------------------------
// Playing

void AePlayer::RequireReady(const char* what) const {
  if (!Ready()) throw std::logic_error(std::string("AePlayer::") + what + " on a player that is not ready");
}

void AePlayer::ResetLayers() {
  for (LayerData& l : layer_)
    if (l.Layer) l.Layer->Reset();
}

void AePlayer::PlayRange(int start, int end, int next) {
  RequireReady("Play");
  // Checked before Stop, so a bad marker throws without disturbing what is playing; -1 means no
  // follow-up.
  if (next != -1 && (next < 0 || next >= MarkerCount()))
    throw std::out_of_range("AePlayer::Play: next marker");
  Stop();
  if (Reset) ResetLayers();
  Active = true;
  EndFrame = false;
  start_frame_ = start;
  end_frame_ = end;
  Frame = start;
  next_play_ = next;
}

void AePlayer::Play() {
  RequireReady("Play");
  PlayRange(0, model_->last_frame, -1);
}

void AePlayer::Play(int marker, int next) {
  const Marker m = GetMarkerData(marker);
  PlayRange(m.StartFrame, m.EndFrame, next);
}

void AePlayer::Play(const std::string& marker, const std::string& next) {
  Play(GetMarkerNo(marker), next.empty() ? -1 : GetMarkerNo(next));
}

void AePlayer::StartTask(Priority pri) {
  // Play goes through Stop, which clears the task, so the overloads with a priority must call this
  // after Play, not before.
  task_.Set([this] { Disp(); }, pri);
}

void AePlayer::Play(Priority pri) {
  Play();
  StartTask(pri);
}

void AePlayer::Play(Priority pri, int marker, int next) {
  Play(marker, next);
  StartTask(pri);
}

void AePlayer::Play(Priority pri, const std::string& marker, const std::string& next) {
  Play(marker, next);
  StartTask(pri);
}

// Leaves Frame where it is.
void AePlayer::Stop() {
  task_.Clear();
  Active = false;
}

// Counts passes through the range, the first included: with 3, the counter falls to 2, 1 and 0 at
// successive ends and playback stops at the third. A count of 0 or less loops without limit.
void AePlayer::SetLoopCount(int count) {
  Loop = true;
  loop_count_ = count;
}

void AePlayer::Disp() {
  if (!Active) return;
  // All layers are updated before the first is drawn, so a PreDisp callback can still change any
  // layer for this frame.
  for (LayerData& l : layer_) l.Update(*this);
  if (Visible)
    for (LayerData& l : layer_) l.Disp(*this);
  // A paused player keeps drawing its current frame; only the advance is skipped.
  if (Pause) {
    EndFrame = Frame >= end_frame_;
    return;
  }
  const int d = UnscaleTime ? Sys::UnscaledDeltaFrame : Sys::DeltaFrame;
  // Saturating: a range that ends near the int limit (file data) must not overflow the frame.
  const int64_t next = static_cast<int64_t>(Frame) + std::min(d, SkipFrame);
  Frame = static_cast<int>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
  if (Frame < end_frame_) {
    EndFrame = false;
    return;
  }
  // Reaching end_frame_ already counts as the end. Looping over 0 to 10 in single steps draws 0 to
  // 9, then returns to 0; without Loop the frame is held at 10 and drawn from the next call on.
  // Any overshoot is discarded, not carried into the next range.
  EndFrame = true;
  if (next_play_ >= 0) {
    const Marker& m = model_->markers[next_play_];
    start_frame_ = m.StartFrame;
    end_frame_ = m.EndFrame;
    Frame = start_frame_;
    // The follow-up is used once. After it, Loop applies to the new range, and the switch itself
    // does not use up a loop count.
    next_play_ = -1;
  } else if (Loop) {
    Frame = start_frame_;
    if (Reset) ResetLayers();
    if (loop_count_ >= 1) {
      --loop_count_;
      if (loop_count_ == 0) {
        task_.Clear();
        Active = false;
      }
    }
  } else {
    // Active stays true, so the last frame goes on being drawn and EndFrame is set again on each
    // unpaused call.
    Frame = end_frame_;
  }
}

void AePlayer::UpdatePos() {
  for (LayerData& l : layer_) l.UpdatePos(*this);
}

// ---------------------------------------------------------------------------------------------------
// Layers and markers

const AePlayer::LayerData& AePlayer::GetLayerData(int no) const {
  if (no < 0 || no >= Length()) throw std::out_of_range("AePlayer: layer index " + std::to_string(no));
  return layer_[no];
}

AeLayer* AePlayer::Item(int no) const {
  return GetLayerData(no).Layer.get();
}

AeLayer* AePlayer::Item(const std::string& name) const {
  return Item(GetLayerNo(name));
}

const std::shared_ptr<AeLayer>& AePlayer::ItemPtr(int no) const {
  return GetLayerData(no).Layer;
}

void AePlayer::SetItem(int no, std::shared_ptr<AeLayer> layer) {
  // Called only for its bounds check, which throws. A null layer may be stored, since updating,
  // drawing and resetting all test for it.
  GetLayerData(no);
  layer_[no].Layer = std::move(layer);
}

void AePlayer::SetItem(const std::string& name, std::shared_ptr<AeLayer> layer) {
  SetItem(GetLayerNo(name), std::move(layer));
}

int AePlayer::GetLayerNo(const std::string& name) const {
  const int no = model_ ? model_->LayerNo(name) : -1;
  if (no < 0) throw std::out_of_range("AePlayer: no layer \"" + name + "\"");
  return no;
}

std::string AePlayer::GetLayerName(int no) const {
  GetLayerData(no);
  const std::string& name = model_->layers[no].name;
  // Names can repeat, and a lookup finds the first. If layers 0 and 3 share a name, asking for 3
  // gives an empty string, so a returned name always leads back to the same index.
  return model_->LayerNo(name) == no ? name : std::string();
}

bool AePlayer::CheckLayerName(const std::string& name) const {
  return model_ && model_->LayerNo(name) >= 0;
}

int AePlayer::GetMarkerNo(const std::string& name) const {
  // Without a model each name counts as absent: this throws, while CheckMarkerName returns false.
  const int no = model_ ? model_->MarkerNo(name) : -1;
  if (no < 0) throw std::out_of_range("AePlayer: no marker \"" + name + "\"");
  return no;
}

std::string AePlayer::GetMarkerName(int no) const {
  if (no < 0 || no >= MarkerCount()) throw std::out_of_range("AePlayer: marker index " + std::to_string(no));
  return model_->marker_names[no];
}

bool AePlayer::CheckMarkerName(const std::string& name) const {
  return model_ && model_->MarkerNo(name) >= 0;
}

AePlayer::Marker AePlayer::GetMarkerData(int no) const {
  if (no < 0 || no >= MarkerCount()) throw std::out_of_range("AePlayer: marker index " + std::to_string(no));
  return model_->markers[no];
}

AePlayer::Marker AePlayer::GetMarkerData(const std::string& name) const {
  return GetMarkerData(GetMarkerNo(name));
}

}  // namespace Qv

#include "framework/ae/ae_layer_particle.h"

namespace Qv {

void AePlayer::Init() {
  AeParticleData::Init();
}

void AePlayer::SetParticleTexture(int no, TexturePtr texture) {
  // The table is static, so the change reaches the particle layers of all players; an index out of
  // range is ignored.
  if (no >= 0 && no < AE_PARTICLE_TEXTURE_MAX) AeParticleData::Tex[no] = std::move(texture);
}

}  // namespace Qv
