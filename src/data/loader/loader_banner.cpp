/*
 * Supplies banner textures from a local copy or a download, and keeps the index of current copies
 * up to date. LoadAsync records the commit and queues a request, which either has a pool job read
 * the local copy or fetches the picture and has the job decode and write it. The main thread polls
 * the job's flag, then Finish marks the copy and fills the texture. The map dic_ shares textures
 * by file name until the scene changes.
 */
#include "data/loader/loader_banner.h"

#include <vector>

#include "data/asset/asset_error.h"
#include "data/asset/asset_list_data.h"
#include "data/asset/asset_web_reader.h"
#include "data/banner/banner_manager.h"
#include "data/banner/banner_tex.h"
#include "data/loader/loader_system.h"
#include "data/settings/save_load.h"
#include "data/settings/server_setting.h"
#include "framework/debug/qv_debug.h"
#include "platform/io/files.h"
#include "platform/io/thread_pool.h"

namespace Loader {

namespace {

// What one pool worker reads or writes; the worker fills it, then sets `done`.
struct BannerJob {
  // in
  std::vector<uint8_t> bytes;  // a download to check and keep; empty for a local read
  std::string path;
  std::string folder;
  // out
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  bool decoded = false;
  bool written = false;
  Platform::CompletionFlag done;
};

// The lambda holds its own reference to the job, so the buffers outlive a request that is deleted
// while the worker still runs.
void RunJob(const std::shared_ptr<BannerJob>& job, bool download) {
  auto work = [job, download] {
    if (!download && !job->path.empty()) {
      auto read = Platform::Files::ReadAll(job->path, uint64_t{64} << 20);
      if (read) job->bytes = std::move(*read);
    }
    job->decoded = !job->bytes.empty() && BannerTex::Decode(job->bytes, job->rgba, job->w, job->h);
    // A picture that does not decode is never kept as the copy.
    if (download && job->decoded && !job->path.empty()) {
      job->written = Platform::Files::CreateDirectories(job->folder) &&
                     Platform::Files::AtomicWrite(job->path, std::span<const uint8_t>(job->bytes));
    }
    // The encoded picture is freed here because only the pixels are needed from now on. The flag
    // must be set last: the main thread touches the results as soon as it sees it.
    job->bytes.clear();
    job->bytes.shrink_to_fit();
    job->done.Set();
  };
  // When the pool refuses the work it runs on the calling thread, so the flag is already set when
  // RunJob returns.
  if (!Platform::ThreadPool::Shared().Submit(work)) work();
}

}  // namespace

class Banner::Request : public System::Request {
 public:
  Request(std::shared_ptr<BannerTex> banner, std::string filename)
      : banner_(std::move(banner)), filename_(std::move(filename)) {}

  // Keeps being called after the reader is returned, because the queue asks for a reader only
  // until the request has started.
  void Update() override {
    switch (state_) {
      case START: {
        ReturnReader();  // a banner needs none; nothing happens on a second pass after an error
        if (BannerManager::IsLatest(filename_)) {
          StartJob(false);
          state_ = END;
          // Polls at once, so a job that ran on this thread finishes in the same update.
          Update();
          return;
        }
        const BannerManager::BannerData* data = BannerManager::GetData(filename_);
        const std::string commit = data ? data->CommitId : std::string();
        www_ = std::make_unique<Asset::WebReader>(ServerSetting::BannerUrl() + commit + "/" +
                                                  Asset::ListData::EncodeUrlPart(filename_, false));
        downloaded_ = true;
        state_ = READING;
        [[fallthrough]];
      }
      case READING:
        // A failed transfer raises the shared asset error and parks the request in ERROR, where it
        // waits until that error is cleared and then begins again from START.
        if (www_->Failed()) {
          Asset::Error::Set(www_->Error());
          www_->Close();
          www_.reset();
          state_ = ERROR;
          return;
        }
        if (!www_->Done()) return;
        // The bytes must be taken before the web reader is closed and dropped.
        bytes_ = www_->TakeBytes();
        www_->Close();
        www_.reset();
        StartJob(true);
        state_ = END;
        [[fallthrough]];
      case END:
        // END is entered when the job starts, not when it is finished, so this test may hold the
        // request here for several frames.
        if (!thread_->done.IsSet()) return;
        Finish();
        return;
      case ERROR:
        if (Asset::Error::Active()) return;
        state_ = START;
        Update();
        return;
    }
  }

