#include "data/master/master_data.h"

#include <simdjson.h>

#include <exception>
#include <utility>

#include "data/asset/asset_error.h"
#include "data/asset/asset_secret_code.h"
#include "data/asset/asset_web_reader.h"
#include "data/master/master_parser.h"
#include "data/settings/save_load.h"
#include "data/settings/server_setting.h"
#include "framework/util/gzip.h"
#include "framework/debug/qv_debug.h"
#include "framework/core/sys.h"
#include "platform/host/routine.h"
#include "platform/io/thread_pool.h"

// One decode of a downloaded file, shared by the download routine and the pool thread.
struct MasterData::Job {
  std::vector<uint8_t> bytes;
  bool local = false;
  Platform::SystemLanguage language = Platform::SystemLanguage::JAPANESE;
  bool ok = false;    // written by the worker before done
  std::string error;  // written by the worker before done
  Platform::CompletionFlag done;
};

// The per-frame download: fetch the file, hand it to the decode job, and start over after an error
// once the player has acknowledged it. A routine whose generation is no longer current stops.
struct MasterDataRoutine {
  static bool Current(uint64_t generation) { return generation == MasterData::generation_; }

  // Waits while the error latch is up, then one more frame; false when the routine should stop.
  static bool ErrorCleared(uint64_t generation) { return Current(generation) && !Asset::Error::Active(); }

  static Platform::Routine Run(uint64_t generation) {
    for (;;) {
      std::vector<uint8_t> bytes;
      bool failed = false;
      {
        Asset::WebReader www(MasterData::ServerMasterDataPath + MasterData::MASTER_DATA_FILE);
        for (;;) {
          co_await Platform::NextFrame{};
          if (!Current(generation)) co_return;  // the reader closes as it goes
          if (www.Failed()) {
            failed = true;
            Asset::Error::Set(www.Error());
            break;
          }
          if (www.Done()) {
            bytes = www.TakeBytes();
            break;
          }
        }
        www.Close();
      }
      if (failed) {
        // Same frame first, then once per frame; the download starts again the frame after the
        // latch has cleared.
        while (!ErrorCleared(generation)) {
          if (!Current(generation)) co_return;
          co_await Platform::NextFrame{};
        }
        co_await Platform::NextFrame{};
        if (!Current(generation)) co_return;
        continue;
      }

      auto job = std::make_shared<MasterData::Job>();
      job->bytes = std::move(bytes);
      job->local = IsLocal();
      // Taken here, on the main thread, so the worker never reads the settings record.
      job->language = SaveLoad::Data().Language;
      MasterData::job_ = job;
      if (!Platform::ThreadPool::Shared().Submit([job] { MasterData::RunJob(job); })) {
        MasterData::job_.reset();
        Qv::QvDebug::LogError("master data: the thread pool has stopped");
        co_return;
      }
      while (!job->done.IsSet()) {
        co_await Platform::NextFrame{};
        if (!Current(generation)) co_return;  // OnDestroy has waited for the job already
      }
      MasterData::job_.reset();
      if (job->ok) co_return;

      // A file that does not decode is treated like a failed download: tell the player, fetch again.
      MasterData::last_error_ = job->error;
      MasterData::decode_failures_.fetch_add(1, std::memory_order_relaxed);
      Qv::QvDebug::LogError("master data: %s", job->error);
      Asset::Error::Set("master data error (" + job->error + ")");
      while (!ErrorCleared(generation)) {
        if (!Current(generation)) co_return;
        co_await Platform::NextFrame{};
      }
      co_await Platform::NextFrame{};
      if (!Current(generation)) co_return;
    }
  }

  static bool IsLocal() { return ServerSetting::ResourceEnv() == ServerSetting::ResourceEnvironment::LOCAL; }
};

void MasterData::MakeTables() {
  chara_ = std::make_unique<MasterChara>();
  constants_ = std::make_unique<MasterConstants>();
  constants_float_ = std::make_unique<MasterConstantsFloat>();
  atlas_list_bg_ = std::make_unique<MasterAtlasListBg>();
  text_system_ = std::make_unique<MasterTextSystem>();
  power_up_places_ = std::make_unique<MasterPowerUpPlaces>();
  skill_ = std::make_unique<MasterSkill>();
  chara_kind_ = std::make_unique<MasterCharaKind>();
  stage_detail_ = std::make_unique<MasterStageDetail>();
  stages_ = std::make_unique<MasterStages>();
  tutorial_item_ = std::make_unique<MasterTutorialItem>();
  enemy_ = std::make_unique<MasterEnemy>();
  skill_level_up_rate_ = std::make_unique<MasterSkillLevelUpRate>();
  titles_ = std::make_unique<MasterTitles>();
  quests_ = std::make_unique<MasterQuests>();
  quest_reward_sets_ = std::make_unique<MasterQuestRewardSets>();
  quest_rewards_ = std::make_unique<MasterQuestRewards>();
  item_types_ = std::make_unique<MasterItemTypes>();
  gachas_ = std::make_unique<MasterGachas>();
  list_ = {chara_.get(),
           constants_.get(),
           constants_float_.get(),
           atlas_list_bg_.get(),
           text_system_.get(),
           power_up_places_.get(),
           skill_.get(),
           chara_kind_.get(),
           stage_detail_.get(),
           stages_.get(),
           tutorial_item_.get(),
           enemy_.get(),
           skill_level_up_rate_.get(),
           titles_.get(),
           quests_.get(),
           quest_reward_sets_.get(),
           quest_rewards_.get(),
           item_types_.get(),
           gachas_.get()};
}

