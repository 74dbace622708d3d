#pragma once
// A loaded Ae animation with its playback state. The file itself is an immutable AeModel shared by every
// player made from it; each player keeps only its layer objects, record cursors and timeline state.
//
// Display: by the owner calling Disp once per frame, or by the player's own task (the priority forms of
// Play). Loads: at once on the calling thread, or parsed on the thread pool while a routine on the
// system object polls once per frame and publishes Ready (release/acquire).

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_model.h"
#include "framework/core/define.h"
#include "framework/draw/graphic_types.h"
#include "framework/core/task.h"

namespace Qv {

class Atlas;
class BinaryReader;
struct AeLoadJob;

class AePlayer {
 public:
  using FrameData = AeFrameData;
  using Marker = AeMarker;
  using Atlases = std::vector<std::shared_ptr<Atlas>>;
  using Bytes = std::vector<uint8_t>;

  static constexpr const char* VERSION = "Qv1.21 ";

  // Per-player state of one layer; the records are the model's.
  struct LayerData {
    std::shared_ptr<Qv::AeLayer> Layer;  // `AeLayer`: the layer object; code may replace it
    float W = 0, H = 0;
    int now_ = 0;        // index of the record in use (== record count: the end record)
    bool disp_ = false;  // inside its frame range at the current frame
    const AeLayerDef* def_ = nullptr;
    const AeFrameData* end_ = nullptr;

    const AeFrameData& Current() const;
    void Update(AePlayer& player);
    void Disp(AePlayer& player);
    void UpdatePos(AePlayer& player);
  };

  // --- public state (read and written by screens) ---
  bool Active = false;
  bool EndFrame = false;
  bool Visible = true;
  float X = 0, Y = 0;
  float Alpha = 1;
  bool AutoPlay = false;  // not used
  bool Loop = true;
  bool Pause = false;
  int Frame = 0;
  Qv::Flip Flip = Qv::Flip::NORMAL;
  bool Reset = true;  // layers reset at every Play and loop
  int SkipFrame = Define::AE_SKIP_FRAME;
  bool UnscaleTime = false;

  AePlayer() = default;
  ~AePlayer();
  AePlayer(const AePlayer&) = delete;
  AePlayer& operator=(const AePlayer&) = delete;

  // --- creation and loading ---
  static std::shared_ptr<AePlayer> Create();
  // Reads at once; autoplay plays with its own task at QV_AE_DISP. A bad file gives a player that is
  // never Ready, with LoadFailed() set.
  static std::shared_ptr<AePlayer> Create(std::span<const uint8_t> bytes, Atlases atlases, bool autoplay);
  static std::shared_ptr<AePlayer> Create(std::span<const uint8_t> bytes, std::shared_ptr<Atlas> atlas,
                                          bool autoplay);
  // A player on an already read model (no parse): how many players share one file.
  static std::shared_ptr<AePlayer> Create(AeModelPtr model, bool autoplay);
  // From the package resource of that name (relative path under the package folder).
  static std::shared_ptr<AePlayer> Create(std::string_view aedata, Atlases atlases, bool autoplay);
  static std::shared_ptr<AePlayer> CreateAsync(std::string_view aedata, Atlases atlases, bool autoplay);
  static std::shared_ptr<AePlayer> CreateAsync(Bytes bytes, Atlases atlases, bool autoplay);
  static std::shared_ptr<AePlayer> CreateAsync(Bytes bytes, std::shared_ptr<Atlas> atlas, bool autoplay);

  // Reads the file from the reader's position into this player (at once).
  bool Load(BinaryReader& reader, Atlases atlases);
  bool SetData(std::span<const uint8_t> bytes, Atlases atlases);
  bool SetData(std::span<const uint8_t> bytes, std::shared_ptr<Atlas> atlas);
  void SetModel(AeModelPtr model);
  void SetDataAsync(Bytes bytes, Atlases atlases);
  void SetDataAsync(Bytes bytes, std::shared_ptr<Atlas> atlas);

  bool Ready() const { return ready_.load(std::memory_order_acquire); }
  // The last load was refused (bad file) or threw on the worker; the player stays not Ready.
  bool LoadFailed() const { return failed_.load(std::memory_order_acquire); }
  const std::string& LoadError() const { return error_; }  // valid once LoadFailed()
  const AeModelPtr& Model() const { return model_; }

  // The particle texture table (five package textures) and its replacement.
  static void Init();
  static void SetParticleTexture(int no, TexturePtr texture);

  // --- playing ---
  void Play();
  void Play(int marker, int next = -1);
  void Play(const std::string& marker, const std::string& next = {});
  void Play(Priority pri);
  void Play(Priority pri, int marker, int next = -1);
  void Play(Priority pri, const std::string& marker, const std::string& next = {});
  void Stop();
  void Delete() { Stop(); }
  int LoopCount() const { return loop_count_; }
  void SetLoopCount(int count);
  void Disp();
  void UpdatePos();
  bool HasTask() const { return task_.Linked(); }

  // --- layers and markers (out-of-range indices and unknown names throw std::out_of_range) ---
  AeLayer* Item(int no) const;
  AeLayer* Item(const std::string& name) const;
  void SetItem(int no, std::shared_ptr<AeLayer> layer);
  void SetItem(const std::string& name, std::shared_ptr<AeLayer> layer);
  const std::shared_ptr<AeLayer>& ItemPtr(int no) const;
  int Length() const { return static_cast<int>(layer_.size()); }
  const LayerData& GetLayerData(int no) const;
  int GetLayerNo(const std::string& name) const;
  std::string GetLayerName(int no) const;
  bool CheckLayerName(const std::string& name) const;
  int MarkerCount() const { return static_cast<int>(marker_count_); }
  int GetMarkerNo(const std::string& name) const;
  std::string GetMarkerName(int no) const;
  bool CheckMarkerName(const std::string& name) const;
  Marker GetMarkerData(int no) const;
  Marker GetMarkerData(const std::string& name) const;

  int StartFrame() const { return start_frame_; }
  int EndFrameNo() const { return end_frame_; }  // end of the playing range
  int LastFrame() const { return model_ ? model_->last_frame : 0; }

 private:
  friend struct AeLoadJob;
  void Install(AeModelPtr model);  // main thread: layer objects from the model, then Ready
  void Fail(std::string error);
  void StartAsync(Bytes bytes, Atlases atlases, bool autoplay);
  void ResetLayers();
  void PlayRange(int start, int end, int next);
  void RequireReady(const char* what) const;
  void StartTask(Priority pri);

  Task task_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> failed_{false};
  std::string error_;
  AeModelPtr model_;
  size_t marker_count_ = 0;
  int start_frame_ = 0, end_frame_ = 0;
  std::vector<LayerData> layer_;
  int loop_count_ = 0;
  int next_play_ = -1;
  std::shared_ptr<AeLoadJob> job_;  // the load in flight, if any
};

// Makes the layer object the file's kind asks for (the reader's table); atlases are the model's.
std::shared_ptr<AeLayer> AeMakeLayerObject(const AeModel& model, const AeLayerDef& def);

}  // namespace Qv