 private:
  enum State { START = 0, READING = 1, END = 2, ERROR = 3 };

  // For a local read bytes_ is empty and the worker fills the job from the path; for a download
  // the bytes move into the job and the path is where they are written.
  void StartJob(bool download) {
    thread_ = std::make_shared<BannerJob>();
    thread_->bytes = std::move(bytes_);
    thread_->path = BannerManager::LocalPath(filename_);
    thread_->folder = BannerManager::Folder();
    RunJob(thread_, download);
  }

  void Finish() {
    // Moving the job out leaves thread_ null, so a return to START begins with a fresh job.
    auto job = std::move(thread_);
    // A bad local copy leads back to START on a later update. Once downloaded_ is true an
    // undecodable picture fails the banner instead, which keeps the request from looping.
    if (!job->decoded) {
      if (!downloaded_) {
        // The copy marked current could not be read or decoded: fetch the image again.
        Qv::QvDebug::LogWarning("banner copy unreadable, downloading again: " + filename_);
        BannerManager::SetStale(filename_);
        state_ = START;
        return;
      }
      // The server's picture is not a usable PNG: nothing is kept and the banner stays out.
      Qv::QvDebug::LogWarning("banner is not a usable PNG: " + filename_);
      banner_->Fail();
      End();
      return;
    }
    // A copy that could not be written is not current; the next load downloads it again.
    if (!downloaded_ || job->written) {
      BannerManager::SetLatest(filename_);
    } else {
      BannerManager::SetStale(filename_);
    }
    SaveLoad::Save();
    banner_->Init(std::move(job->rgba), job->w, job->h);
    End();
  }

  std::unique_ptr<Asset::WebReader> www_;
  std::shared_ptr<BannerTex> banner_;
  std::vector<uint8_t> bytes_;
  std::string filename_;
  std::shared_ptr<BannerJob> thread_;
  bool downloaded_ = false;
  State state_ = START;
};

std::shared_ptr<BannerTex> Banner::LoadAsync(std::string_view file, std::string_view commit_id) {
  const std::string name = BannerManager::PlainFileName(file);
  if (name.empty() || !BannerManager::PlainToken(commit_id)) {
    Qv::QvDebug::LogWarning("banner refused: " + std::string(file));
    auto refused = std::make_shared<BannerTex>();
    refused->Fail();
    return refused;
  }
  // Done before the cache lookup, so the commit is recorded even on a hit. The request keeps only
  // the name and asks BannerManager for the commit when it starts.
  BannerManager::Update(name, std::string(commit_id));
  if (dic_) {
    // The key is the name alone: asking for a.png with commit c1 and then c2 in one scene returns
    // the same texture both times.
    if (auto it = dic_->find(name); it != dic_->end()) return it->second;
  }
  auto banner = std::make_shared<BannerTex>();
  if (dic_) dic_->emplace(name, banner);
  new Request(banner, name);  // the queue owns it
  return banner;
}

void Banner::Init() {
  dic_ = std::make_unique<std::map<std::string, std::shared_ptr<BannerTex>, std::less<>>>();
}

void Banner::ChangeScene() {
  // Only the map's references go; a request in progress still holds its texture and completes it.
  if (dic_) dic_->clear();
}

void Banner::OnDestroy() {
  if (dic_) dic_->clear();
  dic_.reset();
}

// The name is matched as given, so it must be the reduced name under which LoadAsync stored the
// texture.
void Banner::Clear(const std::string& filename) {
  if (dic_) dic_->erase(filename);
}

std::shared_ptr<BannerTex> Banner::Cached(const std::string& filename) {
  if (!dic_) return nullptr;
  auto it = dic_->find(filename);
  return it == dic_->end() ? nullptr : it->second;
}

}  // namespace Loader
