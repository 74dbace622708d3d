/*
 * Holds the gacha, stage select, popup, ticker and banner screens as tables, and writes the banner
 * pictures and web pages of the development server. Each layout function returns its layers in the
 * order the game addresses them, and AssetFiles packs the results, with one atlas per sprite list,
 * into named assets in memory. WriteServer works apart from that and goes to disk, while
 * ApplyMasterTexts puts into the master rows the texts that name the pages. Boxes are left,
 * bottom, width and height around a centre origin, with y pointing up.
 */
#include "tools/content/home2_content.h"

#include <array>
#include <filesystem>
#include <string>
#include <utility>

#include "data/ids/resource_id.h"
#include "framework/ae/ae_writer.h"
#include "platform/io/files.h"
#include "tools/content/home2_art.h"
#include "tools/content/master_content.h"
#include "tools/content/placeholder_art.h"

namespace Home2Content {

namespace {

using Home2Art::Box;
using Home2Art::File;
using Home2Art::Kind;
using Home2Art::Layer;

// An empty sprite falls back to the layer's own name, so a third argument is needed only where the
// picture is called something else. The name is copied into sprite before it is moved; the other
// way round the copy would be taken from a moved-from string.
Layer S(std::string name, Box b, std::string sprite = "") {
  if (sprite.empty()) sprite = name;
  return {std::move(name), Kind::SPRITE, b, std::move(sprite)};
}
Layer B(std::string name, Box b, std::string sprite = "") {
  if (sprite.empty()) sprite = name;
  return {std::move(name), Kind::BUTTON, b, std::move(sprite)};
}
// The sprite stays empty because WriteAe does not read it for a TEXT layer.
Layer T(std::string name, Box b, float font = 40) {
  return {std::move(name), Kind::TEXT, b, "", font};
}
Layer N(std::string name, Box b) {
  return {std::move(name), Kind::NEST, b, ""};
}
// Unlike S and B there is no fallback to the name: PLAIN is written as an ordinary SPRITE layer,
// and the empty sprite is what keeps it from showing a picture.
Layer P(std::string name, Box b) {
  return {std::move(name), Kind::PLAIN, b, ""};
}

// The origin is the middle of the screen: x runs from -960 to 960 and y from -540 at the bottom to
// 540 at the top.
constexpr Box kScreen{-960, -540, 1920, 1080};
constexpr Box kUnderHeader{-960, -540, 1920, 980};  // the screen below the header bar (top 100)
constexpr Box kDialog{-720, -430, 1440, 860};
constexpr Box kWhite{-680, -390, 1360, 700};
constexpr Box kTitleBar{-400, 330, 800, 80};
// The left button covers x from -480 to -120 and the right one from 120 to 480. The middle one
// covers -180 to 180 and so overlaps both by 60; a window uses either the pair or the middle
// button alone.
constexpr Box kLeftButton{-480, -400, 360, 110};
constexpr Box kRightButton{120, -400, 360, 110};
constexpr Box kMidButton{-180, -400, 360, 110};

// Black, Dialog, FrameWhite: the dimmer and the window of the dialog atlas.
void Window(File& f) {
  // Callers run this before they push anything else, so these take indexes 0 to 2 and the window's
  // own layers start at 3. A layer added or removed here would shift the indexes of every layout
  // that calls it.
  f.layers.push_back(S("Black", kScreen));
  f.layers.push_back(S("Dialog", kDialog, "Dialog_"));
  f.layers.push_back(S("FrameWhite", kWhite));
}

// Sprite names in the order of the atlas ids.
const std::vector<std::string> kGachaSelectSprites = {"Ad",         "Eleven",  "Frame",   "GachaBotton", "Gold",
                                                      "GoldCoin",   "HomeBack", "Once",   "Percentage",  "Premium",
                                                      "See_Ads",    "QVcoin",   "TimeLeft"};
// The position in the list is the sprite's id, so new names go at the end. One inserted in the
// middle would renumber all that follow, and also change their colours, which WriteAtlas picks by
// index.
const std::vector<std::string> kDialogSprites = {
    "Black", "ButtonCansell", "ButtonClose", "ButtonDraw", "ButtonMix", "ButtonRetry", "ButtonRun",
    "ButtonSelect", "ButtonSpeakerOff", "ButtonSpeakerOn", "ButtonStop", "ButtonToUpStatus", "Dialog_",
    "FrameAll", "FrameBlue", "FrameLong", "FrameMidle", "FrameRing", "FrameWhite", "LockClose", "LockOpen",
    "SortButtonOff", "SortButtonOn", "SortDialog", "TextArrow", "TextCollectKP", "TextGetKP", "TextGoldCoin",
    "TextLv", "TextNextLv", "TextPercent", "TextSkillLv", "TextSkillLvUp", "TextSkillName", "TitleClankCheck",
    "TitleClankResult", "TitleGetReward", "TitleMix", "TitleMixResult", "TitleSkillReport", "TitleStartStage",
    // after the shipped order: a button picture per sort key and direction, so each reads its own word
    "SortDes", "SortDesOn", "SortAs", "SortAsOn", "SortSkill", "SortSkillOn", "SortGet", "SortGetOn",
    "SortKP", "SortKPOn", "SortRarity", "SortRarityOn", "SortChara", "SortCharaOn"};
const std::vector<std::string> kGachaBoxSprites = {"Black",  "Box1",   "Box2",        "GoldChest",    "GoldChest2",
                                                   "ShineA", "ShineB", "SilverChest", "SilverChest2", "White"};
const std::vector<std::string> kTickerSprites = {"Ticker_"};
const std::vector<std::string> kChangeUserNameSprites = {"Black", "Change", "Close", "UserWindow"};
const std::vector<std::string> kMailBoxSprites = {"Black",     "CloseButton",   "CoinButton",    "Frame",      "IconBox",
                                                  "IconCoin",  "IconOpenBox",   "LegalButton",   "MailIcon",   "MailIcon_open",
                                                  "ReceiveBotton", "TitleText", "TitleText02",   "Window"};
// TitleText is a sprite name in the mail and status atlases too, so AssetFiles gives each of the
// three its own words for it.
const std::vector<std::string> kOptionSprites = {"Back", "Black", "Frame", "OffButton", "OffButtonOn",
                                                 "OnButton", "OnButtonOn", "TitleText", "Volume",
                                                 // after the shipped order: the window, with its labels
                                                 "OptionFrame"};
const std::vector<std::string> kQuestListSprites = {
    "Black",        "Box",   "CloseButton", "Frame",  "GetBotton",    "GetBottonComp",     "GetBottonOff", "Quest",
    "QuestTitle",   "ReceiveBotton", "Secret", "SettingUp", "Trophy", "TrophyBotton", "TrophyChangeTitle",
    "TrophyTitle",  "Window"};
const std::vector<std::string> kStageSelectSprites = {"ArrowLeft",   "ArrowRight",    "Construction",
                                                      "Frame",       "FramePlayChara", "HomeBack",
                                                      "PlateAlone",  "StageBotton",   "StageFrameChallenge",
                                                      "StageFrameRanking", "TabMulti"};
const std::vector<std::string> kUpStatusSprites = {"Black", "button1", "Frame2", "KP", "NoButton", "TitleText", "UseKP"};

// The three panels are 520 wide and start at x = -900, -260 and 380, a step of 640 that leaves 120
// between them. They are listed from right to left, Gacha3 first, and that order fixes their layer
// indexes.
File GachaSelectAe() {
  File f;
  // The header bar's band (the header draws before the scene) stays free: the background stops below
  // it, and the way home is in the bottom corner.
  f.layers = {S("Frame", kUnderHeader), B("HomeBack", kHomeBack), N("Gacha3", {380, -360, 520, 760}),
              N("Gacha2", {-260, -360, 520, 760}), N("Gacha1", {-900, -360, 520, 760})};
  return f;
}

// Premium and gold panels (A and B): `kind` names the top picture and the two coin pictures.
File GachaPanelAe(const std::string& kind, const std::string& coin, const std::string& coin_sprite) {
  File f;
  // Names ending in 2 belong to the left half, the single draw under Once; the same names without
  // it belong to the right half, under Eleven. In each half the button is lowest, the word above
  // it and the price above that. The coin's picture is a separate argument because a layer such as
  // GoldCoin2 has no sprite of its own name. All boxes fit in 520 x 760 around zero, the size of
  // the nests in GachaSelectAe.
  f.layers = {S(kind, {-250, 270, 500, 100}),
              B("GachaBotton2", {-240, -330, 230, 120}, "GachaBotton"),
              B("GachaBotton", {10, -330, 230, 120}, "GachaBotton"),
              B("PercentageBotton", {-120, -370, 240, 36}, "Percentage"),
              S("Eleven", {20, -200, 200, 50}),
              S("Once", {-230, -200, 200, 50}),
              S(coin + "2", {-240, -140, 60, 50}, coin_sprite),
              S(coin, {10, -140, 60, 50}, coin_sprite),
              S("GachaAd", {-250, -80, 500, 340}, "Frame"),
              T("white2", {-170, -140, 160, 50}),
              T("white", {80, -140, 160, 50})};
  return f;
}

// One button in the middle replaces the pair of GachaPanelAe. SeeAds and TimeLeft have the same
// box, so they would lie over each other if both were shown.
File GachaCAe() {
  File f;
  f.layers = {S("Ad", {-250, 270, 500, 100}),
              B("GachaBotton", {-115, -330, 230, 120}),
              B("PercentageBotton", {-120, -370, 240, 36}, "Percentage"),
              S("SeeAds", {-200, -190, 400, 50}, "See_Ads"),
              S("TimeLeft", {-200, -190, 400, 50}),
              S("GachaAd", {-250, -80, 500, 340}, "Frame"),
              T("red", {-60, -140, 120, 50})};
  return f;
}

// The cost row reads from left to right as coin, GoldCoinText, arrow, GoldCoinText2, although the
// second text comes first in the layer order. GachaTextFree (y 20 to 220) and GachaText (y 60 to
// 260) overlap, so they are alternatives for one message.
File GachaCheckAe() {
  File f;
  Window(f);
  f.layers.push_back(S("FrameLong", {-500, -120, 1000, 120}));
  f.layers.push_back(S("TitleClankCheck", kTitleBar));
  f.layers.push_back(S("TextGoldCoin", {-480, -100, 80, 80}));
  f.layers.push_back(S("TextArrow", {-60, -100, 120, 80}));
  f.layers.push_back(B("ButtonStop", kLeftButton));
  f.layers.push_back(B("ButtonDraw", kRightButton));
  f.layers.push_back(T("GoldCoinText2", {100, -100, 360, 80}));
  f.layers.push_back(T("GoldCoinText", {-380, -100, 300, 80}));
  f.layers.push_back(T("GachaTextFree", {-600, 20, 1200, 200}));
  f.layers.push_back(T("GachaText", {-600, 60, 1200, 200}));
  return f;
}

// Box2 and Box1 are the lower and upper halves of the box and meet at y = 0, with Shine between
// them in the layer order. There are no markers, so the timeline ends at frame 40.
File GachaBoxAe() {
  File f;
  f.frames = 40;
  f.layers = {S("Black", kScreen), S("Box2", {-300, -300, 600, 300}), S("Shine", {-500, -200, 1000, 700}, "ShineA"),
              S("Box1", {-300, 0, 600, 300}), S("White", {-960, 500, 10, 10})};
  return f;
}

// The result of one draw: a single nested icon in the middle. GachaResultBAe has the same window
// and buttons with eleven icons.
File GachaResultAAe() {
  File f;
  Window(f);
  f.layers.push_back(S("TitleClankResult", kTitleBar));
  f.layers.push_back(B("ButtonRetry", kRightButton));
  f.layers.push_back(B("ButtonClose", kLeftButton));
  f.layers.push_back(N("CharaIcon", {-150, -200, 300, 400}));
  return f;
}

File GachaResultBAe() {
  File f;
  Window(f);
  f.layers.push_back(S("TitleClankResult", kTitleBar));
  f.layers.push_back(B("ButtonRetry", kRightButton));
  f.layers.push_back(B("ButtonClose", kLeftButton));
  // CharaIcon11 ... CharaIcon: six on the top row, five below, read left to right from the last layer.
  for (int k = 10; k >= 0; --k) {
    // The first six icons (k = 0 to 5) fill the top row and the other five the bottom row: k = 10
    // gives row 1, col 4.
    const int row = k < 6 ? 0 : 1, col = k < 6 ? k : k - 6;
    // Icons are 200 wide on a step of 210. The bottom row is moved by 105, half a step, which
    // centres five under six: k = 10 lands at x = -630 + 840 + 105 = 315, and k = 0 at -630.
    const float x = -630 + col * 210 + (row == 1 ? 105 : 0), y = row == 0 ? 40 : -230;
    // The first icon has no number and the others count from 2, so k = 1 is CharaIcon2. Pushing
    // from k = 10 down makes CharaIcon the last layer.
    f.layers.push_back(N(k == 0 ? "CharaIcon" : "CharaIcon" + std::to_string(k + 1), {x, y, 200, 260}));
  }
  return f;
}

// The 10 x 10 boxes of Construction and PlateAlone cover almost nothing, but the layers still hold
// indexes 2 and 3, and those after them depend on that.
File StageSelectAe() {
  File f;
  f.layers = {S("FramePlayChara", {-920, -200, 560, 600}),
              S("TabMulti", {-300, 355, 400, 70}),
              S("Construction", {-900, -520, 10, 10}),
              S("PlateAlone", {-340, 420, 10, 10}),
              B("HomeBack", kHomeBack),
              S("StageFrameChallenge", {-320, -500, 1260, 440}),
              S("StageFrameRanking", {-320, -30, 1260, 360}),
              B("ArrowRight2", {860, 130, 80, 160}, "ArrowRight"),
              B("ArrowRight", {860, -340, 80, 160}, "ArrowRight"),
              B("ArrowLeft2", {-310, 130, 80, 160}, "ArrowLeft"),
              B("ArrowLeft", {-310, -340, 80, 160}, "ArrowLeft")};
  // This is layer 11, so the entries pushed next start at 12. A layer added above would move all
  // eight of them.
  f.layers.push_back(N("CharaIcon", {-800, -80, 320, 400}));
  // Black8 ... Black5: the ranking entries (12-15), Black4 ... Black: the challenge entries (16-19).
  for (int i = 0; i < 8; ++i) {
    const bool ranking = i < 4;
    const int slot = i % 4;
    // Numbers run down from 8 and the last entry has none: i = 0 is Black8, i = 4 is Black4, i = 7
    // is Black. The slots start at x = -210, 50, 310 and 570, and the last ends at 810, clear of
    // the right arrows at 860. The challenge size of 240 x 320 is that of the button in
    // StageNameAe.
    f.layers.push_back(N("Black" + std::string(i == 7 ? "" : std::to_string(8 - i)),
                         {-210.0f + slot * 260, ranking ? 20.0f : -440.0f, 240, ranking ? 300.0f : 320.0f}));
  }
  f.layers.push_back(T("Purple2", {700, 360, 80, 50}, 36));
  f.layers.push_back(T("Purple", {800, 360, 80, 50}, 36));
  f.layers.push_back(T("Green2", {700, -110, 80, 50}, 36));
  f.layers.push_back(T("Green", {800, -110, 80, 50}, 36));
  f.layers.push_back(T("White", {-900, -300, 520, 60}, 36));
  return f;
}

// The content of one stage entry, drawn around zero. Ranking (y 40 to 100) and Challenge (y 60 to
// 120) overlap, so an entry can show only one of them legibly.
File StageNameAe() {
  File f;
  // WriteAe turns these lengths into the ranges 0-7, 8-15 and 16-45. The game may look a range up
  // by name as well as by number, so both the spelling and the order matter.
  f.markers = {{"Out", 8}, {"In", 8}, {"Loop", 30}};
  f.layers = {B("StageBotton", {-120, -160, 240, 320}), T("Ranking", {-110, 40, 220, 60}, 30),
              T("Time2", {-110, -40, 220, 40}, 22), T("Time", {-110, -90, 220, 40}, 22),
              T("Challenge", {-110, 60, 220, 60}, 30)};
  return f;
}

File StageStartAe() {
  File f;
  Window(f);
  f.layers.push_back(S("TitleStartStage", kTitleBar));
  f.layers.push_back(B("ButtonRun", kRightButton));
  f.layers.push_back(B("ButtonStop", kLeftButton));
  f.layers.push_back(T("StageStartText", {-600, -100, 1200, 300}));
  return f;
}

// The two locks share one box and so do the two speakers; each pair is a toggle of which one
// picture at a time should be visible. Moving one of a pair means moving the other, or the button
// would jump when its state changes.
File CharaProfileAe() {
  File f;
  Window(f);
  f.layers.push_back(S("FrameBlue", {-660, -370, 500, 680}));
  f.layers.push_back(B("ButtonClose", {-180, -420, 360, 100}));
  f.layers.push_back(N("CharaIcon", {-600, -60, 380, 360}));
  // The lock toggle is a padlock, as tall as it is wide.
  f.layers.push_back(B("LockOpen", {-590, -210, 120, 120}));
  f.layers.push_back(B("LockClose", {-590, -210, 120, 120}));
  // An area without a picture, to the right of the blue frame: the frame ends at x = -160 and this
  // starts at -120.
  f.layers.push_back(P("CharaProfile_", {-120, -300, 780, 600}));
  f.layers.push_back(T("CharaName", {-640, 320, 460, 60}));
  f.layers.push_back(S("FrameRing", {-130, -310, 10, 10}));
  f.layers.push_back(B("ButtonSpeakerOff", {-400, -200, 160, 100}));
  f.layers.push_back(B("ButtonSpeakerOn", {-400, -200, 160, 100}));
  return f;
}

// Both result rows use the FrameMidle picture, the lower one under the layer name FrameMidle2. The
// skill row is at y = -180 and the KP row at -80, each with its label on the left and its value
// from x = 0.
File CombineAe() {
  File f;
  Window(f);
  f.layers.push_back(S("FrameMidle2", {-660, -180, 1320, 90}, "FrameMidle"));
  f.layers.push_back(S("FrameMidle", {-660, -80, 1320, 90}));
  f.layers.push_back(S("TitleMix", kTitleBar));
  f.layers.push_back(B("ButtonStop", kLeftButton));
  f.layers.push_back(B("ButtonMix", kRightButton));
  f.layers.push_back(S("TextPercent", {260, -180, 60, 80}));
  f.layers.push_back(S("TextGetKP", {-640, -80, 300, 80}));
  f.layers.push_back(S("TextSkillLvUp", {-640, -180, 300, 80}));
  f.layers.push_back(T("SkillLvUpPercent", {0, -180, 240, 80}));
  f.layers.push_back(T("GetKPText", {0, -80, 240, 80}));
  f.layers.push_back(T("Remind", {-600, -290, 1200, 60}, 32));
  f.layers.push_back(T("CombineText", {-600, 250, 1200, 70}));
  // Here even the first icon has a number, CharaIcon1, unlike in the gacha and stage layouts. At
  // 120 wide on a step of 130, ten icons run from x = -650 to 640, inside the 1320 wide window
  // area.
  for (int i = 0; i < 10; ++i)
    f.layers.push_back(N("CharaIcon" + std::to_string(i + 1), {-650.0f + i * 130, 20, 120, 200}));
  return f;
}

// Two rows of a label, a value, an arrow and a second value. The names ending in 2 are the values
// to the right of the arrow, and their row is told by y: -120 for the skill level, 40 for the KP.
File MixAe() {
  File f;
  Window(f);
  f.layers.push_back(S("TextArrow2", {-60, -120, 120, 80}, "TextArrow"));
  f.layers.push_back(S("TextSkillLv", {-640, -120, 240, 80}));
  f.layers.push_back(S("TextArrow", {-60, 40, 120, 80}));
  f.layers.push_back(S("TextCollectKP", {-640, 40, 240, 80}, "TextCollectKP"));
  f.layers.push_back(S("TitleMixResult", kTitleBar));
  // The layer is called plain Button, a name the dialog atlas does not have, so the picture must
  // be given.
  f.layers.push_back(B("Button", kMidButton, "ButtonClose"));
  f.layers.push_back(T("SikillLv2", {100, -120, 300, 80}));
  f.layers.push_back(T("SikillLv", {-380, -120, 300, 80}));
  f.layers.push_back(T("CollectKP2", {100, 40, 300, 80}));
  f.layers.push_back(T("CollectKP", {-380, 40, 300, 80}));
  f.layers.push_back(T("Mixed", {-600, 180, 1200, 80}));
  return f;
}

// Window is not used because the white area of this dialog is FrameAll, a different layer and
// picture in the same box as FrameWhite. The first three indexes still mean dimmer, window and
// inner area.
File SkillAe() {
  File f;
  f.layers = {S("Black", kScreen), S("Dialog", kDialog, "Dialog_"), S("FrameAll", kWhite),
              B("ButtonClose", kMidButton), S("TextNextLv", {-640, -220, 260, 70}), S("TextLv", {-640, 160, 260, 70}),
              S("TextSkillName", {-640, 250, 260, 70}), S("TitleSkillReport", kTitleBar),
              T("NextLvText", {-360, -220, 1000, 70}, 36), T("SkillText", {-640, -120, 1280, 200}, 36),
              T("LvText", {-360, 160, 300, 70}), T("SkillNameText", {-360, 250, 900, 70})};
  return f;
}

// The texts are matched to their labels by height, not by name: CoinText stands on the row of KP
// (y = -20) and QvCoinText on the row of UseKP (y = -120).
File UpstatusAe() {
  File f;
  f.layers = {S("Black", kScreen),  S("Frame2", kDialog),         B("button1", kRightButton),
              B("NoButton", kLeftButton), S("UseKP", {-600, -120, 300, 80}), S("KP", {-600, -20, 300, 80}),
              S("TitleText", kTitleBar), T("CoinText", {-200, -20, 400, 80}), T("QvCoinText", {-200, -120, 400, 80}),
              T("SystemText", {-600, 100, 1200, 160})};
  return f;
}

File CommonDialogAe() {
  File f;
  Window(f);
  f.layers.push_back(B("Button", kMidButton, "ButtonClose"));
  f.layers.push_back(S("TitleMix", kTitleBar));
  f.layers.push_back(T("Mixtext", {-600, -200, 1200, 400}));
  return f;
}

// MailBoxFrame is the list area and Mail the place of one row, both without a picture. The row is
// 1280 x 120, the same size as the Window button in MailAe, and the two should change together.
File MailBoxAe() {
  File f;
  f.layers = {S("Black", kScreen),
              S("Frame", kDialog),
              B("CloseButton", {440, -420, 240, 90}),
              P("MailBoxFrame", {-660, -300, 1320, 600}),
              P("Mail", {-640, 0, 1280, 120}),
              T("NoMail", {-600, -40, 1200, 80}),
              S("TitleText", kTitleBar),
              B("ReceiveBotton", {-680, -420, 360, 90})};
  return f;
}

// The whole row is one button. The five icons have the same 100 x 100 box at its left end, so a
// row reads properly only with one of them visible.
File MailAe() {
  File f;
  f.layers = {B("Window", {-640, -60, 1280, 120}), T("Date", {280, -50, 340, 40}, 26),
              T("Title", {-480, -20, 700, 60}, 34),  S("IconCoin", {-630, -50, 100, 100}),
              S("IconBox", {-630, -50, 100, 100}),   S("IconOpenBox", {-630, -50, 100, 100}),
              S("MailIcon_open", {-630, -50, 100, 100}), S("MailIcon", {-630, -50, 100, 100})};
  return f;
}

// The quest and trophy lists share this window: their titles have the same box, and a button on
// each side of it serves as a tab. The left one is named Quest2 because Quest is already the row
// area, so it has to name its picture.
File QuestListAe() {
  File f;
  f.layers = {S("Black", kScreen),
              S("Frame", kDialog),
              B("CloseButton", {440, -420, 240, 90}),
              B("ReceiveBotton", {-680, -420, 360, 90}),
              B("Quest2", {-660, 330, 300, 80}, "Quest"),
              S("TrophyTitle", {-300, 330, 600, 80}),
              B("TrophyBotton", {360, 330, 300, 80}),
              S("QuestTitle", {-300, 330, 600, 80}),
              P("QuestFrame", {-660, -300, 1320, 600}),
              P("Quest", {-640, 0, 1280, 120})};
  return f;
}

// A row of 1280 x 120, as large as the Quest area of QuestListAe. The three GetBotton pictures are
// states of one button in a single box, and only GetBotton itself is a button layer; the other two
// are plain pictures.
File ContentAe() {
  File f;
  f.layers = {S("Window", {-640, -60, 1280, 120}), S("Box", {-630, -50, 100, 100}),
              S("GetBottonComp", {380, -45, 240, 90}), S("GetBottonOff", {380, -45, 240, 90}),
              B("GetBotton", {380, -45, 240, 90}),  S("Secret", {-500, -20, 600, 60}),
              T("ItemName", {-500, -55, 600, 40}, 26), T("Title", {-500, 0, 700, 50}, 34),
              T("Time", {100, -55, 260, 40}, 24)};
  return f;
}

File RewardAe() {
  File f;
  Window(f);
  f.layers.push_back(S("TitleGetReward", kTitleBar));
  f.layers.push_back(B("ButtonClose", kMidButton));
  f.layers.push_back(T("RewardName", {-600, -240, 1200, 400}, 36));
  f.layers.push_back(T("RewardText", {-600, 200, 1200, 80}));
  return f;
}

// The bars are 40 high, and each has a tap area of 80 around it that leaves 20 above and below:
// for the voice, -110 to -30 around -90 to -50. The lit On and Off pictures lie in the same boxes
// as their buttons. The window asks for OptionFrame because Frame is the picture of the bars here.
File OptionAe() {
  File f;
  f.layers = {S("Black", kScreen),
              S("Frame", kDialog, "OptionFrame"),
              B("BackBtn", {-180, -420, 360, 100}, "Back"),
              B("OnBtn", {-100, -250, 240, 90}, "OnButton"),
              S("OnBtnLighting", {-100, -250, 240, 90}, "OnButtonOn"),
              B("OffBtn", {200, -250, 240, 90}, "OffButton"),
              S("OffBtnLighting", {200, -250, 240, 90}, "OffButtonOn"),
              P("VoTapErea", {-400, -110, 800, 80}),
              S("BtnVoice", {-400, -90, 800, 40}, "Frame"),
              P("SeTapErea", {-400, 30, 800, 80}),
              S("BtnSe", {-400, 50, 800, 40}, "Frame"),
              P("BgTapErea", {-400, 170, 800, 80}),
              S("BtnBgm", {-400, 190, 800, 40}, "Frame"),
              S("TextTitle", kTitleBar, "TitleText")};
  return f;
}

// The knob of a volume bar, centred on zero so that placing it sets its middle. Its 80 units match
// the height of the tap areas in OptionAe.
File BtnOptionTapAe() {
  File f;
  f.layers = {B("Volume", {-40, -40, 80, 80})};
  return f;
}

File SortAe() {
  File f;
  f.layers = {S("Black", kScreen), S("SortDialog", kDialog)};
  // Des, As, then Skill, Get, KP, Rarity, Chara: each Off (tap) and On (shown when chosen).
  const char* order[] = {"DesSortButton", "AsSortButton", "SkillSortButton", "GetSortButton",
                         "KPSortButton",  "RaritySortButton", "CharaSortButton"};
  // Runs parallel to order: entry i of both lists is the same button, and the On picture is found
  // by adding "On" to the name here.
  const char* art[] = {"SortDes", "SortAs", "SortSkill", "SortGet", "SortKP", "SortRarity", "SortChara"};
  // Each round adds two layers after the first two, so Off is at index 2 + 2i and On at 3 + 2i.
  // KP, with i = 4, gets 10 and 11.
  for (int i = 0; i < 7; ++i) {
    const bool is_order = i < 2;
    // The sort keys run from right to left: i = 2 gives x = -600 + 4 * 240 = 360 and i = 6 gives
    // -600. The two directions have a lower row to themselves.
    const float x = is_order ? (i == 0 ? 100.0f : -400.0f) : -600.0f + (6 - i) * 240;
    const float y = is_order ? -150.0f : 100.0f;
    // Both pictures have the same box, and On follows Off so that it covers it. Only Off is a
    // button.
    f.layers.push_back(B(std::string(order[i]) + "Off", {x, y, 220, 100}, art[i]));
    f.layers.push_back(S(std::string(order[i]) + "On", {x, y, 220, 100}, std::string(art[i]) + "On"));
  }
  f.layers.push_back(B("ButtonSelect", kRightButton));
  f.layers.push_back(B("ButtonCansell", kLeftButton));
  return f;
}

// TrophyBotton is just the place of a list row here. Its 960 x 100 is the size of the button in
// TrophyAe, which holds what a row shows.
File TrophyChangeAe() {
  File f;
  f.layers = {S("Black", kScreen),  S("Frame", kDialog, "Frame"), B("CloseButton", {-180, -420, 360, 90}),
              S("TrophyChangeTitle", kTitleBar), P("TrophyBottonFrame", {-500, -300, 1000, 600}),
              P("TrophyBotton", {-480, 0, 960, 100})};
  return f;
}

File TrophyAe() {
  File f;
  f.layers = {B("TrophyBotton", {-480, -50, 960, 100}), S("SettingUp", {-470, -40, 80, 80}),
              T("Title", {-380, -40, 800, 80})};
  return f;
}

// The name row (y = 250) and the title row (y = 130) each have their own button with the shared
// Change picture. Their texts end at x = 280, 20 short of the buttons at 300.
File ChangeUserNameAe() {
  File f;
  f.layers = {S("Black", kScreen),
              S("user_name_Window", kDialog, "UserWindow"),
              B("user_close_Botton", {-180, -420, 360, 90}, "Close"),
              B("User_change_Botton", {300, 250, 300, 90}, "Change"),
              B("Trophy_change_Botton", {300, 130, 300, 90}, "Change"),
              T("Distance", {-600, -300, 1200, 60}, 36),
              T("Coin", {-600, -200, 1200, 60}, 36),
              T("PlayTime", {-600, -100, 1200, 60}, 36),
              T("QVID", {-600, 0, 1200, 60}, 36),
              T("UserName", {-600, 250, 880, 90}),
              T("title", {-600, 130, 880, 90})};
  return f;
}

// The line starts at the frame's left edge plus half the margin the ticker keeps, and runs right; the
// mask (started before the frame is drawn, ended at its own layer) keeps a sliding line inside the strip.
std::vector<uint8_t> TickerAe() {
  constexpr Box frame = kTickerStrip;
  constexpr int last = 30;
  // The model is built directly because Home2Art's tables have no mask kind and no way to set a
  // text's alignment or anchor.
  Qv::AeModel m = UiContent::NewModel(last);
  m.layers.push_back(UiContent::Still("TickerFrame", Qv::AeLayerKind::SPRITE, "Ticker_", frame, last));
  // The box is only 10 wide, since the line is placed by its left end and runs on past it; the
  // mask, not this box, bounds what is seen.
  Qv::AeLayerDef text = UiContent::Caption("TickerText", {frame.x + 17, frame.y, 10, frame.h}, 32, last);
  text.align = 1;  // left
  text.frames[0].XX = frame.x + 17;
  text.frames[0].YX = -1;  // the line's left end on the anchor
  m.layers.push_back(text);
  m.layers.push_back(UiContent::Still("TickerMask", Qv::AeLayerKind::MASK, "Ticker_", frame, last));
  return Qv::AeWriter::Write(m);
}

// An entry of the home's banner strip: the strip lays its entries out from its top edge, in the middle
// of its width. The picture (800 x 240, its words clear of its edges) hangs from there a little taller
// than the strip's 160, so only its plain edges are trimmed.
File BannerAe() {
  // With the strip's top edge at y = 0 and its bottom at -160, the picture reaches from 20 down to
  // -175, so 20 units are cut at the top and 15 at the bottom.
  File f;
  f.layers = {B("BannerButton", {-333, -175, 666, 195}, "")};
  return f;
}

}  // namespace

// Builds every asset anew in memory on each call and writes nothing to disk. An atlas and an Ae
// file may have the same name, as with GachaSelect.bytes; the group tells them apart.
std::vector<LoaderContent::AssetFile> AssetFiles() {
  using Home2Art::WriteAe;
  using Home2Art::WriteAtlas;
  using Words = std::vector<std::pair<std::string, std::string>>;
  // Cells are 96 x 24 unless given; the ticker asks for 1200 x 60 because its one picture is a
  // long strip. A call that passes words has to spell out the size too, as the arguments go by
  // position.
  auto atlas = [](Id::Atlas id, const char* name, const std::vector<std::string>& sprites, int w = 96,
                  int h = 24, const Words& words = {}) {
    return LoaderContent::AssetFile{Asset::Group::Atlas, static_cast<int32_t>(id), name,
                                    WriteAtlas(sprites, w, h, words)};
  };
  // Takes a layout and serialises it. The ticker does not go through here because TickerAe already
  // returns bytes.
  auto ae = [](Id::Ae id, const char* name, const File& f) {
    return LoaderContent::AssetFile{Asset::Group::Ae, static_cast<int32_t>(id), name, WriteAe(f)};
  };
  return {
      atlas(Id::Atlas::GachaSelect, "GachaSelect.bytes", kGachaSelectSprites),
      atlas(Id::Atlas::Dialog, "Dialog.bytes", kDialogSprites),
      atlas(Id::Atlas::GachaBox, "GachaBox.bytes", kGachaBoxSprites),
      atlas(Id::Atlas::Ticker, "Ticker.bytes", kTickerSprites, 1200, 60),
      atlas(Id::Atlas::ChangeUserName, "ChangeUserName.bytes", kChangeUserNameSprites),
      atlas(Id::Atlas::MailBox, "MailBox.bytes", kMailBoxSprites, 96, 24,
            {{"TitleText", "プレゼント"}, {"TitleText02", "受け取り履歴"}}),
      atlas(Id::Atlas::Option, "Option.bytes", kOptionSprites, 96, 24, {{"TitleText", "オプション"}}),
      atlas(Id::Atlas::QuestList, "QuestList.bytes", kQuestListSprites),
      atlas(Id::Atlas::StageSelect, "StageSelect.bytes", kStageSelectSprites),
      atlas(Id::Atlas::UpStatus, "UpStatus.bytes", kUpStatusSprites, 96, 24, {{"TitleText", "強化"}}),
      ae(Id::Ae::GachaSelect, "GachaSelect.bytes", GachaSelectAe()),
      ae(Id::Ae::GachaA, "GachaA.bytes", GachaPanelAe("Premium", "QVcoin", "QVcoin")),
      ae(Id::Ae::GachaB, "GachaB.bytes", GachaPanelAe("Gold", "GoldCoin", "GoldCoin")),
      ae(Id::Ae::GachaC, "GachaC.bytes", GachaCAe()),
      ae(Id::Ae::GachaCheck, "GachaCheck.bytes", GachaCheckAe()),
      ae(Id::Ae::GachaBox, "GachaBox.bytes", GachaBoxAe()),
      ae(Id::Ae::GachaResultA, "GachaResultA.bytes", GachaResultAAe()),
      ae(Id::Ae::GachaResultB, "GachaResultB.bytes", GachaResultBAe()),
      ae(Id::Ae::StageSelect, "StageSelect.bytes", StageSelectAe()),
      ae(Id::Ae::StageName, "StageName.bytes", StageNameAe()),
      ae(Id::Ae::StageStart, "StageStart.bytes", StageStartAe()),
      ae(Id::Ae::CharaProfile, "CharaProfile.bytes", CharaProfileAe()),
      ae(Id::Ae::Combine, "Combine.bytes", CombineAe()),
      ae(Id::Ae::Mix, "Mix.bytes", MixAe()),
      ae(Id::Ae::Skill, "Skill.bytes", SkillAe()),
      ae(Id::Ae::Upstatus, "Upstatus.bytes", UpstatusAe()),
      ae(Id::Ae::CommonDialog, "CommonDialog.bytes", CommonDialogAe()),
      ae(Id::Ae::MailBox, "MailBox.bytes", MailBoxAe()),
      ae(Id::Ae::Mail, "Mail.bytes", MailAe()),
      ae(Id::Ae::QuestList, "QuestList.bytes", QuestListAe()),
      ae(Id::Ae::Content, "Content.bytes", ContentAe()),
      ae(Id::Ae::Reward, "Reward.bytes", RewardAe()),
      ae(Id::Ae::Option, "Option.bytes", OptionAe()),
      ae(Id::Ae::BtnOptionTap, "BtnOptionTap.bytes", BtnOptionTapAe()),
      ae(Id::Ae::Sort, "Sort.bytes", SortAe()),
      ae(Id::Ae::TrophyChange, "TrophyChange.bytes", TrophyChangeAe()),
      ae(Id::Ae::Trophy, "Trophy.bytes", TrophyAe()),
      ae(Id::Ae::ChangeUserName, "ChangeUserName.bytes", ChangeUserNameAe()),
      {Asset::Group::Ae, static_cast<int32_t>(Id::Ae::Ticker), "Ticker.bytes", TickerAe()},
      ae(Id::Ae::Banner, "Banner.bytes", BannerAe()),
  };
}

// WriteServer cuts the last four characters off each name to get its label, so a name must end in
// a dot and three letters.
std::vector<std::string> BannerFiles() {
  return {"home_01.png", "gacha_1.png", "gacha_2.png", "gacha_tutorial.png", "gacha_3.png"};
}

namespace {

// One static page: name is the file name under web, title fills both the title and the heading,
// and body is the paragraph.
struct Page {
  const char* name;
  const char* title;
  const char* body;
};
// Texts 63, 64, 76 and 77 in kTexts refer to four of these pages by file name, so a page renamed
// here has to be renamed there.
constexpr Page kPages[] = {
    {"help.html", "ヘルプ", "雲の上を駆け抜けて、できるだけ遠くまで進もう。"},
    {"ranking.html", "ランキング", "今週のランキングは開発サーバーでは空です。"},
    {"gacha.html", "提供割合", "各キャラクターの提供割合（開発用）。"},
    {"chara.html", "キャラクター", "キャラクターのプロフィール（開発用）。"},
    {"news.html", "お知らせ", "開発サーバーからのお知らせです。"},
};

// One row of the master texts in two languages, with {0}, {1} and so on as places for values.
struct Text {
  int id;
  const char* ja;
  const char* en;
};
// Both languages of a row must use the same placeholders, with the same meaning for each number.
// The page names are the same in both columns because they are addresses, not words.
constexpr Text kTexts[] = {
    {41, "{0}を{1}回引きますか？", "Draw {0} {1} times?"},
    {42, "キャラクターの所持数が上限です（{0}/{1}）", "Your character box is full ({0}/{1})"},
    {43, "キャラクターの所持数が上限です（{0}/{1}）\nこれ以上拡張できません", "Your character box is full ({0}/{1})\nIt cannot grow any more"},
    {44, "{0}を強化しますか？", "Power up {0}?"},
    {59, "獲得ゴールド {0}", "Gold earned {0}"},
    {60, "最高距離 {0}", "Best distance {0}"},
    {61, "プレイ時間 {0}:{1}:{2}", "Play time {0}:{1}:{2}"},
    {62, "{0}を開始しますか？", "Start {0}?"},
    {63, "ranking.html", "ranking.html"},
    {64, "help.html", "help.html"},
    {76, "gacha.html?id=", "gacha.html?id="},
    {77, "chara.html?id=", "chara.html?id="},
    {201, "コイン {0}枚", "Coins {0}"},
    {202, "ゴールド {0}枚", "Gold {0}"},
    {203, "キャラクター {0}体", "Characters {0}"},
    {204, "称号 {0}個", "Titles {0}"},
};

// The profile page opened for a character (chara.html?id=<character id>): its name as the title and its
// kind's profile line, from the development master data the server serves.
std::string CharaPageScript() {
  // The master data is built once more here, so the page has the same names and profiles as long
  // as the server uses the same options.
  const auto master = nlohmann::json::parse(MasterContent::BuildJson({.scale = 1, .run_rows = true}));
  // Maps a kind's id to its profile line. Ids become strings because JSON object keys are strings;
  // a missing field gives an empty profile instead of an exception.
  nlohmann::json profiles = nlohmann::json::object();
  for (const auto& k : master.value("CharaKind", nlohmann::json::array()))
    profiles[std::to_string(k.value("id", 0))] = k.value("profile", "");
  nlohmann::json table = nlohmann::json::object();
  // Each character becomes an array of two strings, name and profile, which the script reads as
  // c[0] and c[1]. A character whose kind is not found gets an empty profile.
  for (const auto& c : master.value("Chara", nlohmann::json::array()))
    table[std::to_string(c.value("id", 0))] = {c.value("disp_name", ""),
                                               profiles.value(std::to_string(c.value("chara_kind", 0)), "")};
  // The id from the address is a string and so matches the keys directly. With an unknown or
  // absent id, c is undefined and the page keeps its general title and text. querySelector takes
  // the first paragraph, which is the body and not the empty one after it.
  return "const charas=" + table.dump() +
         ";const c=charas[new URLSearchParams(location.search).get('id')];"
         "if(c){document.querySelector('h1').textContent=c[0];"
         "document.querySelector('p').textContent=c[1];}";
}

}  // namespace

// Merges kTexts into the master rows in place. Running it twice gives the same rows as running it
// once, since the second pass finds every id.
void ApplyMasterTexts(nlohmann::ordered_json& rows) {
  for (const Text& t : kTexts) {
    bool replaced = false;
    // The loop does not stop at a match, so rows that share an id are all overwritten. Other
    // fields of a row stay as they are, and a row without an id reads as -1, which no text uses.
    for (auto& row : rows) {
      if (row.value("id", -1) != t.id) continue;
      row["ja"] = t.ja;
      row["en"] = t.en;
      replaced = true;
    }
    if (!replaced) rows.push_back(nlohmann::ordered_json{{"id", t.id}, {"ja", t.ja}, {"en", t.en}});
  }
}

// Fills dir/banner and dir/web, and stops at the first failure with false and, if error is not
// null, a message. Files written before that stay on disk; a new run writes them again.
bool WriteServer(const std::string& dir, std::string* error) {
  const std::string banner = dir + "/banner", web = dir + "/web";
  if (!Platform::Files::CreateDirectories(banner) || !Platform::Files::CreateDirectories(web)) {
    if (error) *error = "cannot make " + banner + " or " + web;
    return false;
  }
  // Four colours serve five banners, so the fifth takes the first colour again through the modulo
  // below.
  const std::array<std::array<uint8_t, 3>, 4> colours = {{{60, 120, 190}, {190, 150, 40}, {150, 60, 170}, {60, 160, 90}}};
  const auto files = BannerFiles();
  for (size_t i = 0; i < files.size(); ++i) {
    // Drops the extension: "gacha_1.png" is labelled "gacha_1".
    std::string label = files[i].substr(0, files[i].size() - 4);
    if (!PlaceholderArt::WriteLabelPng(banner + "/" + files[i], label, 256, 96, colours[i % colours.size()])) {
      if (error) *error = "cannot write " + files[i];
      return false;
    }
  }
  for (const Page& p : kPages) {
    // By default a page shows its own query string in the paragraph with id q, which makes the id
    // it was opened with visible.
    std::string script = "document.getElementById('q').textContent=location.search;";
    // The comparison goes through string_view because comparing two char pointers would test
    // addresses, not text. The character script replaces the default one, so that page leaves q
    // empty.
    if (std::string_view(p.name) == "chara.html") script = CharaPageScript();
    // The script stands at the end of the body, after the heading and paragraphs it looks up; run
    // earlier, it would not find them.
    const std::string html =
        std::string("<!doctype html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>") + p.title +
        "</title></head><body style=\"font-family:sans-serif;background:#f4f6fb\"><h1>" + p.title +
        "</h1><p>" + p.body + "</p><p id=\"q\"></p><script>" + script + "</script></body></html>\n";
    if (!Platform::Files::AtomicWrite(web + "/" + p.name,
                                      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(html.data()), html.size()))) {
      if (error) *error = std::string("cannot write ") + p.name;
      return false;
    }
  }
  return true;
}

}  // namespace Home2Content
