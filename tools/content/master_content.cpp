/*
 * Builds the development master data as one JSON text and turns such a text into the bytes of a
 * master file. BuildJson creates its tables empty, fills them from constant lists and from row
 * helpers whose values cycle with the id, then passes the whole tree to the run and home content
 * before dumping it. Tables such as Chara and Stages grow with options.scale, while fixed sets
 * such as CharaKind and ItemTypes keep their size. Rows point at each other by id, so a modulus in
 * one loop has to match the row count of the table it points at. EncodeFile is a separate step
 * that takes the finished text.
 */
#include "tools/content/master_content.h"

#include <nlohmann/json.hpp>

#include "data/asset/asset_secret_code.h"
#include "data/master/id_master.h"
#include "framework/util/gzip.h"
#include "tools/content/app_title_content.h"
#include "tools/content/home2_content.h"
#include "tools/content/run2_content.h"
#include "tools/content/run_content.h"
#include "tools/content/home_content.h"

namespace {

using Json = nlohmann::ordered_json;

// One TextSystem row. The pointers refer to string literals, which lets the whole table be
// constexpr and means nothing here owns or frees them.
struct Text {
  // Written out as the row's id. The numbers have gaps (53 and 54 are absent, for example), so a
  // row's position in kTexts cannot stand in for it.
  int id;
  // A slot such as {0} has to appear in both languages, as in text 3, and \n is a line break
  // inside the text.
  const char* ja;
  const char* en;
};

// One row per SYSTEM_TEXT key, and the tutorial's own texts (MasterContent::kScriptOnlyTexts).
constexpr Text kTexts[] = {
    {1, "https://example.com/unkairun/information", "https://example.com/unkairun/information"},
    {2, "https://example.com/unkairun/inquiry", "https://example.com/unkairun/inquiry"},
    {3, "Ver.{0}", "Ver.{0}"},
    {4, "Res.{0}", "Res.{0}"},
    {5, "Master.", "Master."},
    {6, "引き継ぎID", "Transfer ID"},
    {7, "未発行", "Not issued"},
    {8, "キャッシュを削除しますか？", "Clear the cache?"},
    {9, "はじめから", "New game"},
    {10, "ユーザー名", "User name"},
    {11, "ユーザー名を入力してください", "Enter a user name"},
    {12, "生年月日を入力してください", "Enter your birthday"},
    {13, "未入力の項目があります", "Some fields are empty"},
    {14, "入力内容に誤りがあります", "Some entries are not valid"},
    {15, "新規登録", "Sign up"},
    {16, "データ引き継ぎ", "Transfer data"},
    {17, "引き継ぎID", "Transfer ID"},
    {18, "パスワード", "Password"},
    {19, "この名前でよろしいですか？", "Use this name?"},
    {20, "データを引き継ぎますか？", "Transfer the data?"},
    {21, "ユーザーが見つかりません", "The user was not found"},
    {22, "パスワード", "Password"},
    {23, "パスワード（確認）", "Password (again)"},
    {24, "パスワードが一致しません", "The passwords do not match"},
    {25, "引き継ぎIDを発行しました", "The transfer ID has been issued"},
    {26, "発行する", "Issue"},
    {27, "使用できない文字が含まれています", "The text holds characters that cannot be used"},
    {28, "決定", "OK"},
    {29, "戻る", "Back"},
    {30, "確認", "Confirm"},
    {31, "この端末では動画を再生できません", "Videos cannot be played on this device"},
    {32, "動画の準備に失敗しました", "The video could not be prepared"},
    {33, "現在再生できる動画がありません", "No video is available now"},
    {34, "動画を見る", "Watch a video"},
    {35, "あきらめる", "Give up"},
    {36, "もう一度", "Retry"},
    {37, "合成しますか？", "Combine?"},
    {38, "素材のキャラクターはいなくなります", "The material characters will be gone"},
    {39, "報酬を受け取りました", "Reward received"},
    {40, "無料", "Free"},
    {41, "ガチャを引きますか？", "Draw the gacha?"},
    {42, "キャラクターの所持数が上限です", "You hold the most characters you can"},
    {43, "枠を拡張してください", "Please extend your slots"},
    {44, "強化しますか？", "Power up?"},
    {45, "キャラ順", "By character"},
    {46, "レア度順", "By rarity"},
    {47, "総合力順", "By total power"},
    {48, "入手順", "By date got"},
    {49, "スキル順", "By skill"},
    {50, "本当に合成しますか？", "Really combine?"},
    {51, "コインが足りません", "Not enough coins"},
    {52, "キャラクターを購入しますか？", "Buy this character?"},
    {55, "お知らせ", "News"},
    {56, "受け取り済み", "Received"},
    {57, "無期限", "No time limit"},
    {58, "お知らせはありません", "No news"},
    {59, "コイン", "Coins"},
    {60, "距離", "Distance"},
    {61, "タイム", "Time"},
    {62, "ステージを開始しますか？", "Start the stage?"},
    {63, "https://example.com/unkairun/ranking", "https://example.com/unkairun/ranking"},
    {64, "https://example.com/unkairun/help", "https://example.com/unkairun/help"},
    {65, "https://example.com/unkairun", "https://example.com/unkairun"},
    {66, "雲海疾駆 RUN で遊んでいます！", "I am playing Unkai Run!"},
    {69, "https://example.com/unkairun/terms", "https://example.com/unkairun/terms"},
    {73, "動画を見てキャラクターを獲得", "Watch a video to get a character"},
    {74, "当たり！", "You won!"},
    {75, "はずれ…", "No luck..."},
    {76, "https://example.com/unkairun/gacha", "https://example.com/unkairun/gacha"},
    {77, "https://example.com/unkairun/chara", "https://example.com/unkairun/chara"},
    {100, "キャラクター枠を拡張しますか？", "Extend the character slots?"},
    {200, "プレゼント", "Presents"},
    {201, "コイン", "Coins"},
    {202, "ゴールド", "Gold"},
    {203, "キャラクター", "Character"},
    {204, "称号", "Title"},
    {205, "プレゼントはありません", "No presents"},
    {206, "受け取りました", "Received"},
    // The tutorial's lessons, in the order the scripts show them.
    {1000, "ようこそ「雲海疾駆 RUN」へ！\n雲の上をかけぬけるランナーたちの世界です。",
     "Welcome to Unkai Run!\nA world of runners racing over the clouds."},
    {1001, "まずはガチャで、いっしょに走る\n仲間を手に入れましょう。",
     "First, get a partner to run with from the gacha."},
    {1002, "「ガチャ」ボタンをタップしてください。", "Tap the Gacha button."},
    {1100, "はじめてのガチャは無料です。\n光っているボタンをタップしましょう。",
     "Your first draw is free.\nTap the shining button."},
    {1101, "新しい仲間が加わりました！", "A new partner has joined you!"},
    {1102, "「ホームへ」をタップして、\nホームにもどりましょう。", "Tap Home to go back home."},
    {1200, "さっそく走ってみましょう！\n「スタート」をタップしてください。",
     "Let's go for a run!\nTap Start."},
    // Shown by the tutorial's scripts by number (the game names no key for them): at home after a
    // tutorial run that fell short of the goal, and at the start of the run that follows.
    {MasterContent::kTextRunFellShort,
     "ざんねん、ゴールまでたどりつけませんでした。\nもう一度「スタート」をタップして、\nゴールをめざしましょ"
     "う！",
     "Too bad, you did not reach the goal.\nTap Start once more\nand head for the goal!"},
    {1300, "画面をタップするとジャンプします。\n足場のすき間は、タップでとびこえましょう。",
     "Tap the screen to jump.\nJump over the gaps between the floors."},
    {1301,
     "タッチしたままにすると、高くジャンプします。\n指をはなすと、上昇が止まります。\n広いすき間は、長押しで"
     "こえましょう。",
     "Hold the touch to jump higher.\nLet go and the rise stops.\nHold longer for the wide gaps."},
    {1302,
     "うしろに続くのは、あなたの影です。\n影があれば空中でもう一度ジャンプでき、\nくいやスライムの身代わりに"
     "もなります。\nパワーアイテムを取ると影がふえます。",
     "The copies behind you are your shadows.\nEach one gives you another jump in mid-air\nand takes a "
     "stake's or slime's hit for you.\nPower items give you more shadows."},
    {1303,
     "スキルゲージがたまると、右下の\nスキルボタンが使えるようになります。\nタップすると、キャラクターのスキ"
     "ルが発動！",
     "When the skill gauge is full, the skill button\nat the bottom right lights up.\nTap it to use your "
     "character's skill!"},
    {1304,
     "くいやスライムに当たると、影が身代わりになります。\n影がないときは、体力がへってしまいます。\nハンター"
     "が来たら、影をうばわれないよう注意！\nコインを集めながら、ゴールをめざしましょう。",
     "Hit a stake or a slime and a shadow takes it for you;\nwith no shadows left, you lose health.\nWatch "
     "out for the hunter: it steals shadows!\nCollect coins on your way to the goal."},
    {1305,
     "ゴール！おつかれさまでした。\n集めたコインは、キャラクターの強化に使えます。\n「もどる」をタップして、"
     "ホームにもどりましょう。",
     "Goal! Well done.\nThe coins you collect power up your characters.\nTap Back to go home."},
    {MasterContent::kTextJumpsAgain, "もう一度、ジャンプのしかたをおさらいしましょう。",
     "Let's go over the jumps once more."},
    {1400, "走ると、ゴールドが手に入ります。", "Running earns you gold."},
    {1401, "ゴールドでガチャを引いて、仲間をふやしましょう。\n「ガチャ」ボタンをタップしてください。",
     "Draw the gacha with gold to find more partners.\nTap the Gacha button."},
    {1500, "今度はゴールドでガチャを引きます。\n光っているボタンをタップしましょう。",
     "This time you draw with gold.\nTap the shining button."},
    {1501, "仲間がふえました！\n「ホームへ」をタップして、ホームにもどりましょう。",
     "Another partner!\nTap Home to go back home."},
    {1600, "合成では、素材にしたキャラクターの力で\nベースのキャラクターを強くできます。",
     "Combining makes the base character stronger\nwith the power of the material characters."},
    {1601, "合成すると、ベースのキャラクターが\nKPを手に入れます。",
     "A combine gives the base character KP."},
    {1602, "KPをためて、キャラクターを強化しましょう。", "Save up KP to power up your character."},
    {1700, "ホームでは、ほかにもいろいろなことができます。", "There is more to do at home."},
    {1701, "クエストをクリアすると、報酬がもらえます。", "Clear quests to get rewards."},
    {1702, "キャラクターを強化すると、\nもっと速く、高く走れるようになります。",
     "Power up a character to run faster and jump higher."},
    {1703, "強化には、ゴールドとKPを使います。", "Powering up uses gold and KP."},
    {1704, "これでチュートリアルはおしまいです。\n雲海を思いきり走りましょう！",
     "That is the end of the tutorial.\nRun the sea of clouds to your heart's content!"},
    {1800, "ここは合成の画面です。", "This is the combine page."},
    {1801, "素材にするキャラクターを選んで、\n「合成する」をタップしましょう。",
     "Choose the material characters and tap Combine."},
    {1802, "合成のしかたは以上です。", "That is how combining works."},
};

// Indexed by id % 8, so slot 0 belongs to ids 8, 16 and so on, and id 1 gets slot 1. The CharaKind
// profiles use the same index, so reordering the names moves both together.
constexpr const char* kCharaNames[] = {"ソラ", "カゼ",   "ミズハ", "モリオ",
                                       "テツ", "ホムラ", "ツバメ", "ユキ"};
// Parallel to kCharaNames: Chara reads both with one index, so the two arrays must keep the same
// order and eight entries each.
constexpr const char* kCharaNamesEn[] = {"Sora",  "Kaze",   "Mizuha",  "Morio",
                                         "Tetsu", "Homura", "Tsubame", "Yuki"};

// Makes one character row, with n the number of characters in the whole table. The varying columns
// are moduli of the id: id 9 gives name slot 1, rarity 1 + 4 = 5, type 4, base_add_speed 1.2,
// jump_max 20 and power_up_cost 500. Rarity is thus type plus one in each row, and the cost is 100
// times the rarity.
Json Chara(int id, int kind, int n) {
  // In step with the caller's kind, 1 + (id - 1) % 8: ids 1 and 9 are both kind 1 and both take
  // name slot 1, so a character's name agrees with the profile of its kind.
  const int k = id % 8;
  // With more than eight characters the names repeat, so disp_name then gets the id appended to
  // tell the rows apart; "name" stays plain and does repeat. The kui, item and box rectangles are
  // all centred on x 0 (kui: -40 with width 80), and box lies within kui, which lies within item.
  // The atk rectangle instead starts at x 20.
  return Json{{"name", kCharaNamesEn[k]},
              {"id", id},
              {"disp_name", std::string(kCharaNames[k]) + (n > 8 ? std::to_string(id) : "")},
              {"chara_kind", kind},
              {"rarity", 1 + id % 5},
              {"type", id % 5},
              {"atlas", id % 8},
              {"base_add_speed", 1.0 + 0.05 * (id % 5)},
              {"jump_min", 12.0},
              {"jump_max", 20.0 + id % 3},
              {"flight_min", 0.5},
              {"flight_max", 1.5},
              {"power_up_cost", 100 * (1 + id % 5)},
              {"kui_x", -40.0},
              {"kui_y", 0.0},
              {"kui_w", 80.0},
              {"kui_h", 160.0},
              {"item_x", -60.0},
              {"item_y", -20.0},
              {"item_w", 120.0},
              {"item_h", 200.0},
              {"box_x", -30.0},
              {"box_y", 0.0},
              {"box_w", 60.0},
              {"box_h", 150.0},
              {"atk_x", 20.0},
              {"atk_y", 20.0},
              {"atk_w", 90.0},
              {"atk_h", 120.0},
              {"max_sha", 10},
              {"max_spd", 10},
              {"max_jmp", 10},
              {"max_fli", 10},
              {"voice_1", 0},
              {"voice_2", 0},
              {"voice_3", 0},
              {"voice_4", 0}};
}

// Makes one skill row; the five names repeat every five ids, so skill 6 is named like skill 1. Ids
// must start at 1, since id 0 would give the index -1.
Json Skill(int id) {
  static constexpr const char* kNames[] = {"ダッシュ", "マグネット", "バリア", "ハイジャンプ", "シャドウ"};
  static constexpr const char* kKana[] = {"だっしゅ", "まぐねっと", "ばりあ", "はいじゃんぷ", "しゃどう"};
  const int k = (id - 1) % 5;
  // The fixed columns go in first and the loops below append the per-level ones; an ordered object
  // keeps that order in the output.
  Json row{{"id", id},
           {"name", kNames[k]},
           {"kana_name", kKana[k]},
           {"text", std::string(kNames[k]) + "を発動する"},
           {"level_up_text", "効果が上がる"}};
  // Gives 1.25, 1.5, 1.75 and 2.0 for levels 1 to 4. This key has an underscore before the number,
  // while the duration and cooltime keys have none.
  for (int lv = 1; lv <= 4; ++lv) row["level_" + std::to_string(lv)] = 1.0 + 0.25 * lv;
  // Duration rises with the level, from 4 to 7.
  for (int lv = 1; lv <= 4; ++lv) row["duration" + std::to_string(lv)] = 3.0 + lv;
  // Cooltime falls as the level rises: 27, 24, 21, 18. The step of 3 keeps it well above the
  // duration of the same level.
  for (int lv = 1; lv <= 4; ++lv) row["cooltime" + std::to_string(lv)] = 30.0 - 3 * lv;
  return row;
}

// Makes one stage detail row. Only naraku_max depends on the id: details 1, 2 and 3 get 3, 4 and
// 2, so it stays above naraku_min and below yuka_min.
Json StageDetail(int id) {
  // The seven floor_ values are shares that add up to 1 (0.6 + 0.2 + 0.1 + 0.05 + 0.03 + 0.015 +
  // 0.005); raise one and another has to drop to keep that sum.
  Json row{{"id", id},
           {"floor_coin", 0.6},
           {"floor_kuic", 0.2},
           {"floor_kuip", 0.1},
           {"floor_power", 0.05},
           {"floor_rare1", 0.03},
           {"floor_rare2", 0.015},
           {"floor_rare3", 0.005},
           {"lane", 3},
           {"naraku_min", 1},
           {"naraku_max", 2 + id % 3},
           {"yuka_min", 4},
           {"yuka_max", 10},
           {"step_min", 0.0},
           {"step_max", 120.0}};
  // Writes the same three values under three key prefixes: kui1, s3kui1 and s4kui1 are all 0.1, up
  // to 0.3 for number 3. Each set adds up to 0.6.
  for (const char* p : {"", "s3", "s4"}) {
    for (int i = 1; i <= 3; ++i) row[std::string(p) + "kui" + std::to_string(i)] = 0.1 * i;
  }
  // The enemy numbers start at 0, unlike the kui ones, so each prefix gets four keys with 0.05,
  // 0.1, 0.15 and 0.2, half in total.
  for (const char* p : {"", "s3", "s4"}) {
    for (int i = 0; i <= 3; ++i) row[std::string(p) + "enemy" + std::to_string(i)] = 0.05 * (i + 1);
  }
  // The row is complete here: 15 plain columns, 9 kui ones and 12 enemy ones.
  return row;
}

}  // namespace

