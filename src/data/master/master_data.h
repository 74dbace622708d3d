#pragma once
// MasterData: the root of the master tables. Every start-up downloads one file, "MasterData.bin", from
// the master-data address, decodes it on a pool thread (descramble, gunzip, JSON) and builds the 19
// tables; the start-up polls Ready once per frame. Nothing is kept on disk.
//
// Who writes, who reads: Init, the download routine and OnDestroy run on the main thread; the decode
// job writes Datas, every table and last Ready (release); the main thread reads tables only once Ready
// is seen (acquire). OnDestroy waits for a decode job still running before it drops the tables.
//
// A file that does not decode (bad gzip, bad JSON, an id given twice) raises Asset::Error, and once the
// player has acknowledged it the file is downloaded again, like a transport failure.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/master_atlas_list_bg.h"
#include "data/master/master_base.h"
#include "data/master/master_chara.h"
#include "data/master/master_chara_kind.h"
#include "data/master/master_constants.h"
#include "data/master/master_constants_float.h"
#include "data/master/master_enemy.h"
#include "data/master/master_gachas.h"
#include "data/master/master_item_types.h"
#include "data/master/master_power_up_places.h"
#include "data/master/master_quest_reward_sets.h"
#include "data/master/master_quest_rewards.h"
#include "data/master/master_quests.h"
#include "data/master/master_skill.h"
#include "data/master/master_skill_level_up_rate.h"
#include "data/master/master_stage_detail.h"
#include "data/master/master_stages.h"
#include "data/master/master_text_system.h"
#include "data/master/master_titles.h"
#include "data/master/master_tutorial_item.h"
#include "platform/device/system_language.h"

class MasterData {
 public:
  static constexpr const char* MASTER_DATA_FILE = "MasterData.bin";

  // The file's root record: one array per table, named like the table getters.
  struct MasterDatas {
    std::vector<MasterChara::Items> Chara;
    std::vector<MasterConstants::Items> Constants;
    std::vector<MasterConstantsFloat::Items> ConstantsFloat;
    std::vector<MasterAtlasListBg::Items> AtlasListBg;
    std::vector<MasterTextSystem::Items> TextSystem;
    std::vector<MasterPowerUpPlaces::Items> PowerUpPlaces;
    std::vector<MasterSkill::Items> Skill;
    std::vector<MasterCharaKind::Items> CharaKind;
    std::vector<MasterStageDetail::Items> StageDetail;
    std::vector<MasterStages::Items> Stages;
    std::vector<MasterTutorialItem::Items> TutorialItem;
    std::vector<MasterEnemy::Items> Enemy;
    std::vector<MasterSkillLevelUpRate::Items> SkillLevelUpRate;
    std::vector<MasterTitles::Items> Titles;
    std::vector<MasterQuests::Items> Quests;
    std::vector<MasterQuestRewardSets::Items> QuestRewardSets;
    std::vector<MasterQuestRewards::Items> QuestRewards;
    std::vector<MasterItemTypes::Items> ItemTypes;
    std::vector<MasterGachas::Items> Gachas;
    // The texts of the tables that keep theirs pooled (TextSystem), one after another.
    std::string TextPool;
    std::string_view Text(const MasterPooledText& text) const {
      return std::string_view(TextPool).substr(text.at, text.size);
    }
  };

  // Bounds on what a master file may make us allocate.
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;  // downloaded, and after gunzip

  // Base address of the file; the start-up sets it before Init. The file's address is this plus
  // MASTER_DATA_FILE, joined as they stand.
  static inline std::string ServerMasterDataPath;

  // Resets Ready, makes new tables and starts the download routine on the framework's root object.
  static void Init();
  static bool Ready() { return ready_.load(std::memory_order_acquire); }
  // The root record while the tables are being built (their Create reads it), none otherwise.
  static MasterDatas* Datas() { return datas_.load(std::memory_order_acquire); }
  // The language the text table takes its column by, fixed when the build started.
  static Platform::SystemLanguage BuildLanguage() { return build_language_.load(std::memory_order_acquire); }
  static void OnDestroy();

