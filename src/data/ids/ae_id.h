/*
 * Gives names to positions inside the Ae files, so that code can ask for a marker or layer by
 * struct and constant instead of by a bare number. It holds constants only and keeps no state. A
 * constant has meaning only together with its own file, since one name can have several numbers:
 * CharaIcon is 5 in CharaProfile and 11 in StageSelect. The compiler accepts a constant from the
 * wrong struct, or a marker where a layer is wanted.
 */
#pragma once
// Marker and layer indices of the Ae files, one struct per file. Markers count from 0 in the file's
// marker order, then layers count from 0 in the file's layer order (the index for Qv::AePlayer::Item).
// Skill effect files Skill_Effect_<X> have the structs Effect_<X>; HomeBG names a file with no id.
// The constants are plain integers: they must agree with the files, which the content tests check.

#include <cstdint>

namespace AeId {

struct Banner {
  // layers
  static constexpr int32_t BannerButton = 0;
};

struct BtnOptionTap {
  // layers
  static constexpr int32_t Volume = 0;
};

// Three buttons have a text three places further on: WatchAdButton 3 and AdText 6, UseQvcoinButton
// 4 and QvCoinText 7, UseCoinButton 5 and CoinText 8.
struct BuyChara {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Frame = 1;
  static constexpr int32_t NoButton = 2;
  static constexpr int32_t WatchAdButton = 3;
  static constexpr int32_t UseQvcoinButton = 4;
  static constexpr int32_t UseCoinButton = 5;
  static constexpr int32_t AdText = 6;
  static constexpr int32_t QvCoinText = 7;
  static constexpr int32_t CoinText = 8;
  static constexpr int32_t UpStatusTitleTeax = 9;
  static constexpr int32_t TitleText = 10;
};

// Capitals vary from name to name, as in user_close_Botton and User_change_Botton, and C++ tells
// them apart, so copy a name exactly as it stands.
struct ChangeUserName {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t user_name_Window = 1;
  static constexpr int32_t user_close_Botton = 2;
  static constexpr int32_t User_change_Botton = 3;
  static constexpr int32_t Trophy_change_Botton = 4;
  static constexpr int32_t Distance = 5;
  static constexpr int32_t Coin = 6;
  static constexpr int32_t PlayTime = 7;
  static constexpr int32_t QVID = 8;
  static constexpr int32_t UserName = 9;
  static constexpr int32_t title = 10;
};

// One number has two meanings here: 4 is the marker CharaSelectSmall and also the layer CharaAE.
struct CharaIcon {
  // markers
  static constexpr int32_t Home = 0;
  // Inside this struct the plain name CharaProfile means this marker; the struct of that name has
  // to be written AeId::CharaProfile.
  static constexpr int32_t CharaProfile = 1;
  static constexpr int32_t GachaResultA = 2;
  static constexpr int32_t CharaSelectBig = 3;
  static constexpr int32_t CharaSelectSmall = 4;
  static constexpr int32_t GachaResultB = 5;
  static constexpr int32_t Combine = 6;
  static constexpr int32_t StageSelect = 7;
  // layers
  static constexpr int32_t IconBlue = 0;
  static constexpr int32_t IconSilver = 1;
  static constexpr int32_t IconGold = 2;
  static constexpr int32_t IconRainbow = 3;
  static constexpr int32_t CharaAE = 4;
  static constexpr int32_t CharaPos = 5;
  static constexpr int32_t KPFrame = 6;
  static constexpr int32_t MaxKPText = 7;
  static constexpr int32_t KPText = 8;
  static constexpr int32_t LockClose = 9;
  static constexpr int32_t ChangeButton = 10;
  static constexpr int32_t SelectBlue = 11;
  // The number in a Star name runs against the index: index = 16 - number, so Star4 is 12 and
  // Star1 is 15.
  static constexpr int32_t Star4 = 12;
  static constexpr int32_t Star3 = 13;
  static constexpr int32_t Star2 = 14;
  static constexpr int32_t Star1 = 15;
  static constexpr int32_t New = 16;
  // SelectBlue is not beside these two but at 11, so the Select layers cannot be walked as one
  // range.
  static constexpr int32_t SelectBlack = 17;
  static constexpr int32_t SelectRed = 18;
};

// The two states of the lock and of the speaker are separate layers, side by side: LockOpen 6 and
// LockClose 7, ButtonSpeakerOff 11 and ButtonSpeakerOn 12.
struct CharaProfile {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameWhite = 2;
  static constexpr int32_t FrameBlue = 3;
  static constexpr int32_t ButtonClose = 4;
  static constexpr int32_t CharaIcon = 5;
  static constexpr int32_t LockOpen = 6;
  static constexpr int32_t LockClose = 7;
  // C++ forbids a static data member with the name of its own class, hence the trailing
  // underscore.
  static constexpr int32_t CharaProfile_ = 8;
  static constexpr int32_t CharaName = 9;
  static constexpr int32_t FrameRing = 10;
  static constexpr int32_t ButtonSpeakerOff = 11;
  static constexpr int32_t ButtonSpeakerOn = 12;
};

// Markers run In, Loop, Out as in Home. SignUp, Output, TakeOver and UserSetting run Out, Loop,
// In, so an In of 0 taken from here would select Out there.
struct CharaSelect {
  // markers
  static constexpr int32_t In = 0;
  static constexpr int32_t Loop = 1;
  static constexpr int32_t Out = 2;
  // layers
  static constexpr int32_t SortBase = 0;
  static constexpr int32_t SortButton = 1;
  static constexpr int32_t CombineFrame = 2;
  static constexpr int32_t SelectFrame = 3;
  static constexpr int32_t HaveMaxButtonPos = 4;
  static constexpr int32_t HaveMaxButton01 = 5;
  static constexpr int32_t MenuSelect = 6;
  static constexpr int32_t MenuCombine = 7;
  static constexpr int32_t MenuHome = 8;
  static constexpr int32_t TextSort = 9;
  // Each Max text lies two places before its partner: TextSelectMax 10 and TextSelect 12,
  // TextHaveMax 11 and TextHave 13.
  static constexpr int32_t TextSelectMax = 10;
  static constexpr int32_t TextHaveMax = 11;
  static constexpr int32_t TextSelect = 12;
  static constexpr int32_t TextHave = 13;
  static constexpr int32_t CombineMenu = 14;
  static constexpr int32_t CharaProfile = 15;
  static constexpr int32_t LvUpText = 16;
  static constexpr int32_t KPText = 17;
  static constexpr int32_t CharaText = 18;
  static constexpr int32_t CharaName = 19;
  static constexpr int32_t CharaAE2 = 20;
  static constexpr int32_t CharaAE1 = 21;
  static constexpr int32_t Scroll = 22;
};

// load_00 is 0 here but 5 in CharaTypeB and CharaTypeC, so code that handles the three types alike
// has to take the index from the right struct.
struct CharaTypeA {
  // layers
  static constexpr int32_t load_00 = 0;
};

// Index and suffix add up to 5: load_05 is 0, load_02 is 3 and load_00 is 5. Stepping the index up
// steps the suffix down.
struct CharaTypeB {
  // layers
  static constexpr int32_t load_05 = 0;
  static constexpr int32_t load_04 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_02 = 3;
  static constexpr int32_t load_01 = 4;
  static constexpr int32_t load_00 = 5;
};

// The values equal those of CharaTypeB, but nothing ties the two lists together; a new layer order
// in one file changes only that file's struct.
struct CharaTypeC {
  // layers
  static constexpr int32_t load_05 = 0;
  static constexpr int32_t load_04 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_02 = 3;
  static constexpr int32_t load_01 = 4;
  static constexpr int32_t load_00 = 5;
};

struct ChargeMax {
  // layers
  static constexpr int32_t SkillFlash = 0;
};

// Similar words in another order are other layers: TextGetKP is 9 and GetKPText is 12.
struct Combine {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameWhite = 2;
  static constexpr int32_t FrameMidle2 = 3;
  static constexpr int32_t FrameMidle = 4;
  static constexpr int32_t TitleMix = 5;
  static constexpr int32_t ButtonStop = 6;
  static constexpr int32_t ButtonMix = 7;
  static constexpr int32_t TextPercent = 8;
  static constexpr int32_t TextGetKP = 9;
  static constexpr int32_t TextSkillLvUp = 10;
  static constexpr int32_t SkillLvUpPercent = 11;
  static constexpr int32_t GetKPText = 12;
  static constexpr int32_t Remind = 13;
  static constexpr int32_t CombineText = 14;
  // Here the numbers rise with the index: index = 14 + number, so CharaIcon1 is 15 and CharaIcon10
  // is 24. GachaResultB runs the other way, so a loop written for one file picks the wrong icons
  // in the other.
  static constexpr int32_t CharaIcon1 = 15;
  static constexpr int32_t CharaIcon2 = 16;
  static constexpr int32_t CharaIcon3 = 17;
  static constexpr int32_t CharaIcon4 = 18;
  static constexpr int32_t CharaIcon5 = 19;
  static constexpr int32_t CharaIcon6 = 20;
  static constexpr int32_t CharaIcon7 = 21;
  static constexpr int32_t CharaIcon8 = 22;
  static constexpr int32_t CharaIcon9 = 23;
  static constexpr int32_t CharaIcon10 = 24;
};

// Black, Dialog and FrameWhite at 0, 1 and 2 also open CharaProfile, Combine, GachaCheck, Mix,
// Reward and StageStart. The likeness ends there: 3 is Button here, TextArrow2 in Mix and
// TitleGetReward in Reward.
struct CommonDialog {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameWhite = 2;
  static constexpr int32_t Button = 3;
  static constexpr int32_t TitleMix = 4;
  static constexpr int32_t Mixtext = 5;
};

// The R names come first with index = number - 1, then the L names with index = number + 2:
// Moj_Dot_R3 is 2 and Moj_Dot_L3 is 5.
struct Connection {
  // layers
  static constexpr int32_t Moj_Dot_R1 = 0;
  static constexpr int32_t Moj_Dot_R2 = 1;
  static constexpr int32_t Moj_Dot_R3 = 2;
  static constexpr int32_t Moj_Dot_L1 = 3;
  static constexpr int32_t Moj_Dot_L2 = 4;
  static constexpr int32_t Moj_Dot_L3 = 5;
  static constexpr int32_t Moj_Connect = 6;
};

// Three layers share the stem GetBotton, and the plain name is the last of them, at 4.
struct Content {
  // layers
  static constexpr int32_t Window = 0;
  static constexpr int32_t Box = 1;
  static constexpr int32_t GetBottonComp = 2;
  static constexpr int32_t GetBottonOff = 3;
  static constexpr int32_t GetBotton = 4;
  static constexpr int32_t Secret = 5;
  static constexpr int32_t ItemName = 6;
  static constexpr int32_t Title = 7;
  static constexpr int32_t Time = 8;
};

// The first three count down as the index goes up: Cd3 is 0 and Cd1 is 2. CdT1 and CdT2 are apart,
// at 4 and 7, so their numbers are no offset.
struct Countdown {
  // layers
  static constexpr int32_t Cd3 = 0;
  static constexpr int32_t Cd2 = 1;
  static constexpr int32_t Cd1 = 2;
  static constexpr int32_t CdS = 3;
  static constexpr int32_t CdT1 = 4;
  static constexpr int32_t CdA = 5;
  static constexpr int32_t CdR = 6;
  static constexpr int32_t CdT2 = 7;
};

// The bar takes five layers in a row, bar_base 1, bar 2 and the covers 3 to 5, so no single index
// reaches all of it.
struct Download {
  // layers
  static constexpr int32_t BG = 0;
  static constexpr int32_t bar_base = 1;
  static constexpr int32_t bar = 2;
  static constexpr int32_t bar_cover_c2 = 3;
  static constexpr int32_t bar_cover_c = 4;
  static constexpr int32_t bar_cover_m = 5;
  static constexpr int32_t Logo = 6;
  static constexpr int32_t Notice = 7;
  static constexpr int32_t Count = 8;
  static constexpr int32_t Comment = 9;
};

// The number in the name gives no rule for the index, as the order is 1, 5, 2, 6, 3, 4. A loop
// over DmgFire1 to DmgFire6 needs the constants: DmgFire5 is 1, not 4.
struct EfFire {
  // layers
  static constexpr int32_t DmgFire1 = 0;
  static constexpr int32_t DmgFire5 = 1;
  static constexpr int32_t DmgFire2 = 2;
  static constexpr int32_t DmgFire6 = 3;
  static constexpr int32_t DmgFire3 = 4;
  static constexpr int32_t DmgFire4 = 5;
};

// The order is 1, 6, 2, 5, 3, 4 and differs from EfFire: index 1 is DmgNormal6 here and DmgFire5
// there.
struct EfNormal {
  // layers
  static constexpr int32_t DmgNormal1 = 0;
  static constexpr int32_t DmgNormal6 = 1;
  static constexpr int32_t DmgNormal2 = 2;
  static constexpr int32_t DmgNormal5 = 3;
  static constexpr int32_t DmgNormal3 = 4;
  static constexpr int32_t DmgNormal4 = 5;
};

// Here the index is number - 1, and there are four layers instead of six, so the indices 4 and 5
// of EfFire and EfNormal have no match.
struct EfWater {
  // layers
  static constexpr int32_t DmgWater1 = 0;
  static constexpr int32_t DmgWater2 = 1;
  static constexpr int32_t DmgWater3 = 2;
  static constexpr int32_t DmgWater4 = 3;
};

// GachaB has the same layout with other names at 0, 6 and 7, so the remaining eight indices agree.
// GachaC does not follow it: GachaBotton is 2 here and 1 there.
struct GachaA {
  // layers
  static constexpr int32_t Premium = 0;
  static constexpr int32_t GachaBotton2 = 1;
  static constexpr int32_t GachaBotton = 2;
  static constexpr int32_t PercentageBotton = 3;
  static constexpr int32_t Eleven = 4;
  static constexpr int32_t Once = 5;
  static constexpr int32_t QVcoin2 = 6;
  static constexpr int32_t QVcoin = 7;
  static constexpr int32_t GachaAd = 8;
  static constexpr int32_t white2 = 9;
  static constexpr int32_t white = 10;
};

// Where a name exists with and without a 2, the 2 comes first: GachaBotton2 is 1 and GachaBotton
// 2, GoldCoin2 is 6 and GoldCoin 7.
struct GachaB {
  // layers
  static constexpr int32_t Gold = 0;
  static constexpr int32_t GachaBotton2 = 1;
  static constexpr int32_t GachaBotton = 2;
  static constexpr int32_t PercentageBotton = 3;
  static constexpr int32_t Eleven = 4;
  static constexpr int32_t Once = 5;
  static constexpr int32_t GoldCoin2 = 6;
  static constexpr int32_t GoldCoin = 7;
  static constexpr int32_t GachaAd = 8;
  static constexpr int32_t white2 = 9;
  static constexpr int32_t white = 10;
};

// Box2 and Box1 lie on either side of Shine, at 1 and 3, so the step between them is 2 and the
// higher number has the lower index.
struct GachaBox {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Box2 = 1;
  static constexpr int32_t Shine = 2;
  static constexpr int32_t Box1 = 3;
  static constexpr int32_t White = 4;
};

// The list ends at 6 and has no Eleven or Once. GachaAd is 5 here, while the 8 it has in GachaA
// and GachaB is past the end.
struct GachaC {
  // layers
  static constexpr int32_t Ad = 0;
  static constexpr int32_t GachaBotton = 1;
  static constexpr int32_t PercentageBotton = 2;
  static constexpr int32_t SeeAds = 3;
  static constexpr int32_t TimeLeft = 4;
  static constexpr int32_t GachaAd = 5;
  static constexpr int32_t red = 6;
};

// TextGoldCoin at 5 is not GoldCoinText at 10; the order of the words tells them apart.
// GoldCoinText2 comes before GoldCoinText, at 9.
struct GachaCheck {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameWhite = 2;
  static constexpr int32_t FrameLong = 3;
  static constexpr int32_t TitleClankCheck = 4;
  static constexpr int32_t TextGoldCoin = 5;
  static constexpr int32_t TextArrow = 6;
  static constexpr int32_t ButtonStop = 7;
  static constexpr int32_t ButtonDraw = 8;
  static constexpr int32_t GoldCoinText2 = 9;
  static constexpr int32_t GoldCoinText = 10;
  static constexpr int32_t GachaTextFree = 11;
  static constexpr int32_t GachaText = 12;
};

// ButtonClose is 0 here but 5 in both GachaResultA and GachaResultB.
struct GachaResult {
  // layers
  static constexpr int32_t ButtonClose = 0;
};

// Agrees with GachaResultB from 0 to 5. At 6 they part: it is CharaIcon here and CharaIcon11
// there, where the plain CharaIcon is 16.
struct GachaResultA {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameWhite = 2;
  static constexpr int32_t TitleClankResult = 3;
  static constexpr int32_t ButtonRetry = 4;
  static constexpr int32_t ButtonClose = 5;
  static constexpr int32_t CharaIcon = 6;
};

struct GachaResultB {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameWhite = 2;
  static constexpr int32_t TitleClankResult = 3;
  static constexpr int32_t ButtonRetry = 4;
  static constexpr int32_t ButtonClose = 5;
  // index = 17 - number, so CharaIcon11 is 6 and CharaIcon2 is 15. The unnumbered CharaIcon counts
  // as number 1 and gives 16.
  static constexpr int32_t CharaIcon11 = 6;
  static constexpr int32_t CharaIcon10 = 7;
  static constexpr int32_t CharaIcon9 = 8;
  static constexpr int32_t CharaIcon8 = 9;
  static constexpr int32_t CharaIcon7 = 10;
  static constexpr int32_t CharaIcon6 = 11;
  static constexpr int32_t CharaIcon5 = 12;
  static constexpr int32_t CharaIcon4 = 13;
  static constexpr int32_t CharaIcon3 = 14;
  static constexpr int32_t CharaIcon2 = 15;
  static constexpr int32_t CharaIcon = 16;
};

// For the Gacha layers index = 5 - number: Gacha3 is 2 and Gacha1 is 4. For a slot counted from 0
// that is 4 - slot.
struct GachaSelect {
  // layers
  static constexpr int32_t Frame = 0;
  static constexpr int32_t HomeBack = 1;
  static constexpr int32_t Gacha3 = 2;
  static constexpr int32_t Gacha2 = 3;
  static constexpr int32_t Gacha1 = 4;
};

// Two parallel sets of 32 steps follow the frame, both running backwards. Blank number n is at 33
// - n and Gauge number n at 65 - n, so Blank32 is 1, Blank1 is 32, Gauge32 is 33 and Gauge1 is 64.
// The Gauge layer of a step is its Blank layer plus 32.
struct Gauge {
  // layers
  static constexpr int32_t GaugeFrame = 0;
  static constexpr int32_t Blank32 = 1;
  static constexpr int32_t Blank31 = 2;
  static constexpr int32_t Blank30 = 3;
  static constexpr int32_t Blank29 = 4;
  static constexpr int32_t Blank28 = 5;
  static constexpr int32_t Blank27 = 6;
  static constexpr int32_t Blank26 = 7;
  static constexpr int32_t Blank25 = 8;
  static constexpr int32_t Blank24 = 9;
  static constexpr int32_t Blank23 = 10;
  static constexpr int32_t Blank22 = 11;
  static constexpr int32_t Blank21 = 12;
  static constexpr int32_t Blank20 = 13;
  static constexpr int32_t Blank19 = 14;
  static constexpr int32_t Blank18 = 15;
  static constexpr int32_t Blank17 = 16;
  static constexpr int32_t Blank16 = 17;
  static constexpr int32_t Blank15 = 18;
  static constexpr int32_t Blank14 = 19;
  static constexpr int32_t Blank13 = 20;
  static constexpr int32_t Blank12 = 21;
  static constexpr int32_t Blank11 = 22;
  static constexpr int32_t Blank10 = 23;
  static constexpr int32_t Blank9 = 24;
  static constexpr int32_t Blank8 = 25;
  static constexpr int32_t Blank7 = 26;
  static constexpr int32_t Blank6 = 27;
  static constexpr int32_t Blank5 = 28;
  static constexpr int32_t Blank4 = 29;
  static constexpr int32_t Blank3 = 30;
  static constexpr int32_t Blank2 = 31;
  static constexpr int32_t Blank1 = 32;
  // The second set follows Blank1 without a gap, so an index that runs past 32 lands on a Gauge
  // layer instead of failing.
  static constexpr int32_t Gauge32 = 33;
  static constexpr int32_t Gauge31 = 34;
  static constexpr int32_t Gauge30 = 35;
  static constexpr int32_t Gauge29 = 36;
  static constexpr int32_t Gauge28 = 37;
  static constexpr int32_t Gauge27 = 38;
  static constexpr int32_t Gauge26 = 39;
  static constexpr int32_t Gauge25 = 40;
  static constexpr int32_t Gauge24 = 41;
  static constexpr int32_t Gauge23 = 42;
  static constexpr int32_t Gauge22 = 43;
  static constexpr int32_t Gauge21 = 44;
  static constexpr int32_t Gauge20 = 45;
  static constexpr int32_t Gauge19 = 46;
  static constexpr int32_t Gauge18 = 47;
  static constexpr int32_t Gauge17 = 48;
  // A check at the middle: 65 - 16 = 49, and Blank16, 32 lower, is 17.
  static constexpr int32_t Gauge16 = 49;
  static constexpr int32_t Gauge15 = 50;
  static constexpr int32_t Gauge14 = 51;
  static constexpr int32_t Gauge13 = 52;
  static constexpr int32_t Gauge12 = 53;
  static constexpr int32_t Gauge11 = 54;
  static constexpr int32_t Gauge10 = 55;
  static constexpr int32_t Gauge9 = 56;
  static constexpr int32_t Gauge8 = 57;
  static constexpr int32_t Gauge7 = 58;
  static constexpr int32_t Gauge6 = 59;
  static constexpr int32_t Gauge5 = 60;
  static constexpr int32_t Gauge4 = 61;
  static constexpr int32_t Gauge3 = 62;
  static constexpr int32_t Gauge2 = 63;
  // One frame and two sets of 32 make 65 layers, hence the last index 64.
  static constexpr int32_t Gauge1 = 64;
};

// The QvCoin layer comes just before its Coin partner: frames 3 and 4, icons 10 and 11, texts 12
// and 13. Only QvCoin has a button and a plus, at 6 and 7.
struct Header {
  // layers
  static constexpr int32_t HomeBg = 0;
  static constexpr int32_t CustomButton = 1;
  static constexpr int32_t PlayButton = 2;
  static constexpr int32_t QvCoinFrame = 3;
  static constexpr int32_t CoinFrame = 4;
  static constexpr int32_t NameFrame = 5;
  static constexpr int32_t QvCoinButton = 6;
  static constexpr int32_t QvCoinPlus = 7;
  static constexpr int32_t NameButton = 8;
  static constexpr int32_t NamePlus = 9;
  static constexpr int32_t IconQVCoin = 10;
  static constexpr int32_t IconCoin = 11;
  static constexpr int32_t QvCoinText = 12;
  static constexpr int32_t CoinText = 13;
  static constexpr int32_t NameText = 14;
};

// The names have no numbers and are in no alphabetical order, so each of the six layers has to be
// reached through its constant.
struct Hiscore {
  // layers
  static constexpr int32_t Roku = 0;
  static constexpr int32_t Ki = 1;
  static constexpr int32_t Tatsu = 2;
  static constexpr int32_t Tou = 3;
  static constexpr int32_t Dai = 4;
  static constexpr int32_t Sai = 5;
};

// Marker and layer numbers overlap: 1 is both Loop and CharaType1. A badge comes right after its
// button: QuestButton 5 and QuestBadge 6, NoticeButton 7 and NoticeBadge 8.
struct Home {
  // markers
  static constexpr int32_t In = 0;
  static constexpr int32_t Loop = 1;
  static constexpr int32_t Out = 2;
  // layers
  static constexpr int32_t Cursor02 = 0;
  static constexpr int32_t CharaType1 = 1;
  static constexpr int32_t CharaType1Cursor = 2;
  static constexpr int32_t CombineButton = 3;
  static constexpr int32_t GachaButton = 4;
  static constexpr int32_t QuestButton = 5;
  static constexpr int32_t QuestBadge = 6;
  static constexpr int32_t NoticeButton = 7;
  static constexpr int32_t NoticeBadge = 8;
  static constexpr int32_t RunkingFrame = 9;
  static constexpr int32_t RunkingButton = 10;
  static constexpr int32_t RunkingPlus = 11;
  static constexpr int32_t RunkingText = 12;
  static constexpr int32_t BannerScroll = 13;
  static constexpr int32_t BannerPos = 14;
};

struct HomeBG {
  // layers
  static constexpr int32_t BG = 0;
};

// For four of the buttons the gauge is the button's index plus 6, from FloatButton 6 and
// FloatGauge 12 to SplitButton 9 and SplitGauge 15. The skill pair does not fit: Skillbutton is 1
// and SkillGauge 11.
struct HomeStatus {
  // layers
  static constexpr int32_t DetailWin = 0;
  static constexpr int32_t Skillbutton = 1;
  static constexpr int32_t SkillButtonPng = 2;
  static constexpr int32_t Start = 3;
  static constexpr int32_t CombineOk = 4;
  static constexpr int32_t Ok = 5;
  static constexpr int32_t FloatButton = 6;
  static constexpr int32_t JumpButton = 7;
  static constexpr int32_t SpeedButton = 8;
  static constexpr int32_t SplitButton = 9;
  static constexpr int32_t AbilityText = 10;
  // Inside this struct the plain name means the number 11; the struct with the layers of the
  // SkillGauge file is AeId::SkillGauge.
  static constexpr int32_t SkillGauge = 11;
  static constexpr int32_t FloatGauge = 12;
  static constexpr int32_t JumpGauge = 13;
  static constexpr int32_t SpeedGauge = 14;
  static constexpr int32_t SplitGauge = 15;
  static constexpr int32_t KPText = 16;
  static constexpr int32_t NameText = 17;
  static constexpr int32_t FrameOnFrame = 18;
};

// CionFrame and doppelIcon are written unlike CoinText and DoppelText, so a case-sensitive search
// for Coin or Doppel misses them.
struct InGameUI {
  // layers
  static constexpr int32_t CionFrame = 0;
  static constexpr int32_t DistanceFrame = 1;
  static constexpr int32_t PauseButton = 2;
  static constexpr int32_t PowerBtn = 3;
  static constexpr int32_t CoinText = 4;
  static constexpr int32_t DistanceText = 5;
  static constexpr int32_t PowerText = 6;
  static constexpr int32_t SkillIcon = 7;
  static constexpr int32_t InactivePower = 8;
  static constexpr int32_t GaugeEmpty = 9;
  static constexpr int32_t SkillGauge = 10;
  static constexpr int32_t DoppelText = 11;
  static constexpr int32_t doppelIcon = 12;
  static constexpr int32_t Flash = 13;
};

// index = 3 - suffix, so kui_aqua_003 is 0 and kui_aqua_001 is 2. The name without a number counts
// as 0 and is last, at 3.
struct kui_aqua {
  // layers
  static constexpr int32_t kui_aqua_003 = 0;
  static constexpr int32_t kui_aqua_002 = 1;
  static constexpr int32_t kui_aqua_001 = 2;
  static constexpr int32_t kui_aqua_ = 3;
};

// The places are those of kui_aqua, so an index chosen for one fits the other while both files
// keep this order.
struct kui_aqua_half {
  // layers
  static constexpr int32_t kui_aqua_half_003 = 0;
  static constexpr int32_t kui_aqua_half_002 = 1;
  static constexpr int32_t kui_aqua_half_001 = 2;
  static constexpr int32_t kui_aqua_half_ = 3;
};

// The unnumbered layer is at 3, as in kui_aqua and kui_wind, but kui_metal and kui_wood have
// theirs at 0, so no one index fits it in the whole kui group.
struct kui_fire {
  // layers
  static constexpr int32_t kui_fire_003 = 0;
  static constexpr int32_t kui_fire_002 = 1;
  static constexpr int32_t kui_fire_001 = 2;
  static constexpr int32_t kui_fire_ = 3;
};

struct kui_fire_half {
  // layers
  static constexpr int32_t kui_fire_half_003 = 0;
  static constexpr int32_t kui_fire_half_002 = 1;
  static constexpr int32_t kui_fire_half_001 = 2;
  static constexpr int32_t kui_fire_half_ = 3;
};

// With one layer, 0 is kui_metal_ itself; in kui_fire the same index is the layer numbered 003.
struct kui_metal {
  // layers
  static constexpr int32_t kui_metal_ = 0;
};

// A loop over four layers, right for kui_aqua_half, would run past the end of this list.
struct kui_metal_half {
  // layers
  static constexpr int32_t kui_metal_half_ = 0;
};

// Laid out like kui_aqua and kui_fire, so a loop from 0 to 3 covers the layers in these three and
// in their half versions.
struct kui_wind {
  // layers
  static constexpr int32_t kui_wind_003 = 0;
  static constexpr int32_t kui_wind_002 = 1;
  static constexpr int32_t kui_wind_001 = 2;
  static constexpr int32_t kui_wind_ = 3;
};

struct kui_wind_half {
  // layers
  static constexpr int32_t kui_wind_half_003 = 0;
  static constexpr int32_t kui_wind_half_002 = 1;
  static constexpr int32_t kui_wind_half_001 = 2;
  static constexpr int32_t kui_wind_half_ = 3;
};

// Has the shape of kui_metal: one layer, at 0, with an underscore to keep it apart from the struct
// name.
struct kui_wood {
  // layers
  static constexpr int32_t kui_wood_ = 0;
};

struct kui_wood_half {
  // layers
  static constexpr int32_t kui_wood_half_ = 0;
};

// In this struct and in Light02 the 02 layer is 0 and the 01 layer is 1. Only the underscore
// moves, to whichever name equals that of the struct.
struct Light01 {
  // layers
  static constexpr int32_t Light02 = 0;
  static constexpr int32_t Light01_ = 1;
};

struct Light02 {
  // layers
  static constexpr int32_t Light02_ = 0;
  static constexpr int32_t Light01 = 1;
};

// Black takes 0, so a loop over the seven layers after it runs from 1 to 7, not from 0 to 6.
struct LoadScreen {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t L = 1;
  static constexpr int32_t O = 2;
  static constexpr int32_t A = 3;
  static constexpr int32_t D = 4;
  static constexpr int32_t I = 5;
  static constexpr int32_t N = 6;
  static constexpr int32_t G = 7;
};

// The open and closed layers run in opposite orders: IconBox 4 comes before IconOpenBox 5, but
// MailIcon_open 6 comes before MailIcon 7. Adding 1 to get the open layer works for the box only.
struct Mail {
  // layers
  static constexpr int32_t Window = 0;
  static constexpr int32_t Date = 1;
  static constexpr int32_t Title = 2;
  static constexpr int32_t IconCoin = 3;
  static constexpr int32_t IconBox = 4;
  static constexpr int32_t IconOpenBox = 5;
  static constexpr int32_t MailIcon_open = 6;
  static constexpr int32_t MailIcon = 7;
};

// Mail is one layer of this file, and inside this struct it hides AeId::Mail, whose layers count
// from 0 again.
struct MailBox {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Frame = 1;
  static constexpr int32_t CloseButton = 2;
  static constexpr int32_t MailBoxFrame = 3;
  static constexpr int32_t Mail = 4;
  static constexpr int32_t NoMail = 5;
  static constexpr int32_t TitleText = 6;
  static constexpr int32_t ReceiveBotton = 7;
};

// The name with a 2 comes first, but the distance varies: TextArrow2 is 3 and TextArrow 5, while
// SikillLv2 is 9 and SikillLv 10.
struct Mix {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameWhite = 2;
  static constexpr int32_t TextArrow2 = 3;
  static constexpr int32_t TextSkillLv = 4;
  static constexpr int32_t TextArrow = 5;
  static constexpr int32_t TextCollectKP = 6;
  static constexpr int32_t TitleMixResult = 7;
  static constexpr int32_t Button = 8;
  static constexpr int32_t SikillLv2 = 9;
  static constexpr int32_t SikillLv = 10;
  static constexpr int32_t CollectKP2 = 11;
  static constexpr int32_t CollectKP = 12;
  static constexpr int32_t Mixed = 13;
};

// Each tap layer comes right before its button: VoTapErea 7 and BtnVoice 8, SeTapErea 9 and BtnSe
// 10, BgTapErea 11 and BtnBgm 12. In the same way OnBtn and OffBtn are followed by their Lighting
// layers, 4 and 6.
struct Option {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Frame = 1;
  static constexpr int32_t BackBtn = 2;
  static constexpr int32_t OnBtn = 3;
  static constexpr int32_t OnBtnLighting = 4;
  static constexpr int32_t OffBtn = 5;
  static constexpr int32_t OffBtnLighting = 6;
  static constexpr int32_t VoTapErea = 7;
  static constexpr int32_t BtnVoice = 8;
  static constexpr int32_t SeTapErea = 9;
  static constexpr int32_t BtnSe = 10;
  static constexpr int32_t BgTapErea = 11;
  static constexpr int32_t BtnBgm = 12;
  static constexpr int32_t TextTitle = 13;
};

// index = number - 1, rising, whereas SlimeBig has its _2 layer at 0.
struct OptionHunter {
  // layers
  static constexpr int32_t OptionHunter_1 = 0;
  static constexpr int32_t OptionHunter_2 = 1;
};

// In is 2 here and 0 in Home, because the markers run the other way. Layers 0 to 8 agree with
// SignUp and TakeOver in name and number; from 9 on the lists differ.
struct Output {
  // markers
  static constexpr int32_t Out = 0;
  static constexpr int32_t Loop = 1;
  static constexpr int32_t In = 2;
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t WindowRB = 1;
  static constexpr int32_t WindowLB = 2;
  static constexpr int32_t WindowRT = 3;
  static constexpr int32_t WindowLT = 4;
  static constexpr int32_t NoButton = 5;
  static constexpr int32_t NoText = 6;
  static constexpr int32_t YesButton = 7;
  static constexpr int32_t YesText = 8;
  // Each password takes three layers, and the second password comes first: Password2 starts at 9
  // and Password1 at 12, with Text at +1 and TextLabel at +2.
  static constexpr int32_t Password2 = 9;
  static constexpr int32_t Password2Text = 10;
  static constexpr int32_t Password2TextLabel = 11;
  static constexpr int32_t Password1 = 12;
  static constexpr int32_t Password1Text = 13;
  static constexpr int32_t Password1TextLabel = 14;
};

// BackButton is 2 here and 4 in Result, so the two lists share no button numbers.
struct Pause {
  // layers
  static constexpr int32_t PauseWindow = 0;
  static constexpr int32_t EndButton = 1;
  static constexpr int32_t BackButton = 2;
};

struct Pop {
  // layers
  static constexpr int32_t PopPlus = 0;
  static constexpr int32_t PopText = 1;
};

// Quest2 and Quest are not neighbours but at 4 and 9, with trophy and quest layers between them.
// ReceiveBotton is 3 here and 7 in MailBox.
struct QuestList {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Frame = 1;
  static constexpr int32_t CloseButton = 2;
  static constexpr int32_t ReceiveBotton = 3;
  static constexpr int32_t Quest2 = 4;
  static constexpr int32_t TrophyTitle = 5;
  static constexpr int32_t TrophyBotton = 6;
  static constexpr int32_t QuestTitle = 7;
  static constexpr int32_t QuestFrame = 8;
  static constexpr int32_t Quest = 9;
};

// CoinText and DistanceText keep the order they have in InGameUI but lie three places higher: 7
// and 8 instead of 4 and 5.
struct Result {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t ResultWindow = 1;
  static constexpr int32_t TwitterButton = 2;
  static constexpr int32_t RetryButton = 3;
  static constexpr int32_t BackButton = 4;
  static constexpr int32_t AdButton = 5;
  static constexpr int32_t MagniText = 6;
  static constexpr int32_t CoinText = 7;
  static constexpr int32_t DistanceText = 8;
  static constexpr int32_t TitleText = 9;
};

// ButtonClose is 4 here and in CharaProfile, 3 in Skill and 5 in GachaResultA, so dialogs have no
// common index for it.
struct Reward {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameWhite = 2;
  static constexpr int32_t TitleGetReward = 3;
  static constexpr int32_t ButtonClose = 4;
  static constexpr int32_t RewardName = 5;
  static constexpr int32_t RewardText = 6;
};

// One entry of three layers follows the buttons, at 9 to 11. Output and TakeOver have two entries,
// so their 12 to 14 are past the end here.
struct SignUp {
  // markers
  static constexpr int32_t Out = 0;
  static constexpr int32_t Loop = 1;
  static constexpr int32_t In = 2;
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t WindowRB = 1;
  static constexpr int32_t WindowLB = 2;
  static constexpr int32_t WindowRT = 3;
  static constexpr int32_t WindowLT = 4;
  static constexpr int32_t NoButton = 5;
  static constexpr int32_t NoText = 6;
  static constexpr int32_t YesButton = 7;
  static constexpr int32_t YesText = 8;
  static constexpr int32_t UserName = 9;
  static constexpr int32_t UserNameText = 10;
  static constexpr int32_t UserNameTextLabel = 11;
};

// Pairs of layers have the same words in swapped order: TextNextLv 4 and NextLvText 8, TextLv 5
// and LvText 10, TextSkillName 6 and SkillNameText 11. The distances are 4, 5 and 5, so no single
// offset links them.
struct Skill {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameAll = 2;
  static constexpr int32_t ButtonClose = 3;
  static constexpr int32_t TextNextLv = 4;
  static constexpr int32_t TextLv = 5;
  static constexpr int32_t TextSkillName = 6;
  static constexpr int32_t TitleSkillReport = 7;
  static constexpr int32_t NextLvText = 8;
  static constexpr int32_t SkillText = 9;
  static constexpr int32_t LvText = 10;
  static constexpr int32_t SkillNameText = 11;
};

// index = 3 - suffix for the layers: Effect_BARRIER_03 is 0 and Effect_BARRIER_00 is 3.
struct Effect_BARRIER {
  // markers
  static constexpr int32_t lp = 0;
  // layers
  static constexpr int32_t Effect_BARRIER_03 = 0;
  static constexpr int32_t Effect_BARRIER_02 = 1;
  static constexpr int32_t Effect_BARRIER_01 = 2;
  static constexpr int32_t Effect_BARRIER_00 = 3;
};

// The suffixes have the same places as in Effect_BARRIER, Effect_GLIDING, Effect_GRAVITY_R and
// Effect_INVINCIBLE, so 3 is the _00 layer in all five.
struct Effect_BOOST {
  // markers
  static constexpr int32_t lp = 0;
  // layers
  static constexpr int32_t Effect_BOOST_03 = 0;
  static constexpr int32_t Effect_BOOST_02 = 1;
  static constexpr int32_t Effect_BOOST_01 = 2;
  static constexpr int32_t Effect_BOOST_00 = 3;
};

// The only layer is unnumbered and sits at 0, where Effect_BOOST has its _03 layer.
struct Effect_COIN_UP {
  // markers
  static constexpr int32_t lp = 0;
  // layers
  static constexpr int32_t Effect_COIN_UP_ = 0;
};

struct Effect_GLIDING {
  // markers
  static constexpr int32_t lp = 0;
  // layers
  static constexpr int32_t Effect_GLIDING_03 = 0;
  static constexpr int32_t Effect_GLIDING_02 = 1;
  static constexpr int32_t Effect_GLIDING_01 = 2;
  static constexpr int32_t Effect_GLIDING_00 = 3;
};

struct Effect_GRAVITY_R {
  // markers
  static constexpr int32_t lp = 0;
  // layers
  static constexpr int32_t Effect_GRAVITY_R_03 = 0;
  static constexpr int32_t Effect_GRAVITY_R_02 = 1;
  static constexpr int32_t Effect_GRAVITY_R_01 = 2;
  static constexpr int32_t Effect_GRAVITY_R_00 = 3;
};

struct Effect_INVINCIBLE {
  // markers
  static constexpr int32_t lp = 0;
  // layers
  static constexpr int32_t Effect_INVINCIBLE_03 = 0;
  static constexpr int32_t Effect_INVINCIBLE_02 = 1;
  static constexpr int32_t Effect_INVINCIBLE_01 = 2;
  static constexpr int32_t Effect_INVINCIBLE_00 = 3;
};

// Lists no marker, so shared code that names lp does not compile for this struct, nor for
// Effect_SJ_LANDING.
struct Effect_S_JUMP {
  // layers
  static constexpr int32_t Effect_S_JUMP_03 = 0;
  static constexpr int32_t Effect_S_JUMP_02 = 1;
  static constexpr int32_t Effect_S_JUMP_01 = 2;
  static constexpr int32_t Effect_S_JUMP_00 = 3;
};

struct Effect_SHADOW_ADD {
  // markers
  static constexpr int32_t lp = 0;
  // layers
  static constexpr int32_t Effect_SHADOW_ADD_ = 0;
};

// The layer is named after Effect_S_JUMP, not after this struct, and the same constant is 0 here
// but 3 there. Take it from the struct of the file in use.
struct Effect_SJ_LANDING {
  // layers
  static constexpr int32_t Effect_S_JUMP_00 = 0;
};

// With two layers the rule is index = 1 - suffix: Effect_SLOW_01 is 0 and Effect_SLOW_00 is 1.
struct Effect_SLOW {
  // markers
  static constexpr int32_t lp = 0;
  // layers
  static constexpr int32_t Effect_SLOW_01 = 0;
  static constexpr int32_t Effect_SLOW_00 = 1;
};

// A short form of the Gauge layout with four steps: SkillBlank number n is at 5 - n and SkillGauge
// number n at 9 - n, so SkillBlank1 is 4 and SkillGauge1 is 8. A step's two layers are 4 apart.
struct SkillGauge {
  // layers
  static constexpr int32_t SkillGaugeFrame = 0;
  static constexpr int32_t SkillBlank4 = 1;
  static constexpr int32_t SkillBlank3 = 2;
  static constexpr int32_t SkillBlank2 = 3;
  static constexpr int32_t SkillBlank1 = 4;
  static constexpr int32_t SkillGauge4 = 5;
  static constexpr int32_t SkillGauge3 = 6;
  static constexpr int32_t SkillGauge2 = 7;
  static constexpr int32_t SkillGauge1 = 8;
};

struct SlimeBig {
  // layers
  static constexpr int32_t Slime_2 = 0;
  static constexpr int32_t Slime_1 = 1;
};

// index = 4 - number: Slime_Die_4 is 0 and Slime_Die_1 is 3, so taking the numbers in rising order
// means walking the index down.
struct SlimeBig_Die {
  // layers
  static constexpr int32_t Slime_Die_4 = 0;
  static constexpr int32_t Slime_Die_3 = 1;
  static constexpr int32_t Slime_Die_2 = 2;
  static constexpr int32_t Slime_Die_1 = 3;
};

// Names and values equal those of SlimeBig, so the two sizes can share indices as long as both
// files keep this order.
struct SlimeSmall {
  // layers
  static constexpr int32_t Slime_2 = 0;
  static constexpr int32_t Slime_1 = 1;
};

struct SlimeSmall_Die {
  // layers
  static constexpr int32_t Slime_Die_4 = 0;
  static constexpr int32_t Slime_Die_3 = 1;
  static constexpr int32_t Slime_Die_2 = 2;
  static constexpr int32_t Slime_Die_1 = 3;
};

// Each sort choice has its Off layer at an even index and its On layer one higher. For choice k,
// counted from 0, Off is 2 + 2k and On is 3 + 2k: the Rarity pair has k = 5 and gives 12 and 13.
struct Sort {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t SortDialog = 1;
  static constexpr int32_t DesSortButtonOff = 2;
  static constexpr int32_t DesSortButtonOn = 3;
  static constexpr int32_t AsSortButtonOff = 4;
  static constexpr int32_t AsSortButtonOn = 5;
  static constexpr int32_t SkillSortButtonOff = 6;
  static constexpr int32_t SkillSortButtonOn = 7;
  static constexpr int32_t GetSortButtonOff = 8;
  static constexpr int32_t GetSortButtonOn = 9;
  static constexpr int32_t KPSortButtonOff = 10;
  static constexpr int32_t KPSortButtonOn = 11;
  static constexpr int32_t RaritySortButtonOff = 12;
  static constexpr int32_t RaritySortButtonOn = 13;
  static constexpr int32_t CharaSortButtonOff = 14;
  static constexpr int32_t CharaSortButtonOn = 15;
  static constexpr int32_t ButtonSelect = 16;
  static constexpr int32_t ButtonCansell = 17;
};

// The names with a 2 are not beside their plain ones: ScA2 is 1 and ScA 7, ScE2 is 2 and ScE 5.
struct StageClear {
  // layers
  static constexpr int32_t ScR = 0;
  static constexpr int32_t ScA2 = 1;
  static constexpr int32_t ScE2 = 2;
  static constexpr int32_t ScL = 3;
  static constexpr int32_t ScC = 4;
  static constexpr int32_t ScE = 5;
  static constexpr int32_t ScG = 6;
  static constexpr int32_t ScA = 7;
  static constexpr int32_t ScT = 8;
  static constexpr int32_t ScS = 9;
  // index = 17 - number, so Star7 is 10 and Star2 is 15; the unnumbered Star counts as 1 and gives
  // 16.
  static constexpr int32_t Star7 = 10;
  static constexpr int32_t Star6 = 11;
  static constexpr int32_t Star5 = 12;
  static constexpr int32_t Star4 = 13;
  static constexpr int32_t Star3 = 14;
  static constexpr int32_t Star2 = 15;
  static constexpr int32_t Star = 16;
};

// The markers have an order of their own, Out, In, Loop, so Loop is 2 here but 1 in Home and
// SignUp.
struct StageName {
  // markers
  static constexpr int32_t Out = 0;
  static constexpr int32_t In = 1;
  static constexpr int32_t Loop = 2;
  // layers
  static constexpr int32_t StageBotton = 0;
  static constexpr int32_t Ranking = 1;
  static constexpr int32_t Time2 = 2;
  static constexpr int32_t Time = 3;
  static constexpr int32_t Challenge = 4;
};

struct StageSelect {
  // layers
  static constexpr int32_t FramePlayChara = 0;
  static constexpr int32_t TabMulti = 1;
  static constexpr int32_t Construction = 2;
  static constexpr int32_t PlateAlone = 3;
  static constexpr int32_t HomeBack = 4;
  static constexpr int32_t StageFrameChallenge = 5;
  static constexpr int32_t StageFrameRanking = 6;
  // Adding 2 to a right arrow's index gives the matching left one: ArrowRight2 7 and ArrowLeft2 9,
  // ArrowRight 8 and ArrowLeft 10.
  static constexpr int32_t ArrowRight2 = 7;
  static constexpr int32_t ArrowRight = 8;
  static constexpr int32_t ArrowLeft2 = 9;
  static constexpr int32_t ArrowLeft = 10;
  static constexpr int32_t CharaIcon = 11;
  // index = 20 - number, so Black8 is 12 and Black2 is 18. The unnumbered Black is 19, not 0 as in
  // Result or Sort.
  static constexpr int32_t Black8 = 12;
  static constexpr int32_t Black7 = 13;
  static constexpr int32_t Black6 = 14;
  static constexpr int32_t Black5 = 15;
  static constexpr int32_t Black4 = 16;
  static constexpr int32_t Black3 = 17;
  static constexpr int32_t Black2 = 18;
  static constexpr int32_t Black = 19;
  static constexpr int32_t Purple2 = 20;
  static constexpr int32_t Purple = 21;
  static constexpr int32_t Green2 = 22;
  static constexpr int32_t Green = 23;
  static constexpr int32_t White = 24;
};

// ButtonStop comes after the other button here, at 5, but before it in Combine and GachaCheck, at
// 6 and 7.
struct StageStart {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Dialog = 1;
  static constexpr int32_t FrameWhite = 2;
  static constexpr int32_t TitleStartStage = 3;
  static constexpr int32_t ButtonRun = 4;
  static constexpr int32_t ButtonStop = 5;
  static constexpr int32_t StageStartText = 6;
};

// Agrees with SysWindow_02 only from 0 to 4. MainText is 9 here and 7 there, and 7 here is TextNo.
struct SysWindow_01 {
  // layers
  static constexpr int32_t SysWin_Bk = 0;
  static constexpr int32_t SysWin_RB = 1;
  static constexpr int32_t SysWin_LB = 2;
  static constexpr int32_t SysWin_RT = 3;
  static constexpr int32_t SysWin_LT = 4;
  static constexpr int32_t ButtonNo = 5;
  static constexpr int32_t ButtonYes = 6;
  static constexpr int32_t TextNo = 7;
  static constexpr int32_t TextYes = 8;
  static constexpr int32_t MainText = 9;
};

// The text is one place after its button, 5 and 6; in SysWindow_01 it is two places after, as with
// ButtonNo 5 and TextNo 7.
struct SysWindow_02 {
  // layers
  static constexpr int32_t SysWin_Bk = 0;
  static constexpr int32_t SysWin_RB = 1;
  static constexpr int32_t SysWin_LB = 2;
  static constexpr int32_t SysWin_RT = 3;
  static constexpr int32_t SysWin_LT = 4;
  static constexpr int32_t ButtonOk = 5;
  static constexpr int32_t TextOk = 6;
  static constexpr int32_t MainText = 7;
};

// The two entries start at 9 and 12, with the text at +1 and the label at +2, so UserIdTextLabel
// is 12 + 2 = 14.
struct TakeOver {
  // markers
  static constexpr int32_t Out = 0;
  static constexpr int32_t Loop = 1;
  static constexpr int32_t In = 2;
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t WindowRB = 1;
  static constexpr int32_t WindowLB = 2;
  static constexpr int32_t WindowRT = 3;
  static constexpr int32_t WindowLT = 4;
  static constexpr int32_t NoButton = 5;
  static constexpr int32_t NoText = 6;
  static constexpr int32_t YesButton = 7;
  static constexpr int32_t YesText = 8;
  static constexpr int32_t Password = 9;
  static constexpr int32_t PasswordText = 10;
  static constexpr int32_t PasswordTextLabel = 11;
  static constexpr int32_t UserId = 12;
  static constexpr int32_t UserIdText = 13;
  static constexpr int32_t UserIdTextLabel = 14;
};

struct Terms {
  // layers
  static constexpr int32_t TermsFont = 0;
};

struct Ticker {
  // layers
  static constexpr int32_t TickerFrame = 0;
  static constexpr int32_t TickerText = 1;
  static constexpr int32_t TickerMask = 2;
};

// TakeOverButton is 7 here and 5 in UserSetting.
struct Title {
  // layers
  static constexpr int32_t TitleBg = 0;
  static constexpr int32_t TouchScreen = 1;
  static constexpr int32_t Kelmo2Title = 2;
  static constexpr int32_t Tap = 3;
  static constexpr int32_t ResourceText = 4;
  static constexpr int32_t AppliText = 5;
  static constexpr int32_t UserIDText = 6;
  static constexpr int32_t TakeOverButton = 7;
  static constexpr int32_t DownloadButton = 8;
  static constexpr int32_t CacheButton = 9;
  static constexpr int32_t InquiryButton = 10;
};

struct TouchEffect {
  // layers
  static constexpr int32_t Perticle = 0;
  static constexpr int32_t Circle = 1;
  static constexpr int32_t Ripple2 = 2;
  static constexpr int32_t Ripple = 3;
};

// TrophyBotton is 0 here, 6 in QuestList and 5 in TrophyChange, so the name alone does not settle
// the index.
struct Trophy {
  // layers
  static constexpr int32_t TrophyBotton = 0;
  static constexpr int32_t SettingUp = 1;
  static constexpr int32_t Title = 2;
};

// Black, Frame and CloseButton have the places they have in QuestList and MailBox; from 3 on the
// three lists differ.
struct TrophyChange {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Frame = 1;
  static constexpr int32_t CloseButton = 2;
  static constexpr int32_t TrophyChangeTitle = 3;
  static constexpr int32_t TrophyBottonFrame = 4;
  static constexpr int32_t TrophyBotton = 5;
};

struct TutoFilter {
  // layers
  static constexpr int32_t Black = 0;
};

// TutoGachaCheck, TutoGachaHomeBack, TutoGachaResult, TutoHome01, TutoMainGameStart and
// TutoResultHome have the same two indices, so the seven files can be handled alike.
struct TutoGacha {
  // layers
  static constexpr int32_t Button = 0;
  static constexpr int32_t Arrow = 1;
};

struct TutoGachaCheck {
  // layers
  static constexpr int32_t Button = 0;
  static constexpr int32_t Arrow = 1;
};

struct TutoGachaHomeBack {
  // layers
  static constexpr int32_t Button = 0;
  static constexpr int32_t Arrow = 1;
};

struct TutoGachaResult {
  // layers
  static constexpr int32_t Button = 0;
  static constexpr int32_t Arrow = 1;
};

// Arrow is 4 here, not 1 as in TutoGacha; using 1 would select Once.
struct TutoGachaSelect01 {
  // layers
  static constexpr int32_t Button = 0;
  static constexpr int32_t Once = 1;
  static constexpr int32_t QVcoin = 2;
  static constexpr int32_t Text = 3;
  static constexpr int32_t Arrow = 4;
};

// Button, Text and Arrow have the indices of TutoGachaSelect01; only the names at 1 and 2 differ.
struct TutoGachaSelect02 {
  // layers
  static constexpr int32_t Button = 0;
  static constexpr int32_t Eleven = 1;
  static constexpr int32_t GoldCoin = 2;
  static constexpr int32_t Text = 3;
  static constexpr int32_t Arrow = 4;
};

struct TutoHome01 {
  // layers
  static constexpr int32_t Button = 0;
  static constexpr int32_t Arrow = 1;
};

struct TutoMainGameStart {
  // layers
  static constexpr int32_t Button = 0;
  static constexpr int32_t Arrow = 1;
};

struct TutoResultHome {
  // layers
  static constexpr int32_t Button = 0;
  static constexpr int32_t Arrow = 1;
};

// Three buttons are two places below their index in Home, such as QuestButton, 5 there and 3 here.
// NoticeButton breaks the rule with 7 there and 4 here, as no badge layer comes before it.
struct Tutorial {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t CombineButton = 1;
  static constexpr int32_t GachaButton = 2;
  static constexpr int32_t QuestButton = 3;
  static constexpr int32_t NoticeButton = 4;
  // index = 9 - number, so Arrow4 is 5 and Arrow1 is 8.
  static constexpr int32_t Arrow4 = 5;
  static constexpr int32_t Arrow3 = 6;
  static constexpr int32_t Arrow2 = 7;
  static constexpr int32_t Arrow1 = 8;
};

// No Black layer comes first, so Dialog and FrameWhite are 0 and 1, one lower than in
// CommonDialog.
struct TutoText {
  // layers
  static constexpr int32_t Dialog = 0;
  static constexpr int32_t FrameWhite = 1;
  static constexpr int32_t Button = 2;
  static constexpr int32_t Text = 3;
};

// The frame parts start at 0, while the window parts of SignUp start at 1, after Black.
struct TutoWindow {
  // layers
  static constexpr int32_t FrameBR = 0;
  static constexpr int32_t FrameBL = 1;
  static constexpr int32_t FrameTR = 2;
  static constexpr int32_t FrameTL = 3;
  static constexpr int32_t TapIcon = 4;
  static constexpr int32_t Chara = 5;
  static constexpr int32_t TalkFrame = 6;
  static constexpr int32_t Text = 7;
  static constexpr int32_t ImagePos = 8;
};

// CoinText comes before QvCoinText here, at 7 and 8; Header and BuyChara have them the other way
// round.
struct Upstatus {
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t Frame2 = 1;
  static constexpr int32_t button1 = 2;
  static constexpr int32_t NoButton = 3;
  static constexpr int32_t UseKP = 4;
  static constexpr int32_t KP = 5;
  static constexpr int32_t TitleText = 6;
  static constexpr int32_t CoinText = 7;
  static constexpr int32_t QvCoinText = 8;
  static constexpr int32_t SystemText = 9;
};

// Markers and layers 0 to 4 match SignUp, Output and TakeOver, but 5 to 8 do not: code that takes
// 5 for NoButton would reach TakeOverButton here.
struct UserSetting {
  // markers
  static constexpr int32_t Out = 0;
  static constexpr int32_t Loop = 1;
  static constexpr int32_t In = 2;
  // layers
  static constexpr int32_t Black = 0;
  static constexpr int32_t WindowRB = 1;
  static constexpr int32_t WindowLB = 2;
  static constexpr int32_t WindowRT = 3;
  static constexpr int32_t WindowLT = 4;
  static constexpr int32_t TakeOverButton = 5;
  static constexpr int32_t TakeOverText = 6;
  static constexpr int32_t SignUpButton = 7;
  static constexpr int32_t SignUpText = 8;
  static constexpr int32_t GuideText = 9;
};

}  // namespace AeId