// Returns the tables as compact JSON. The loops here use no clock and no random numbers, so their
// rows depend on the scale alone.
std::string MasterContent::BuildJson(const Options& options) {
  // A scale of zero or less counts as 1. This keeps the base rows present and also keeps the
  // modulus 3 * s in the Stages loop from being zero.
  const int s = options.scale < 1 ? 1 : options.scale;
  Json root = Json::object();
  // Every key first: an ordered object moves its members when it grows, so references into it are
  // taken only once it has them all.
  for (const char* name :
       {"Chara", "Constants", "ConstantsFloat", "AtlasListBg", "TextSystem", "PowerUpPlaces", "Skill",
        "CharaKind", "StageDetail", "Stages", "TutorialItem", "Enemy", "SkillLevelUpRate", "Titles", "Quests",
        "QuestRewardSets", "QuestRewards", "ItemTypes", "Gachas"}) {
    // An explicit empty array makes a table that gets no rows dump as [] instead of null.
    root[name] = Json::array();
  }

  const int charas = 8 * s;
  Json& chara = root["Chara"];
  // Ids start at 1 and there are at least eight, so the INIT_CHARA_ID of 1 below names an existing
  // row at every scale. The kind runs from 1 to 8 and starts over, with id 9 back at kind 1.
  for (int id = 1; id <= charas; ++id) chara.push_back(Chara(id, 1 + (id - 1) % 8, charas));

  // Keyed by the enum and not by position, so the order of the entries does not matter and a new
  // constant can go in anywhere.
  const std::pair<Id::CONSTANTS, int> constants[] = {
      {Id::CONSTANTS::RESULT_ADS_GOLD_UP_PERCENT, 100},
      {Id::CONSTANTS::NAME_MAX_, 10},
      {Id::CONSTANTS::MAX_CURRENCY, 999999},
      {Id::CONSTANTS::MAX_CREDIT, 99999999},
      {Id::CONSTANTS::MAX_TOTAL_CREDIT, 99999999},
      {Id::CONSTANTS::PLAY_TIME_MAX, 216000},
      {Id::CONSTANTS::PRESENT_BOX_HISTORY_DAY, 30},
      {Id::CONSTANTS::INIT_CHARA_ID, 1},
      {Id::CONSTANTS::GAME_PLAY_TIME, 3600},
      {Id::CONSTANTS::GAME_MAX_LENGTH_HI, 9},
      {Id::CONSTANTS::GAME_MAX_LENGTH, 999999999},
      {Id::CONSTANTS::GAME_MAX_GOLD, 99999},
      {Id::CONSTANTS::BG_CHANGE_TIMING, 3000},
      {Id::CONSTANTS::OPTIONHUNTER_TIMING, 1800},
      {Id::CONSTANTS::AD_COIM_BONUS1, 100},
      {Id::CONSTANTS::AD_COIM_BONUS2, 200},
      {Id::CONSTANTS::AD_COIM_BONUS3, 300},
      {Id::CONSTANTS::AD_COIM_BONUS4, 400},
      {Id::CONSTANTS::AD_COIM_BONUS5, 500},
      {Id::CONSTANTS::AD_POWER_MAX, 5},
      {Id::CONSTANTS::AD_ITEM_LIMITER, 3},
      {Id::CONSTANTS::INIT_CHARA_MAX, 30},
      {Id::CONSTANTS::MAX_CHARA_MAX, 200},
      {Id::CONSTANTS::CHARA_EXTENSION_PRICE, 50},
      {Id::CONSTANTS::CHARA_EXTENSION_COUNT, 10},
  };
  Json& cons = root["Constants"];
  // The enum is cast because the row stores its plain number.
  for (const auto& [id, value] : constants)
    cons.push_back(Json{{"id", static_cast<int>(id)}, {"value", value}});

  // Here the position is the key: the row id is the index plus one, so -900.0 at index 15 becomes
  // id 16. Inserting a value in the middle would shift the id of each one after it.
  const double floats[] = {1.0, 2.0, 1.0, 2.0,  5.0,    3.0,     1.0,  1.5,   1.2,   1.0,   1.0,
                           0.8, 1.6, 8.0, 24.0, -900.0, -1400.0, 0.02, 700.0, 200.0, 240.0, 240.0};
  Json& consf = root["ConstantsFloat"];
  // The bound is written by hand and equals the length of floats; change both together, as a
  // larger bound would read past the array.
  for (int i = 0; i < 22; ++i) consf.push_back(Json{{"id", i + 1}, {"value", floats[i]}});

  Json& bg = root["AtlasListBg"];
  // The atlas cycles through 0, 1 and 2 while the rate keeps growing with the id: 10, 20 and 30 at
  // scale 1.
  for (int id = 1; id <= 3 * s; ++id)
    bg.push_back(Json{{"id", id}, {"atlas", (id - 1) % 3}, {"rate", 10 * id}});

  Json& text = root["TextSystem"];
  for (const Text& t : kTexts) text.push_back(Json{{"id", t.id}, {"ja", t.ja}, {"en", t.en}});
  // Both calls get the table once the rows of kTexts are in it and before the numbered extra rows
  // are added.
  Home2Content::ApplyMasterTexts(text);
  AppTitleContent::ApplyMasterTexts(text);
  // Larger files carry more text rows (ids above the keys the game names).
  for (int i = 0; i < 100 * (s - 1); ++i) {
    // Scale 1 adds none of these; scale 3 adds 200, with ids 10000 to 10199.
    text.push_back(Json{{"id", 10000 + i},
                        {"ja", "追加テキスト" + std::to_string(i)},
                        {"en", "Extra text " + std::to_string(i)}});
  }

  Json& places = root["PowerUpPlaces"];
  for (const char* name : {"影", "速さ", "ジャンプ", "飛行"}) {
    // The id comes from the size before the push, so the four places get 1 to 4 in list order.
    // That order is also the one of the detail panel's place buttons, whose index is the id minus
    // one.
    places.push_back(Json{{"id", static_cast<int>(places.size()) + 1}, {"name", name}});
  }

  Json& skill = root["Skill"];
  for (int id = 1; id <= 5 * s; ++id) skill.push_back(Skill(id));

  Json& kind = root["CharaKind"];
  // Not scaled: the character loop only hands out kinds 1 to 8, however many characters there are.
  // Kind 8 wraps to name slot 0, as character 8 does.
  for (int id = 1; id <= 8; ++id) {
    kind.push_back(Json{{"id", id}, {"profile", std::string(kCharaNames[id % 8]) + "は雲の上を駆ける。"}});
  }

  Json& detail = root["StageDetail"];
  for (int id = 1; id <= 3 * s; ++id) detail.push_back(StageDetail(id));

  Json& stages = root["Stages"];
  // There are twice as many stages as details, so each detail serves two stages: at scale 1,
  // stages 1 and 4 both use detail 1. The modulus must stay equal to the StageDetail row count, or
  // stages would point at rows that do not exist.
  for (int id = 1; id <= 6 * s; ++id) {
    // Each stage names the one before it, which makes a single chain; stage 1 gets 0, an id no
    // stage has.
    stages.push_back(Json{{"title", "ステージ" + std::to_string(id)},
                          {"id", id},
                          {"stage_type", id % 2},
                          {"sort_id", id},
                          {"before_stage", id - 1},
                          {"goal_type", id % 3},
                          {"goal", 1000 * id},
                          {"stage_detail", 1 + (id - 1) % (3 * s)},
                          {"start_at", "2020-01-01 00:00:00"},
                          {"finish_at", "2099-12-31 23:59:59"}});
  }

  Json& tuto = root["TutorialItem"];
  // Six items at every scale, 800 apart from x 800 to 4800. The sixth item wraps back to item_type
  // 1.
  for (int id = 1; id <= 6; ++id) {
    tuto.push_back(Json{{"id", id}, {"item_type", 1 + (id - 1) % 5}, {"xpos", 800.0 * id}, {"ypos", 120.0}});
  }

  Json& enemy = root["Enemy"];
  // The type runs from 0 to 4 while the id starts at 1, so enemy 1 is type 0 and enemy 6, present
  // from scale 2 on, is type 0 again.
  for (int id = 1; id <= 5 * s; ++id) {
    enemy.push_back(Json{{"id", id},
                         {"atlas", 0},
                         {"ae", 0},
                         {"ae_die", 0},
                         {"type", (id - 1) % 5},
                         {"speed", 4.0},
                         {"hispeed", 8.0},
                         {"x", -50.0},
                         {"y", 0.0},
                         {"w", 100.0},
                         {"h", 100.0},
                         {"rate", 0.2},
                         {"rate_hispeed", 0.05}});
  }

  Json& rate = root["SkillLevelUpRate"];
  // Integer division, so the rates are 100, 50, 33 and 25.
  for (int lv = 1; lv <= 4; ++lv) rate.push_back(Json{{"id", lv}, {"level", lv}, {"rate", 100 / lv}});

  Json& titles = root["Titles"];
  for (int id = 1; id <= 5 * s; ++id)
    titles.push_back(Json{{"text", "称号" + std::to_string(id)}, {"id", id}});

  Json& quests = root["Quests"];
  Json& sets = root["QuestRewardSets"];
  Json& rewards = root["QuestRewards"];
  // Fills three tables in one pass, with one id linking them: quest 3 names reward set 3, and
  // reward row 3 belongs to that set. Each quest therefore has exactly one reward in these rows.
  for (int id = 1; id <= 5 * s; ++id) {
    // disp_trigger_id chains the quests in id order; the first gets 0, which is no quest's id. The
    // title's distance and the goal come from the same 1000 * id and have to change together.
    quests.push_back(Json{{"id", id},
                          {"title", std::to_string(1000 * id) + "m 走る"},
                          {"action_type", 1 + id % 3},
                          {"goal", 1000 * id},
                          {"disp_trigger_id", id - 1},
                          {"reward_set_id", id},
                          {"finish_at", "2099-12-31 23:59:59"}});
    sets.push_back(Json{{"id", id}, {"name", "報酬セット" + std::to_string(id)}});
    // Cycles over the four ItemTypes ids, so quest 1 gives type 1, quest 4 type 4 and quest 5 type
    // 1 again. A change in the number of item types needs the same change in this modulus.
    rewards.push_back(Json{{"id", id}, {"reward_set_id", id}, {"item_type_id", 1 + (id - 1) % 4}});
  }

  Json& items = root["ItemTypes"];
  // The list order sets the ids 1 to 4 that the quest rewards refer to, so a new type belongs at
  // the end.
  for (const char* name : {"ゴールド", "コイン", "キャラクター", "称号"}) {
    items.push_back(Json{{"id", static_cast<int>(items.size()) + 1}, {"name", name}});
  }

  Json& gachas = root["Gachas"];
  // These three ids are written out by hand, so moving the rows would not renumber them.
  gachas.push_back(Json{{"name", "ノーマルガチャ"}, {"id", 1}});
  gachas.push_back(Json{{"name", "プレミアムガチャ"}, {"id", 2}});
  gachas.push_back(Json{{"name", "広告ガチャ"}, {"id", 3}});

  // From here on the table references taken above are no longer used, so these calls may add keys
  // to root without leaving one of them dangling.
  Run2Content::AddMaster(root);
  // The run's rows are optional: with run_rows unset this step is skipped and the others still
  // happen.
  if (options.run_rows) RunContent::AddMasterRows(root);
  // Needs the character and text rows in place, because it points existing characters at their
  // picture atlases; the atlas number set in Chara is only a starting value.
  HomeContent::AddMaster(root);
  // Dumping without an indent gives one line of text, and the Japanese stays as UTF-8 instead of
  // being escaped.
  return root.dump();
}

// Turns the JSON text into file bytes, in plain form for a local file and in packed form
// otherwise. The two forms differ from the first byte on, so the reader has to know which one it
// gets.
std::vector<uint8_t> MasterContent::EncodeFile(std::string_view json, bool local) {
  // The text is copied byte for byte, with no terminator added; an empty text gives an empty file.
  if (local) return std::vector<uint8_t>(json.begin(), json.end());
  std::vector<uint8_t> bytes = QvUtil::GZip::Compress(json);
  // Works in place on the compressed bytes, so a reader has to undo this conversion first and
  // unzip afterwards.
  Asset::SecretCode::Convert(bytes);
  return bytes;
}