  // The tables. Before the first Init all are none; after OnDestroy Chara and TextSystem are none and
  // the others are tables whose lookups have been dropped.
  static MasterChara* Chara() { return chara_.get(); }
  static MasterConstants* Constants() { return constants_.get(); }
  static MasterConstantsFloat* ConstantsFloat() { return constants_float_.get(); }
  static MasterAtlasListBg* AtlasListBg() { return atlas_list_bg_.get(); }
  static MasterTextSystem* TextSystem() { return text_system_.get(); }
  static MasterPowerUpPlaces* PowerUpPlaces() { return power_up_places_.get(); }
  static MasterSkill* Skill() { return skill_.get(); }
  static MasterCharaKind* CharaKind() { return chara_kind_.get(); }
  static MasterStageDetail* StageDetail() { return stage_detail_.get(); }
  static MasterStages* Stages() { return stages_.get(); }
  static MasterTutorialItem* TutorialItem() { return tutorial_item_.get(); }
  static MasterEnemy* Enemy() { return enemy_.get(); }
  static MasterSkillLevelUpRate* SkillLevelUpRate() { return skill_level_up_rate_.get(); }
  static MasterTitles* Titles() { return titles_.get(); }
  static MasterQuests* Quests() { return quests_.get(); }
  static MasterQuestRewardSets* QuestRewardSets() { return quest_reward_sets_.get(); }
  static MasterQuestRewards* QuestRewards() { return quest_rewards_.get(); }
  static MasterItemTypes* ItemTypes() { return item_types_.get(); }
  static MasterGachas* Gachas() { return gachas_.get(); }

  // The file's bytes to its root record: plain UTF-8 JSON when `local` (the LOCAL resource
  // environment), else scrambled gzip (descrambled in place). False with `error` set when they do not
  // decode. `max_bytes` bounds the download and its inflated text. Safe on any thread; never throws.
  static bool Decode(std::vector<uint8_t>& bytes, bool local, MasterDatas& out, std::string& error,
                     size_t max_bytes = kMaxFileBytes);

  // Tests and tools of the other layers: makes the tables from JSON text at once (no download), as if
  // the file had just been decoded. False (tables empty, not Ready) when the text does not build.
  static bool InitForTest(std::string_view json, Platform::SystemLanguage language);
  // Tests, tools and benchmarks: the whole work of a download's decode job done here and now (descramble,
  // gunzip, parse, tables), as if the file had just arrived.
  static bool InitFromFileNow(std::vector<uint8_t> bytes, bool local, Platform::SystemLanguage language);
  // What stopped the last decode (empty after a good one).
  static const std::string& LastError() { return last_error_; }
  // Decodes that failed since start (each raised Asset::Error).
  static int DecodeFailures() { return decode_failures_.load(std::memory_order_relaxed); }

 private:
  struct Job;

  static void MakeTables();
  static bool BuildTables(MasterDatas& datas, Platform::SystemLanguage language, std::string& error);
  static void RunJob(const std::shared_ptr<Job>& job);
  static void WaitForJob();

  static inline std::atomic<bool> ready_{false};
  static inline std::atomic<MasterDatas*> datas_{nullptr};
  static inline std::atomic<Platform::SystemLanguage> build_language_{Platform::SystemLanguage::JAPANESE};
  static inline std::atomic<int> decode_failures_{0};
  static inline uint64_t generation_ = 0;   // bumped by Init and OnDestroy; an older routine stops
  static inline std::shared_ptr<Job> job_;  // the decode job in flight, if any (main thread)
  static inline std::string last_error_;    // main thread

  friend struct MasterDataRoutine;

  static inline std::vector<MasterBase*> list_;  // the tables in build order
  static inline std::unique_ptr<MasterChara> chara_;
  static inline std::unique_ptr<MasterConstants> constants_;
  static inline std::unique_ptr<MasterConstantsFloat> constants_float_;
  static inline std::unique_ptr<MasterAtlasListBg> atlas_list_bg_;
  static inline std::unique_ptr<MasterTextSystem> text_system_;
  static inline std::unique_ptr<MasterPowerUpPlaces> power_up_places_;
  static inline std::unique_ptr<MasterSkill> skill_;
  static inline std::unique_ptr<MasterCharaKind> chara_kind_;
  static inline std::unique_ptr<MasterStageDetail> stage_detail_;
  static inline std::unique_ptr<MasterStages> stages_;
  static inline std::unique_ptr<MasterTutorialItem> tutorial_item_;
  static inline std::unique_ptr<MasterEnemy> enemy_;
  static inline std::unique_ptr<MasterSkillLevelUpRate> skill_level_up_rate_;
  static inline std::unique_ptr<MasterTitles> titles_;
  static inline std::unique_ptr<MasterQuests> quests_;
  static inline std::unique_ptr<MasterQuestRewardSets> quest_reward_sets_;
  static inline std::unique_ptr<MasterQuestRewards> quest_rewards_;
  static inline std::unique_ptr<MasterItemTypes> item_types_;
  static inline std::unique_ptr<MasterGachas> gachas_;
};