void MasterData::WaitForJob() {
  if (job_) {
    job_->done.Wait();
    job_.reset();
  }
}

void MasterData::Init() {
  WaitForJob();
  ++generation_;
  ready_.store(false, std::memory_order_release);
  last_error_.clear();
  MakeTables();
  if (Qv::Sys::Instance == nullptr) {
    Qv::QvDebug::LogError("master data: no root object to run the download on");
    return;
  }
  Platform::StartRoutine(Qv::Sys::Instance, MasterDataRoutine::Run(generation_));
}

void MasterData::OnDestroy() {
  WaitForJob();
  ++generation_;
  ready_.store(false, std::memory_order_release);
  for (MasterBase* table : list_) table->Destroy();
  list_.clear();
  chara_.reset();
  text_system_.reset();
}

bool MasterData::Decode(std::vector<uint8_t>& bytes, bool local, MasterDatas& out, std::string& error,
                        size_t max_bytes) {
  try {
    if (bytes.size() > max_bytes) {
      error = "the file is larger than " + std::to_string(max_bytes) + " bytes";
      return false;
    }
    QvUtil::GZip::Bytes plain;  // inflated in place, never zeroed first
    std::span<const uint8_t> text;
    if (local) {
      text = bytes;
    } else {
      Asset::SecretCode::Revert(bytes);  // its hash is not checked for this file
      std::string gz_error;
      auto inflated = QvUtil::GZip::DecompressBytes(bytes, max_bytes, &gz_error, MasterParser::kPadding);
      if (!inflated) {
        error = "the file does not decompress (" + gz_error + ")";
        return false;
      }
      plain = std::move(*inflated);
      text = plain;
    }
    const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
    // The text is read as a platform's UTF-8 decoder would hand it over: invalid sequences become
    // U+FFFD. Valid text (every file we make) is read where it lies; the parse checks the encoding
    // itself, so a text is looked at again only when it was refused.
    const size_t capacity = local ? bytes.size() : plain.capacity();
    if (MasterParser::ParsePadded(view, capacity, out, error)) return true;
    if (!simdjson::validate_utf8(view.data(), view.size())) {
      return MasterParser::Parse(QvUtil::SanitizeUtf8(view), out, error);
    }
    return false;
  } catch (const std::exception& e) {
    error = std::string("decode: ") + e.what();
    out = MasterDatas{};
    return false;
  }
}

bool MasterData::BuildTables(MasterDatas& datas, Platform::SystemLanguage language, std::string& error) {
  build_language_.store(language, std::memory_order_release);
  datas_.store(&datas, std::memory_order_release);
  bool ok = true;
  for (MasterBase* table : list_) {
    if (!table->Create(error)) {
      ok = false;
      break;
    }
  }
  datas_.store(nullptr, std::memory_order_release);
  if (!ok) {
    for (MasterBase* table : list_) table->Destroy();
  }
  return ok;
}

void MasterData::RunJob(const std::shared_ptr<Job>& job) {
  bool ok = false;
  std::string error;
  try {
    MasterDatas datas;
    ok = Decode(job->bytes, job->local, datas, error) && BuildTables(datas, job->language, error);
  } catch (const std::exception& e) {
    ok = false;
    error = std::string("build: ") + e.what();
  }
  std::vector<uint8_t>().swap(job->bytes);
  job->ok = ok;
  job->error = std::move(error);
  if (ok) ready_.store(true, std::memory_order_release);
  job->done.Set();
}

bool MasterData::InitFromFileNow(std::vector<uint8_t> bytes, bool local, Platform::SystemLanguage language) {
  WaitForJob();
  ++generation_;
  ready_.store(false, std::memory_order_release);
  MakeTables();
  MasterDatas datas;
  std::string error;
  const bool ok = Decode(bytes, local, datas, error) && BuildTables(datas, language, error);
  last_error_ = error;
  ready_.store(ok, std::memory_order_release);
  return ok;
}

bool MasterData::InitForTest(std::string_view json, Platform::SystemLanguage language) {
  WaitForJob();
  ++generation_;
  ready_.store(false, std::memory_order_release);
  MakeTables();
  MasterDatas datas;
  std::string error;
  const bool ok = MasterParser::Parse(json, datas, error) && BuildTables(datas, language, error);
  last_error_ = error;
  ready_.store(ok, std::memory_order_release);
  return ok;
}
