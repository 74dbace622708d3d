/*
 * Loads texture atlases from bytes or package resources and answers sprite lookups. Both load
 * paths take the same steps in order: header and texture creation, one pixel block per texture,
 * the sprite table, then merging names into list_dic_. The immediate path does this in one call,
 * while the asynchronous one is a routine that hands an AsyncJob to the thread pool and back,
 * creating and uploading textures itself. Ready is set last, once list_ is in place, and a load
 * error ends in Fail.
 */
#include "framework/draw/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "framework/draw/atlas_file.h"
#include "framework/util/binary_reader.h"
#include "framework/core/sys.h"
#include "platform/host/package.h"
#include "platform/io/files.h"
#include "platform/host/routine.h"
#include "platform/io/thread_pool.h"

namespace Qv {
namespace {

// A static record, so the reference that a failed lookup returns stays valid after the call.
const Atlas::Texture& EmptySprite() {
  static const Atlas::Texture empty;
  return empty;
}

// Package resources live under the streaming-assets folder; names are relative paths of our own.
void LogError(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

// State handed between the main thread and the pool. Each worker writes its results, then sets `done`
// (release); the main thread reads them only after seeing the flag (acquire).
struct Atlas::AsyncJob {
  // Keeps the read position from step to step, so the main thread and the workers must use it in
  // turn, not at once.
  BinaryReader reader;
  // A lone ARGB32 image: its sprite table is read with the pixels, and its clear sprites found there.
  bool find_clear = false;
  int argb_w = 0, argb_h = 0;
  // Tells the last step that the table is already in recs; the reader is past it by then and
  // cannot read it again.
  bool have_recs = false;
  std::vector<AtlasSpriteRecord> recs;
  std::vector<uint8_t> clear;
  AtlasHeader header;
  size_t raw_size = 0;
  std::vector<uint8_t> out;
  std::vector<Texture> list;
  std::unordered_map<std::string, int> dic;
  // References for the table worker to copy from, so that it does not read the atlas's own
  // pointers, which Delete may reset meanwhile.
  std::shared_ptr<Platform::Texture> tex, tex_a;
  std::string error;
  bool ok = false;
  Platform::CompletionFlag done;
};

Atlas::~Atlas() = default;

std::shared_ptr<Atlas> Atlas::Create() {
  // make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<Atlas>(new Atlas());
}

// An atlas comes back even when reading or loading fails, so callers must check Failed() and not a
// null pointer.
std::shared_ptr<Atlas> Atlas::Create(std::string_view name) {
  auto atlas = Create();
  std::vector<uint8_t> bytes;
  if (!Platform::Package::Read(name, bytes)) {
    atlas->Fail("atlas: no package resource " + std::string(name));
    return atlas;
  }
  atlas->SetData(std::move(bytes));
  return atlas;
}

std::shared_ptr<Atlas> Atlas::Create(std::vector<uint8_t> bytes) {
  auto atlas = Create();
  atlas->SetData(std::move(bytes));
  return atlas;
}

std::shared_ptr<Atlas> Atlas::CreateAsync(std::vector<uint8_t> bytes) {
  auto atlas = Create();
  atlas->SetDataAsync(std::move(bytes));
  return atlas;
}

// The message is stored before the release store to failed_, so a thread that sees Failed() also
// sees the text. The textures are dropped, but list_ and list_dic_ are left as they are.
void Atlas::Fail(std::string message) {
  error_ = std::move(message);
  LogError(error_);
  tex_.reset();
  tex_a_.reset();
  loading_.store(false, std::memory_order_release);
  failed_.store(true, std::memory_order_release);
}

// Creates the textures without pixels; Upload fills them later. A format with an alpha block gets
// a second texture of the same size and format. For the others tex_a_ is reset, because both load
// paths take a non-null tex_a_ to mean that a second block follows.
bool Atlas::BeginLoad(BinaryReader& reader, std::string& error) {
  AtlasHeader h;
  if (!AtlasFile::ReadHeader(reader, h, error)) return false;
  format_ = static_cast<TextureFormat>(h.format);
  width_ = h.width;
  height_ = h.height;
  const Platform::TextureFormat pf = AtlasFile::PlatformFormat(h.format);
  tex_ = Platform::Texture::Create(width_, height_, pf);
  if (!tex_) {
    error = "atlas: cannot create a " + std::to_string(width_) + "x" + std::to_string(height_) + " texture";
    return false;
  }
  if (AtlasFile::HasAlphaBlock(h.format)) {
    tex_a_ = Platform::Texture::Create(width_, height_, pf);
    if (!tex_a_) {
      error = "atlas: cannot create the alpha texture";
      return false;
    }
  } else {
    tex_a_.reset();
  }
  return true;
}

bool Atlas::Upload(std::shared_ptr<Platform::Texture>& tex, const std::vector<uint8_t>& raw,
                   std::string& error) {
  // Delete may run between the frames of an asynchronous load, which leaves a null pointer here
  // and ends the load as an error.
  if (!tex) {
    error = "atlas: deleted while loading";
    return false;
  }
  if (!tex->LoadRawData(raw)) {
    error = "atlas: texture upload failed";
    return false;
  }
  tex->SetWrapMode(Platform::WrapMode::CLAMP);
  return true;
}

namespace {
// Builds the sprite records of a table (main thread or worker).
void BuildTable(const std::vector<AtlasSpriteRecord>& recs, const std::shared_ptr<Platform::Texture>& tex,
                const std::shared_ptr<Platform::Texture>& tex_a, std::vector<Atlas::Texture>& list,
                std::unordered_map<std::string, int>& dic) {
  list.resize(recs.size());
  dic.reserve(recs.size());
  for (size_t i = 0; i < recs.size(); ++i) {
    const AtlasSpriteRecord& r = recs[i];
    Atlas::Texture& t = list[i];
    t.Tex = tex;
    t.TexA = tex_a;
    t.W = r.W;
    t.H = r.H;
    t.X0 = r.X0;
    t.Y0 = r.Y0;
    t.X1 = r.X1;
    t.Y1 = r.Y1;
    t.Uv = Position4(r.U0, r.V0, r.U1, r.V0, r.U1, r.V1, r.U0, r.V1);
    // The stored number is the record's place in the file. emplace would quietly keep the first of
    // two equal names, but ReadSprites has already refused such a table.
    dic.emplace(r.name, static_cast<int>(i));
  }
}

// Which sprites have alpha 0 in every texel of their packed rectangle, in an ARGB32 image (alpha first
// in each texel, rows from v = 0): one flag per record.
std::vector<uint8_t> FindClearSprites(const std::vector<AtlasSpriteRecord>& recs, const std::vector<uint8_t>& argb,
                                      int w, int h) {
  std::vector<uint8_t> clear(recs.size(), 0);
  // Too few pixels for the stated size leaves each flag 0, which means not known to be clear.
  if (w <= 0 || h <= 0 || argb.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return clear;
  // Rounds outwards so that partly covered texels count too, and takes the edges in either order.
  // For U from 0.1 to 0.3 across 16 texels, 1.6 and 4.8 become 1 and 5, so columns 1 to 4 are
  // checked. Clamping keeps the range inside the image.
  auto span = [](float a, float b, int n, int& lo, int& hi) {
    const float mn = std::min(a, b), mx = std::max(a, b);
    lo = std::clamp(static_cast<int>(std::floor(mn * static_cast<float>(n))), 0, n);
    hi = std::clamp(static_cast<int>(std::ceil(mx * static_cast<float>(n))), 0, n);
  };
  for (size_t i = 0; i < recs.size(); ++i) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    span(recs[i].U0, recs[i].U1, w, x0, x1);
    span(recs[i].V0, recs[i].V1, h, y0, y1);
    if (x0 >= x1 || y0 >= y1) continue;  // nothing to look at: not known to be clear
    bool all_clear = true;
    for (int y = y0; y < y1 && all_clear; ++y) {
      // Points at the alpha byte of the first texel; steps of 4 then visit alpha only. With w = 8,
      // y = 2 and x0 = 3 the offset is (2 * 8 + 3) * 4 = 76.
      const uint8_t* row = argb.data() + (static_cast<size_t>(y) * w + x0) * 4;
      for (int x = x0; x < x1; ++x, row += 4) {
        if (*row != 0) {
          all_clear = false;
          break;
        }
      }
    }
    clear[i] = all_clear ? 1 : 0;
  }
  return clear;
}

void ApplyClear(const std::vector<uint8_t>& clear, std::vector<Atlas::Texture>& list) {
  // In the asynchronous path clear is empty when no search was made, and each sprite then keeps
  // Clear = false.
  for (size_t i = 0; i < list.size() && i < clear.size(); ++i) list[i].Clear = clear[i] != 0;
}

bool MergeNames(const std::unordered_map<std::string, int>& add, std::unordered_map<std::string, int>& into,
                std::string& error) {
  // Looks at each name before adding the first, so a clash leaves the target map unchanged.
  for (const auto& [name, no] : add) {
    if (into.count(name) != 0) {
      error = "atlas: duplicate sprite name " + name;
      return false;
    }
  }
  for (const auto& [name, no] : add) into.emplace(name, no);
  return true;
}
}  // namespace

bool Atlas::SetData(std::vector<uint8_t> bytes) {
  ready_.store(false, std::memory_order_release);
  failed_.store(false, std::memory_order_release);
  error_.clear();
  BinaryReader reader(std::move(bytes));
  std::string error;
  std::vector<uint8_t> raw;
  std::vector<AtlasSpriteRecord> recs;
  std::vector<Texture> list;
  std::unordered_map<std::string, int> dic;
  // The sprite list is built in locals and moved into the atlas only on success, so a failure
  // leaves list_ alone. Names are merged last because that step changes list_dic_.
  const bool ok = [&] {
    if (!BeginLoad(reader, error)) return false;
    const size_t size = Platform::RawDataSize(tex_->Format(), width_, height_);
    if (!AtlasFile::UnpackBlock(reader, size, raw, error) || !Upload(tex_, raw, error)) return false;
    if (tex_a_ && (!AtlasFile::UnpackBlock(reader, size, raw, error) || !Upload(tex_a_, raw, error)))
      return false;
    if (!AtlasFile::ReadSprites(reader, recs, error)) return false;
    BuildTable(recs, tex_, tex_a_, list, dic);
    // raw still holds the colour pixels here, since without an alpha texture no second block has
    // overwritten it.
    if (format_ == TextureFormat::ARGB32 && !tex_a_) ApplyClear(FindClearSprites(recs, raw, width_, height_), list);
    return MergeNames(dic, list_dic_, error);
  }();
  if (!ok) {
    Fail(error);
    return false;
  }
  list_ = std::move(list);
  // Upload has set the textures to CLAMP. A leftover true would make SetRepeat(true) return early
  // and never switch them to REPEAT.
  repeat_ = false;
  // Stored after list_ with release order, so a thread that sees Ready() also sees the finished
  // table.
  ready_.store(true, std::memory_order_release);
  return true;
}

void Atlas::SetDataAsync(std::vector<uint8_t> bytes) {
  ready_.store(false, std::memory_order_release);
  failed_.store(false, std::memory_order_release);
  loading_.store(true, std::memory_order_release);
  error_.clear();
  auto job = std::make_shared<AsyncJob>();
  job->reader.SetData(std::move(bytes));
  struct Runner {
    // A worker that threw: its step failed, and the routine polling the flag sees it.
    static void FailJob(AsyncJob& job, const std::string& what) {
      job.ok = false;
      job.error = "atlas: worker failed: " + what;
      job.tex.reset();
      job.tex_a.reset();
      job.done.Set();
    }
    // A coroutine keeps its by-value parameters in its frame, so these shared pointers hold the
    // atlas and the job alive across the waits. References could dangle once the starting call
    // returns.
    static Platform::Routine Run(std::shared_ptr<Atlas> self, std::shared_ptr<AsyncJob> job) {
      std::string error;
      // 1. Header and textures on the main thread.
      if (!self->BeginLoad(job->reader, error)) {
        self->Fail(error);
        co_return;
      }
      job->raw_size = Platform::RawDataSize(self->tex_->Format(), self->width_, self->height_);
      // 2-4. Each block unpacked on the pool, uploaded here.
      const int blocks = self->tex_a_ ? 2 : 1;
      job->find_clear = blocks == 1 && self->format_ == TextureFormat::ARGB32;
      job->argb_w = self->width_;
      job->argb_h = self->height_;
      for (int b = 0; b < blocks; ++b) {
        // Must come before Submit: a quick worker could otherwise set the flag first, the reset
        // would wipe it, and the loop below would wait forever.
        job->done.Reset();
        const bool queued = Platform::ThreadPool::Shared().Submit(
            [job] {
              job->ok = AtlasFile::UnpackBlock(job->reader, job->raw_size, job->out, job->error);
              // A lone ARGB32 image: the sprite table follows it in the file, so it is read here, while
              // the pixels are at hand to find the clear sprites; no copy of them outlives the upload.
              if (job->ok && job->find_clear) {
                job->ok = AtlasFile::ReadSprites(job->reader, job->recs, job->error);
                if (job->ok) job->clear = FindClearSprites(job->recs, job->out, job->argb_w, job->argb_h);
                job->have_recs = job->ok;
              }
              job->done.Set();
            },
            "atlas unpack", [job](const std::string& what) { FailJob(*job, what); });
        // A task that was not queued will not set the flag, so the routine must stop here instead
        // of polling.
        if (!queued) {
          self->Fail("atlas: thread pool stopped");
          co_return;
        }
        // Polled from the next frame on, never inside the call that started the load.
        do {
          co_await Platform::NextFrame{};
        } while (!job->done.IsSet());
        if (!job->ok) {
          self->Fail(job->error);
          co_return;
        }
        // Refers to the member itself, so Upload notices if Delete cleared it while the worker was
        // unpacking.
        auto& tex = b == 0 ? self->tex_ : self->tex_a_;
        if (!self->Upload(tex, job->out, error)) {
          self->Fail(error);
          co_return;
        }
        // Swapping with a temporary gives the memory back, whereas clear() would keep the
        // capacity.
        std::vector<uint8_t>().swap(job->out);  // no CPU copy of the pixels stays
      }
      // 5. The sprite table on the pool.
      job->done.Reset();
      job->tex = self->tex_;
      job->tex_a = self->tex_a_;
      const bool queued = Platform::ThreadPool::Shared().Submit(
          [job] {
            std::vector<AtlasSpriteRecord> recs;
            if (job->have_recs) {
              recs.swap(job->recs);
              job->ok = true;
            } else {
              job->ok = AtlasFile::ReadSprites(job->reader, recs, job->error);
            }
            if (job->ok) BuildTable(recs, job->tex, job->tex_a, job->list, job->dic);
            if (job->ok) ApplyClear(job->clear, job->list);
            // The list entries now hold references of their own. The job's are dropped before the
            // flag is set, since from then on the main thread may use the job.
            job->tex.reset();
            job->tex_a.reset();
            job->done.Set();
          },
          "atlas sprite table", [job](const std::string& what) { FailJob(*job, what); });
      if (!queued) {
        self->Fail("atlas: thread pool stopped");
        co_return;
      }
      // Polled from the next frame on, never inside the call that started the load.
      do {
        co_await Platform::NextFrame{};
      } while (!job->done.IsSet());
      // Merged here and not on the worker because lookups read list_dic_ without a lock. A failed
      // table step skips the merge and keeps its own error text.
      if (!job->ok || !MergeNames(job->dic, self->list_dic_, job->error)) {
        self->Fail(job->error);
        co_return;
      }
      if (!self->tex_) {  // deleted meanwhile: the table stays, textures are gone
        job->list.clear();
      }
      self->list_ = std::move(job->list);
      self->repeat_ = false;
      self->loading_.store(false, std::memory_order_release);
      self->ready_.store(true, std::memory_order_release);
    }
  };
  // shared_from_this needs an atlas already owned by a shared_ptr, which the private constructor
  // and Create ensure.
  Platform::StartRoutine(Sys::Instance, Runner::Run(shared_from_this(), std::move(job)), "atlas load");
}

// Runs two routines in a row: this one reads the resource on the pool, then SetDataAsync starts
// the one that decodes it. loading_ is set here so that Loading() is true during the read as well.
std::shared_ptr<Atlas> Atlas::CreateAsync(std::string_view name) {
  auto atlas = Create();
  atlas->loading_.store(true, std::memory_order_release);
  struct Reader {
    std::vector<uint8_t> bytes;
    bool ok = false;
    Platform::CompletionFlag done;
  };
  auto rd = std::make_shared<Reader>();
  // An owned copy, because the caller's text may be gone before the worker reads the name.
  const std::string n(name);
  struct Runner {
    static Platform::Routine Run(std::shared_ptr<Atlas> self, std::shared_ptr<Reader> rd, std::string n) {
      const bool queued = Platform::ThreadPool::Shared().Submit(
          [rd, n] {
            rd->ok = Platform::Package::Read(n, rd->bytes);
            rd->done.Set();
          },
          "atlas read", [rd](const std::string&) {
            // A read that throws counts as failed, and the flag must still be set or the polling
            // loop would not end.
            rd->ok = false;
            rd->done.Set();
          });
      if (!queued) {
        self->Fail("atlas: thread pool stopped");
        co_return;
      }
      do {
        co_await Platform::NextFrame{};
      } while (!rd->done.IsSet());
      if (!rd->ok) {
        self->Fail("atlas: no package resource " + n);
        co_return;
      }
      self->SetDataAsync(std::move(rd->bytes));
    }
  };
  Platform::StartRoutine(Sys::Instance, Runner::Run(atlas, rd, n), "atlas read");
  return atlas;
}

void Atlas::Delete() {
  tex_.reset();
  tex_a_.reset();
  // Each sprite record holds its own references, so resetting only the two members would keep the
  // textures alive.
  for (Texture& t : list_) {
    t.Tex.reset();
    t.TexA.reset();
  }
}

const Atlas::Texture& Atlas::Item(int no) const {
  // This also covers an atlas that has not loaded yet: its list is empty, so even index 0 gives
  // the empty record.
  if (no < 0 || no >= static_cast<int>(list_.size())) {
#if defined(QV_DEVELOP)
    LogError("atlas: sprite index " + std::to_string(no) + " out of range");
#endif
    return EmptySprite();
  }
  return list_[static_cast<size_t>(no)];
}

const Atlas::Texture& Atlas::Item(std::string_view name) const {
  const int no = GetTextureNo(name);
  if (no < 0) {
#if defined(QV_DEVELOP)
    LogError("atlas: no sprite named " + std::string(name));
#endif
    return EmptySprite();
  }
  return list_[static_cast<size_t>(no)];
}

int Atlas::GetTextureNo(std::string_view name) const {
  auto it = list_dic_.find(std::string(name));
  // A name can be in the map while list_ is too short for its index. Without the size check, Item
  // would read past the end.
  if (it == list_dic_.end() || it->second >= static_cast<int>(list_.size())) return -1;
  return it->second;
}

bool Atlas::CheckTextureName(std::string_view name) const {
  return GetTextureNo(name) >= 0;
}

void Atlas::SetRepeat(bool repeat) {
  if (repeat == repeat_) return;
  repeat_ = repeat;
  const Platform::WrapMode mode = repeat ? Platform::WrapMode::REPEAT : Platform::WrapMode::CLAMP;
  // Either texture can be absent, for example after Delete; the flag still changes.
  if (tex_) tex_->SetWrapMode(mode);
  if (tex_a_) tex_a_->SetWrapMode(mode);
}

}  // namespace Qv
