/*
 * These are compile-time tables that let code ask for a sprite by name where the atlas wants a
 * plain number. Nothing here runs or holds state: a caller picks the struct matching the atlas it
 * has loaded and passes one of its constants as the index. Numbering restarts at 0 in each struct,
 * so a value means something only together with its own atlas. The constants are plain int32_t, so
 * the compiler accepts one from the wrong struct and a different sprite is drawn. Reordering,
 * adding or removing a sprite in an atlas means renumbering its struct to match.
 */
#pragma once
// Sprite indices of the atlases, one struct per atlas, in the atlas's sprite order (the index for
// Qv::Atlas::Item). The struct is the Id::Atlas name without its first underscore, or the Id::PkgAtlas
// name; GameUi and Number name atlases with no id.

#include <cstdint>

namespace AtlasId {

// The Bg structs all share one layout, bg0 to bg2 at 0 to 2, so the number in the name is the
// index. Code that handles backgrounds generically can loop over 0 to 2 whichever of these atlases
// is loaded, as long as every one of them keeps this order.
struct Bgcastle {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct Bgcave {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct Bgcity {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct Bgforest {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

// The nine QuasarBG structs differ in name only. The two-digit suffix selects the atlas, not a
// sprite: the third sprite of BgQuasarBG_04 is still index 2.
struct BgQuasarBG_01 {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct BgQuasarBG_02 {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct BgQuasarBG_03 {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct BgQuasarBG_04 {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct BgQuasarBG_05 {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct BgQuasarBG_06 {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct BgQuasarBG_07 {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct BgQuasarBG_08 {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct BgQuasarBG_09 {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

// The values match the numbered backgrounds above, so a switch of background atlas needs no change
// of index.
struct Bgroukaku {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct Bgschool {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

struct Bgkelmo {
  static constexpr int32_t bg0 = 0;
  static constexpr int32_t bg1 = 1;
  static constexpr int32_t bg2 = 2;
};

// Black is 0 here but 1 in Option and 2 in Tutorial, so a constant can't be carried over to
// another atlas because the sprite has the same name.
struct ChangeUserName {
  static constexpr int32_t Black = 0;
  static constexpr int32_t Change = 1;
  static constexpr int32_t Close = 2;
  static constexpr int32_t UserWindow = 3;
};

// A one-sprite atlas: 0 is the only index. Code that steps through numbered sprites must not
// assume that every Chara atlas has the same count; those in this list hold one, six or eight.
struct Chara00101 {
  static constexpr int32_t load_00 = 0;
};

// Six sprites numbered from _00, so suffix and index agree and the last index is 5. A loop written
// for the eight-sprite atlases would run past the end at 6.
struct Chara00201 {
  static constexpr int32_t load_00 = 0;
  static constexpr int32_t load_01 = 1;
  static constexpr int32_t load_02 = 2;
  static constexpr int32_t load_03 = 3;
  static constexpr int32_t load_04 = 4;
  static constexpr int32_t load_05 = 5;
};

// Eight sprites, again numbered from _00, so load_07 is index 7. The names are the same as in the
// six-sprite structs, which makes the struct the only clue to how many there are.
struct Chara00301 {
  static constexpr int32_t load_00 = 0;
  static constexpr int32_t load_01 = 1;
  static constexpr int32_t load_02 = 2;
  static constexpr int32_t load_03 = 3;
  static constexpr int32_t load_04 = 4;
  static constexpr int32_t load_05 = 5;
  static constexpr int32_t load_06 = 6;
  static constexpr int32_t load_07 = 7;
};

// The single sprite has its own name instead of load_00, yet its index is 0 as in the other
// one-sprite atlases, so code that uses plain numbers needs no special case.
struct Chara00401 {
  static constexpr int32_t daikon_00 = 0;
};

// Same six-sprite layout as Chara00201; load_06 and load_07 do not exist here, so naming them
// fails to compile, while a computed 6 or 7 would compile and be out of range.
struct Chara00501 {
  static constexpr int32_t load_00 = 0;
  static constexpr int32_t load_01 = 1;
  static constexpr int32_t load_02 = 2;
  static constexpr int32_t load_03 = 3;
  static constexpr int32_t load_04 = 4;
  static constexpr int32_t load_05 = 5;
};

// Eight sprites with suffix equal to index, the layout of Chara00301.
struct Chara00601 {
  static constexpr int32_t load_00 = 0;
  static constexpr int32_t load_01 = 1;
  static constexpr int32_t load_02 = 2;
  static constexpr int32_t load_03 = 3;
  static constexpr int32_t load_04 = 4;
  static constexpr int32_t load_05 = 5;
  static constexpr int32_t load_06 = 6;
  static constexpr int32_t load_07 = 7;
};

// Only index 0 exists, so any sprite counter has to stay at 0 for this atlas.
struct Chara00701 {
  static constexpr int32_t maruta_00 = 0;
};

// Six sprites, 0 to 5, with suffix equal to index.
struct Chara00801 {
  static constexpr int32_t load_00 = 0;
  static constexpr int32_t load_01 = 1;
  static constexpr int32_t load_02 = 2;
  static constexpr int32_t load_03 = 3;
  static constexpr int32_t load_04 = 4;
  static constexpr int32_t load_05 = 5;
};

// The names count from 1 while the indices count from 0, so axeN is index N - 1: axe1 is 0 and
// axe8 is 7. Using the number in the name as the index would skip the first sprite and run one
// past the last.
struct Chara00901 {
  static constexpr int32_t axe1 = 0;
  static constexpr int32_t axe2 = 1;
  static constexpr int32_t axe3 = 2;
  static constexpr int32_t axe4 = 3;
  static constexpr int32_t axe5 = 4;
  static constexpr int32_t axe6 = 5;
  static constexpr int32_t axe7 = 6;
  static constexpr int32_t axe8 = 7;
};

// One sprite at index 0, under its own name.
struct Chara01001 {
  static constexpr int32_t earth_00 = 0;
};

// Six sprites, so the highest valid index is 5.
struct Chara01101 {
  static constexpr int32_t load_00 = 0;
  static constexpr int32_t load_01 = 1;
  static constexpr int32_t load_02 = 2;
  static constexpr int32_t load_03 = 3;
  static constexpr int32_t load_04 = 4;
  static constexpr int32_t load_05 = 5;
};

// The suffix is a single digit from 0, so daijin5 is index 5, unlike the axe names above, where
// axe5 is index 4.
struct Chara01201 {
  static constexpr int32_t daijin0 = 0;
  static constexpr int32_t daijin1 = 1;
  static constexpr int32_t daijin2 = 2;
  static constexpr int32_t daijin3 = 3;
  static constexpr int32_t daijin4 = 4;
  static constexpr int32_t daijin5 = 5;
  static constexpr int32_t daijin6 = 6;
  static constexpr int32_t daijin7 = 7;
};

// This id has six digits and is a different atlas from Chara10001 below. The two are easy to mix
// up and both hold eight sprites, but here the suffix starts at _00: suama_01 is index 1, while
// load_01 in Chara10001 is index 0.
struct Chara100001 {
  static constexpr int32_t suama_00 = 0;
  static constexpr int32_t suama_01 = 1;
  static constexpr int32_t suama_02 = 2;
  static constexpr int32_t suama_03 = 3;
  static constexpr int32_t suama_04 = 4;
  static constexpr int32_t suama_05 = 5;
  static constexpr int32_t suama_06 = 6;
  static constexpr int32_t suama_07 = 7;
};

// From here to Chara10901 the names start at load_01, not load_00, so the index is the suffix
// minus 1: load_01 is 0 and load_08 is 7. The same name in a struct that starts at load_00 is one
// higher, for example load_03 is 2 here and 3 in Chara00201. Code that works with indices can
// treat both kinds alike; code that builds an index from the name's number can't.
struct Chara10001 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

struct Chara10101 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

// Eight sprites, 0 to 7, one less than the number in each name.
struct Chara10201 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

struct Chara10301 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

// The shifted numbering holds here as well: load_04 is index 3.
struct Chara10401 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

struct Chara10501 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

// load_08 is the last sprite at index 7; an index of 8 is out of range.
struct Chara10601 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

struct Chara10701 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

// Same names and values as Chara10001, so code may step from 0 to 7 for either atlas.
struct Chara10801 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

// The last struct with names that start at load_01. Chara20001, next, starts at load_00, so the
// same load_05 moves from index 4 to index 5.
struct Chara10901 {
  static constexpr int32_t load_01 = 0;
  static constexpr int32_t load_02 = 1;
  static constexpr int32_t load_03 = 2;
  static constexpr int32_t load_04 = 3;
  static constexpr int32_t load_05 = 4;
  static constexpr int32_t load_06 = 5;
  static constexpr int32_t load_07 = 6;
  static constexpr int32_t load_08 = 7;
};

// From here to Chara20901 each atlas has eight sprites and the suffix equals the index again, so
// load_07 is 7 and there is no load_08.
struct Chara20001 {
  static constexpr int32_t load_00 = 0;
  static constexpr int32_t load_01 = 1;
  static constexpr int32_t load_02 = 2;
  static constexpr int32_t load_03 = 3;
  static constexpr int32_t load_04 = 4;
  static constexpr int32_t load_05 = 5;
  static constexpr int32_t load_06 = 6;
  static constexpr int32_t load_07 = 7;
};

// The prefix changes from struct to struct in this group but the numbers don't, so shared code
// should work with indices 0 to 7 and leave the names to code that deals with one character.
struct Chara20101 {
  static constexpr int32_t erimakitokage_00 = 0;
  static constexpr int32_t erimakitokage_01 = 1;
  static constexpr int32_t erimakitokage_02 = 2;
  static constexpr int32_t erimakitokage_03 = 3;
  static constexpr int32_t erimakitokage_04 = 4;
  static constexpr int32_t erimakitokage_05 = 5;
  static constexpr int32_t erimakitokage_06 = 6;
  static constexpr int32_t erimakitokage_07 = 7;
};

struct Chara20201 {
  static constexpr int32_t kurohyou_00 = 0;
  static constexpr int32_t kurohyou_01 = 1;
  static constexpr int32_t kurohyou_02 = 2;
  static constexpr int32_t kurohyou_03 = 3;
  static constexpr int32_t kurohyou_04 = 4;
  static constexpr int32_t kurohyou_05 = 5;
  static constexpr int32_t kurohyou_06 = 6;
  static constexpr int32_t kurohyou_07 = 7;
};

// Suffix and index agree, so harinezumi_05 is index 5.
struct Chara20301 {
  static constexpr int32_t harinezumi_00 = 0;
  static constexpr int32_t harinezumi_01 = 1;
  static constexpr int32_t harinezumi_02 = 2;
  static constexpr int32_t harinezumi_03 = 3;
  static constexpr int32_t harinezumi_04 = 4;
  static constexpr int32_t harinezumi_05 = 5;
  static constexpr int32_t harinezumi_06 = 6;
  static constexpr int32_t harinezumi_07 = 7;
};

struct Chara20401 {
  static constexpr int32_t hituji_00 = 0;
  static constexpr int32_t hituji_01 = 1;
  static constexpr int32_t hituji_02 = 2;
  static constexpr int32_t hituji_03 = 3;
  static constexpr int32_t hituji_04 = 4;
  static constexpr int32_t hituji_05 = 5;
  static constexpr int32_t hituji_06 = 6;
  static constexpr int32_t hituji_07 = 7;
};

// Eight entries, 0 to 7, in the same layout as the neighbouring structs.
struct Chara20501 {
  static constexpr int32_t buta_00 = 0;
  static constexpr int32_t buta_01 = 1;
  static constexpr int32_t buta_02 = 2;
  static constexpr int32_t buta_03 = 3;
  static constexpr int32_t buta_04 = 4;
  static constexpr int32_t buta_05 = 5;
  static constexpr int32_t buta_06 = 6;
  static constexpr int32_t buta_07 = 7;
};

struct Chara20601 {
  static constexpr int32_t ahiru_00 = 0;
  static constexpr int32_t ahiru_01 = 1;
  static constexpr int32_t ahiru_02 = 2;
  static constexpr int32_t ahiru_03 = 3;
  static constexpr int32_t ahiru_04 = 4;
  static constexpr int32_t ahiru_05 = 5;
  static constexpr int32_t ahiru_06 = 6;
  static constexpr int32_t ahiru_07 = 7;
};

// As in the rest of this group, the first sprite is _00 at index 0 and the last is _07 at index 7.
struct Chara20701 {
  static constexpr int32_t tsubame_00 = 0;
  static constexpr int32_t tsubame_01 = 1;
  static constexpr int32_t tsubame_02 = 2;
  static constexpr int32_t tsubame_03 = 3;
  static constexpr int32_t tsubame_04 = 4;
  static constexpr int32_t tsubame_05 = 5;
  static constexpr int32_t tsubame_06 = 6;
  static constexpr int32_t tsubame_07 = 7;
};

struct Chara20801 {
  static constexpr int32_t manbou_00 = 0;
  static constexpr int32_t manbou_01 = 1;
  static constexpr int32_t manbou_02 = 2;
  static constexpr int32_t manbou_03 = 3;
  static constexpr int32_t manbou_04 = 4;
  static constexpr int32_t manbou_05 = 5;
  static constexpr int32_t manbou_06 = 6;
  static constexpr int32_t manbou_07 = 7;
};

// The end of the numbered character atlases. The structs after this one list differently named
// sprites, so their indices can't be worked out from a suffix in general.
struct Chara20901 {
  static constexpr int32_t shika_00 = 0;
  static constexpr int32_t shika_01 = 1;
  static constexpr int32_t shika_02 = 2;
  static constexpr int32_t shika_03 = 3;
  static constexpr int32_t shika_04 = 4;
  static constexpr int32_t shika_05 = 5;
  static constexpr int32_t shika_06 = 6;
  static constexpr int32_t shika_07 = 7;
};

// The four Icon colours sit at 1 to 4 in alphabetical order: Blue, Gold, Rainbow, Silver. Silver
// therefore comes after Gold and Rainbow, and code that picks a colour from a level or rank needs
// an explicit mapping instead of IconBlue plus an offset. The three Select sprites at 8 to 10 are
// ordered by name in the same way.
struct CharaIcon {
  static constexpr int32_t Change = 0;
  static constexpr int32_t IconBlue = 1;
  static constexpr int32_t IconGold = 2;
  static constexpr int32_t IconRainbow = 3;
  static constexpr int32_t IconSilver = 4;
  static constexpr int32_t KPFrame = 5;
  static constexpr int32_t LockClose = 6;
  static constexpr int32_t New = 7;
  static constexpr int32_t SelectBlack = 8;
  static constexpr int32_t SelectBlue = 9;
  static constexpr int32_t SelectRed = 10;
  static constexpr int32_t Star = 11;
};

// One of the atlases reached through a package path, PkgAtlas/Connection in Asset::Resource. That
// table's position for the path (0) selects the atlas; the constants here select a sprite inside
// it.
struct Connection {
  static constexpr int32_t ConnectFrame = 0;
  static constexpr int32_t ConnectSquare = 1;
  static constexpr int32_t Moj_Connect = 2;
  static constexpr int32_t Moj_Dot = 3;
};

// Cd1 to Cd3 are at 0 to 2, so number n is index n - 1, and counting down from 3 means stepping
// the index from 2 to 0. The letter sprites follow in alphabetical order, so a word made from them
// needs its own list of indices, not a running counter.
struct Countdown {
  static constexpr int32_t Cd1 = 0;
  static constexpr int32_t Cd2 = 1;
  static constexpr int32_t Cd3 = 2;
  static constexpr int32_t CdA = 3;
  static constexpr int32_t CdR = 4;
  static constexpr int32_t CdS = 5;
  static constexpr int32_t CdT = 6;
};

// The largest table here, with 41 sprites at 0 to 40. The order is by name, so related sprites sit
// together, but a sprite inserted in the middle would shift every index after it.
struct Dialog {
  static constexpr int32_t Black = 0;
  static constexpr int32_t ButtonCansell = 1;
  static constexpr int32_t ButtonClose = 2;
  static constexpr int32_t ButtonDraw = 3;
  static constexpr int32_t ButtonMix = 4;
  static constexpr int32_t ButtonRetry = 5;
  static constexpr int32_t ButtonRun = 6;
  static constexpr int32_t ButtonSelect = 7;
  // Off comes directly before On, so ButtonSpeakerOff plus 0 or 1 gives the sprite for a flag: 8 +
  // 1 = 9 is ButtonSpeakerOn. SortButtonOff and SortButtonOn at 21 and 22 are arranged the same
  // way.
  static constexpr int32_t ButtonSpeakerOff = 8;
  static constexpr int32_t ButtonSpeakerOn = 9;
  static constexpr int32_t ButtonStop = 10;
  static constexpr int32_t ButtonToUpStatus = 11;
  // The trailing underscore is needed because C++ does not allow a static data member to have the
  // same name as its class. Tutorial can have a plain Dialog member, since its class name is
  // different.
  static constexpr int32_t Dialog_ = 12;
  static constexpr int32_t FrameAll = 13;
  static constexpr int32_t FrameBlue = 14;
  static constexpr int32_t FrameLong = 15;
  static constexpr int32_t FrameMidle = 16;
  static constexpr int32_t FrameRing = 17;
  static constexpr int32_t FrameWhite = 18;
  // Close comes before Open here, and CharaIcon has a LockClose of its own at index 6, so the
  // struct name matters when a lock is drawn.
  static constexpr int32_t LockClose = 19;
  static constexpr int32_t LockOpen = 20;
  static constexpr int32_t SortButtonOff = 21;
  static constexpr int32_t SortButtonOn = 22;
  static constexpr int32_t SortDialog = 23;
  static constexpr int32_t TextArrow = 24;
  static constexpr int32_t TextCollectKP = 25;
  static constexpr int32_t TextGetKP = 26;
  static constexpr int32_t TextGoldCoin = 27;
  static constexpr int32_t TextLv = 28;
  static constexpr int32_t TextNextLv = 29;
  static constexpr int32_t TextPercent = 30;
  static constexpr int32_t TextSkillLv = 31;
  static constexpr int32_t TextSkillLvUp = 32;
  static constexpr int32_t TextSkillName = 33;
  static constexpr int32_t TitleClankCheck = 34;
  static constexpr int32_t TitleClankResult = 35;
  static constexpr int32_t TitleGetReward = 36;
  static constexpr int32_t TitleMix = 37;
  static constexpr int32_t TitleMixResult = 38;
  static constexpr int32_t TitleSkillReport = 39;
  static constexpr int32_t TitleStartStage = 40;
};

// The order ignores case: the lower-case bar names come before BGcolor and Logo. A case-sensitive
// sort would put the capitals first and change every index.
struct Download {
  static constexpr int32_t bar = 0;
  static constexpr int32_t bar_base = 1;
  static constexpr int32_t bar_cover_c = 2;
  static constexpr int32_t bar_cover_m = 3;
  static constexpr int32_t BGcolor = 4;
  static constexpr int32_t Logo = 5;
};

// Each chest is followed directly by its 2 variant, so adding 1 to GoldChest (3) gives GoldChest2
// (4), and SilverChest (7) gives SilverChest2 (8). Box1 and Box2 happen to have indices equal to
// their numbers because Black takes index 0.
struct GachaBox {
  static constexpr int32_t Black = 0;
  static constexpr int32_t Box1 = 1;
  static constexpr int32_t Box2 = 2;
  static constexpr int32_t GoldChest = 3;
  static constexpr int32_t GoldChest2 = 4;
  static constexpr int32_t ShineA = 5;
  static constexpr int32_t ShineB = 6;
  static constexpr int32_t SilverChest = 7;
  static constexpr int32_t SilverChest2 = 8;
  static constexpr int32_t White = 9;
};

// The order is not strictly alphabetical: See_Ads at 10 comes before QVcoin at 11. Sorting these
// lines by name and renumbering them would swap the two sprites.
struct GachaSelect {
  static constexpr int32_t Ad = 0;
  static constexpr int32_t Eleven = 1;
  static constexpr int32_t Frame = 2;
  static constexpr int32_t GachaBotton = 3;
  static constexpr int32_t Gold = 4;
  static constexpr int32_t GoldCoin = 5;
  static constexpr int32_t HomeBack = 6;
  static constexpr int32_t Once = 7;
  static constexpr int32_t Percentage = 8;
  static constexpr int32_t Premium = 9;
  static constexpr int32_t See_Ads = 10;
  static constexpr int32_t QVcoin = 11;
  static constexpr int32_t TimeLeft = 12;
};

// A different atlas from InGameUI, although the two have similar names and contents: the pause
// button is pause_btn at 10 here and PauseBtn at 8 there.
struct GameUi {
  static constexpr int32_t btn_back = 0;
  static constexpr int32_t btn_end = 1;
  static constexpr int32_t end = 2;
  static constexpr int32_t gameover = 3;
  static constexpr int32_t gameover_02 = 4;
  static constexpr int32_t Hiscore = 5;
  static constexpr int32_t ingame_start = 6;
  static constexpr int32_t interface_back_bottom = 7;
  static constexpr int32_t interface_back_top = 8;
  static constexpr int32_t pause = 9;
  static constexpr int32_t pause_btn = 10;
  static constexpr int32_t retry = 11;
  static constexpr int32_t roll = 12;
  static constexpr int32_t window = 13;
};

// Button01 is index 0 here and index 1 in Home, so the number in the name is no guide to the index
// in either.
struct Header {
  static constexpr int32_t Button01 = 0;
  static constexpr int32_t HomeBg = 1;
  static constexpr int32_t IconCoin = 2;
  static constexpr int32_t IconQVCoin = 3;
  static constexpr int32_t MenuCoin = 4;
  static constexpr int32_t MenuCustom = 5;
  static constexpr int32_t MenuPlay = 6;
  static constexpr int32_t MenuQVCoin = 7;
  static constexpr int32_t MenuUser = 8;
};

// The order puts plain sprites directly before their Blank forms: Piece and PieceBlank at 20 and
// 21, SkillPiece and SkillPieceBlank at 23 and 24. Adding 1 works for these pairs only;
// SkillPieceBlank plus 1 is SortBase.
struct Home {
  static constexpr int32_t BadgeIcon = 0;
  static constexpr int32_t Button01 = 1;
  static constexpr int32_t CharaProfile = 2;
  static constexpr int32_t CombineFrame = 3;
  static constexpr int32_t CombineMenu = 4;
  static constexpr int32_t CombineOk = 5;
  static constexpr int32_t Cursor = 6;
  static constexpr int32_t Cursor02 = 7;
  static constexpr int32_t Frame01 = 8;
  static constexpr int32_t FrameOnFrame = 9;
  static constexpr int32_t Gauge01 = 10;
  static constexpr int32_t Gauge02 = 11;
  static constexpr int32_t MenuCombine = 12;
  static constexpr int32_t MenuGacha = 13;
  static constexpr int32_t MenuHome = 14;
  static constexpr int32_t MenuNotice = 15;
  static constexpr int32_t MenuQuest = 16;
  static constexpr int32_t MenuRunking = 17;
  static constexpr int32_t MenuSelect = 18;
  static constexpr int32_t Ok = 19;
  static constexpr int32_t Piece = 20;
  static constexpr int32_t PieceBlank = 21;
  static constexpr int32_t SelectFrame = 22;
  static constexpr int32_t SkillPiece = 23;
  static constexpr int32_t SkillPieceBlank = 24;
  static constexpr int32_t SortBase = 25;
  static constexpr int32_t SortButton = 26;
  static constexpr int32_t Start = 27;
  // StatusNN is index 27 + NN, so Status01 is 28 and Status04 is 31, the last sprite in the atlas.
  static constexpr int32_t Status01 = 28;
  static constexpr int32_t Status02 = 29;
  static constexpr int32_t Status03 = 30;
  static constexpr int32_t Status04 = 31;
};

// Three groups of four: Fire from 0, Normal from 4, Water from 8. A sprite is its group's first
// index plus its number minus 1, so DmgWater3 is 8 + 2 = 10. The groups are adjacent, so a counter
// that passes 4 in one group silently shows the first sprite of the next.
struct InGameEF {
  static constexpr int32_t DmgFire1 = 0;
  static constexpr int32_t DmgFire2 = 1;
  static constexpr int32_t DmgFire3 = 2;
  static constexpr int32_t DmgFire4 = 3;
  static constexpr int32_t DmgNormal1 = 4;
  static constexpr int32_t DmgNormal2 = 5;
  static constexpr int32_t DmgNormal3 = 6;
  static constexpr int32_t DmgNormal4 = 7;
  static constexpr int32_t DmgWater1 = 8;
  static constexpr int32_t DmgWater2 = 9;
  static constexpr int32_t DmgWater3 = 10;
  static constexpr int32_t DmgWater4 = 11;
};

// doppelIcon starts with a small letter but sits between DistanceFrame and EndBtn, since the order
// ignores case.
struct InGameUI {
  static constexpr int32_t BackBtn = 0;
  static constexpr int32_t CionFrame = 1;
  static constexpr int32_t DistanceFrame = 2;
  static constexpr int32_t doppelIcon = 3;
  static constexpr int32_t EndBtn = 4;
  static constexpr int32_t GaugeEmpty = 5;
  static constexpr int32_t InactivePower = 6;
  static constexpr int32_t InactiveSkill = 7;
  static constexpr int32_t PauseBtn = 8;
  static constexpr int32_t PauseWin = 9;
  static constexpr int32_t PopPlus = 10;
  static constexpr int32_t PowerBtn = 11;
  static constexpr int32_t SkillFlash = 12;
  static constexpr int32_t SkillGauge = 13;
  static constexpr int32_t SkillIcon = 14;
};

// Aqua, fire and wind have four whole sprites followed by four half ones; the name without a
// number is the first of each four. For these the half form is the whole index plus 4:
// kui_fire_002 is 14 and kui_fire_half_002 is 18.
struct Kui {
  static constexpr int32_t adcoin = 0;
  static constexpr int32_t adpower = 1;
  static constexpr int32_t arrow = 2;
  static constexpr int32_t coin = 3;
  static constexpr int32_t kui_aqua = 4;
  static constexpr int32_t kui_aqua_001 = 5;
  static constexpr int32_t kui_aqua_002 = 6;
  static constexpr int32_t kui_aqua_003 = 7;
  static constexpr int32_t kui_aqua_half = 8;
  static constexpr int32_t kui_aqua_half_001 = 9;
  static constexpr int32_t kui_aqua_half_002 = 10;
  static constexpr int32_t kui_aqua_half_003 = 11;
  static constexpr int32_t kui_fire = 12;
  static constexpr int32_t kui_fire_001 = 13;
  static constexpr int32_t kui_fire_002 = 14;
  static constexpr int32_t kui_fire_003 = 15;
  static constexpr int32_t kui_fire_half = 16;
  static constexpr int32_t kui_fire_half_001 = 17;
  static constexpr int32_t kui_fire_half_002 = 18;
  static constexpr int32_t kui_fire_half_003 = 19;
  // Metal and wood have one whole and one half sprite, so the half is the whole index plus 1, not
  // plus 4. Using the offset of the other kinds on kui_metal would give 20 + 4 = 24, which is
  // kui_wind_002.
  static constexpr int32_t kui_metal = 20;
  static constexpr int32_t kui_metal_half = 21;
  static constexpr int32_t kui_wind = 22;
  static constexpr int32_t kui_wind_001 = 23;
  static constexpr int32_t kui_wind_002 = 24;
  static constexpr int32_t kui_wind_003 = 25;
  static constexpr int32_t kui_wind_half = 26;
  static constexpr int32_t kui_wind_half_001 = 27;
  static constexpr int32_t kui_wind_half_002 = 28;
  static constexpr int32_t kui_wind_half_003 = 29;
  static constexpr int32_t kui_wood = 30;
  static constexpr int32_t kui_wood_half = 31;
  static constexpr int32_t power = 32;
};

// Each sprite appears once and the order is alphabetical, so the index says nothing about the
// position on screen. Anything that draws a sequence from this atlas has to list the indices
// itself and may use one more than once.
struct LoadScreen {
  static constexpr int32_t A = 0;
  static constexpr int32_t Black = 1;
  static constexpr int32_t D = 2;
  static constexpr int32_t G = 3;
  static constexpr int32_t I = 4;
  static constexpr int32_t L = 5;
  static constexpr int32_t N = 6;
  static constexpr int32_t O = 7;
};

// IconBox and IconOpenBox are not adjacent, since IconCoin lies between them at 5, while MailIcon
// and MailIcon_open are at 8 and 9. Adding 1 for the open form works only for the second pair.
struct MailBox {
  static constexpr int32_t Black = 0;
  static constexpr int32_t CloseButton = 1;
  static constexpr int32_t CoinButton = 2;
  static constexpr int32_t Frame = 3;
  static constexpr int32_t IconBox = 4;
  static constexpr int32_t IconCoin = 5;
  static constexpr int32_t IconOpenBox = 6;
  static constexpr int32_t LegalButton = 7;
  static constexpr int32_t MailIcon = 8;
  static constexpr int32_t MailIcon_open = 9;
  static constexpr int32_t ReceiveBotton = 10;
  static constexpr int32_t TitleText = 11;
  static constexpr int32_t TitleText02 = 12;
  static constexpr int32_t Window = 13;
};

// dot takes index 0, which moves the digits up by one: the sprite for digit d is n0 + d, so 7 is 1
// + 7 = 8. Passing the digit itself would draw the one below it, and a 0 would come out as the
// dot. The digits must stay in one unbroken run for this sum to work.
struct Number {
  static constexpr int32_t dot = 0;
  static constexpr int32_t n0 = 1;
  static constexpr int32_t n1 = 2;
  static constexpr int32_t n2 = 3;
  static constexpr int32_t n3 = 4;
  static constexpr int32_t n4 = 5;
  static constexpr int32_t n5 = 6;
  static constexpr int32_t n6 = 7;
  static constexpr int32_t n7 = 8;
  static constexpr int32_t n8 = 9;
  static constexpr int32_t n9 = 10;
  static constexpr int32_t slash = 11;
};

// The four button sprites run Off, Off lit, On, On lit, with the On ending marking the second of
// each pair. An index can be built as OffButton + 2 for the On button + 1 for its On form: 3 + 2 +
// 1 = 6 is OnButtonOn.
struct Option {
  static constexpr int32_t Back = 0;
  static constexpr int32_t Black = 1;
  static constexpr int32_t Frame = 2;
  static constexpr int32_t OffButton = 3;
  static constexpr int32_t OffButtonOn = 4;
  static constexpr int32_t OnButton = 5;
  static constexpr int32_t OnButtonOn = 6;
  static constexpr int32_t TitleText = 7;
  static constexpr int32_t Volume = 8;
};

// The names count from 1 and the indices from 0, so OptionHunter_2 is index 1.
struct OptionHunter {
  static constexpr int32_t OptionHunter_1 = 0;
  static constexpr int32_t OptionHunter_2 = 1;
};

// The three GetBotton forms are together at 4 to 6, with Comp before Off. ReceiveBotton is 9 here
// and 10 in MailBox, so the two screens can't share the constant.
struct QuestList {
  static constexpr int32_t Black = 0;
  static constexpr int32_t Box = 1;
  static constexpr int32_t CloseButton = 2;
  static constexpr int32_t Frame = 3;
  static constexpr int32_t GetBotton = 4;
  static constexpr int32_t GetBottonComp = 5;
  static constexpr int32_t GetBottonOff = 6;
  static constexpr int32_t Quest = 7;
  static constexpr int32_t QuestTitle = 8;
  static constexpr int32_t ReceiveBotton = 9;
  static constexpr int32_t Secret = 10;
  static constexpr int32_t SettingUp = 11;
  static constexpr int32_t Trophy = 12;
  static constexpr int32_t TrophyBotton = 13;
  static constexpr int32_t TrophyChangeTitle = 14;
  static constexpr int32_t TrophyTitle = 15;
  static constexpr int32_t Window = 16;
};

// The six Hiscore sprites fill 3 to 8 in alphabetical order of their endings. Looping from 3 to 8
// visits them in that order, so any other arrangement needs an explicit list.
struct Result {
  static constexpr int32_t BackButton = 0;
  static constexpr int32_t Black = 1;
  static constexpr int32_t Button = 2;
  static constexpr int32_t HiscoreDai = 3;
  static constexpr int32_t HiscoreKi = 4;
  static constexpr int32_t HiscoreRoku = 5;
  static constexpr int32_t HiscoreSai = 6;
  static constexpr int32_t HiscoreTatsu = 7;
  static constexpr int32_t HiscoreTou = 8;
  static constexpr int32_t ResultTitle = 9;
  static constexpr int32_t ResultWindow = 10;
  static constexpr int32_t RetryButton = 11;
  static constexpr int32_t TwitterButton = 12;
};

// Four sprites with suffix equal to index, the layout also used by BOOST, GLIDING, GRAVITY_R,
// INVINCIBLE and S_JUMP. The other SkillEffect structs hold fewer, so a shared loop needs a count
// for each effect.
struct SkillEffect_BARRIER {
  static constexpr int32_t Effect_BARRIER_00 = 0;
  static constexpr int32_t Effect_BARRIER_01 = 1;
  static constexpr int32_t Effect_BARRIER_02 = 2;
  static constexpr int32_t Effect_BARRIER_03 = 3;
};

struct SkillEffect_BOOST {
  static constexpr int32_t Effect_BOOST_00 = 0;
  static constexpr int32_t Effect_BOOST_01 = 1;
  static constexpr int32_t Effect_BOOST_02 = 2;
  static constexpr int32_t Effect_BOOST_03 = 3;
};

// One sprite with no number in its name; only index 0 is valid, so a four-step loop doesn't fit.
struct SkillEffect_COIN_UP {
  static constexpr int32_t Effect_COIN_UP = 0;
};

struct SkillEffect_GLIDING {
  static constexpr int32_t Effect_GLIDING_00 = 0;
  static constexpr int32_t Effect_GLIDING_01 = 1;
  static constexpr int32_t Effect_GLIDING_02 = 2;
  static constexpr int32_t Effect_GLIDING_03 = 3;
};

struct SkillEffect_GRAVITY_R {
  static constexpr int32_t Effect_GRAVITY_R_00 = 0;
  static constexpr int32_t Effect_GRAVITY_R_01 = 1;
  static constexpr int32_t Effect_GRAVITY_R_02 = 2;
  static constexpr int32_t Effect_GRAVITY_R_03 = 3;
};

struct SkillEffect_INVINCIBLE {
  static constexpr int32_t Effect_INVINCIBLE_00 = 0;
  static constexpr int32_t Effect_INVINCIBLE_01 = 1;
  static constexpr int32_t Effect_INVINCIBLE_02 = 2;
  static constexpr int32_t Effect_INVINCIBLE_03 = 3;
};

// The Effect_S_JUMP_00 name also appears in SkillEffect_SJ_LANDING. Both are 0, but they are
// sprites of two different atlases.
struct SkillEffect_S_JUMP {
  static constexpr int32_t Effect_S_JUMP_00 = 0;
  static constexpr int32_t Effect_S_JUMP_01 = 1;
  static constexpr int32_t Effect_S_JUMP_02 = 2;
  static constexpr int32_t Effect_S_JUMP_03 = 3;
};

struct SkillEffect_SHADOW_ADD {
  static constexpr int32_t Effect_SHADOW_ADD = 0;
};

// The member keeps the S_JUMP name although the struct is SJ_LANDING, so a search for the member
// name finds both structs. This atlas has just the one sprite.
struct SkillEffect_SJ_LANDING {
  static constexpr int32_t Effect_S_JUMP_00 = 0;
};

// Two sprites, 0 and 1, so a counter shared with the four-sprite effects has to wrap at 2 here.
struct SkillEffect_SLOW {
  static constexpr int32_t Effect_SLOW_00 = 0;
  static constexpr int32_t Effect_SLOW_01 = 1;
};

// All ten Slime structs, five kinds in Big and Small, use this layout: Slime_1 and Slime_2 at 0
// and 1, then the four Die sprites at 2 to 5. Slime_N is N - 1 and Slime_Die_N is N + 1, so
// Slime_Die_3 is 4. Because the values match, code can choose the atlas by kind and size and use
// one set of indices; changing a single struct would break that.
struct SlimeAqua_Big {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

struct SlimeAqua_Small {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

// A kind is told apart by its atlas alone: Slime_1 is 0 for fire just as for aqua.
struct SlimeFire_Big {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

struct SlimeFire_Small {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

struct SlimeMetal_Big {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

// Big and Small have the same number of sprites, so going from one size to the other changes the
// atlas but not the index.
struct SlimeMetal_Small {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

struct SlimeWind_Big {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

struct SlimeWind_Small {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

// The Die run begins at 2 here too, directly after Slime_2, so a loop over the first two sprites
// must wrap before 2 or it moves into the Die sprites.
struct SlimeWood_Big {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

struct SlimeWood_Small {
  static constexpr int32_t Slime_1 = 0;
  static constexpr int32_t Slime_2 = 1;
  static constexpr int32_t Slime_Die_1 = 2;
  static constexpr int32_t Slime_Die_2 = 3;
  static constexpr int32_t Slime_Die_3 = 4;
  static constexpr int32_t Slime_Die_4 = 5;
};

// The tiles are ordered B, G, R, not R, G, B: tileR is 2. The three Stage tile structs agree on
// this, so one index works for all of them, but a colour number counted from red would swap tileR
// and tileB.
struct Stagequasar3 {
  static constexpr int32_t tileB = 0;
  static constexpr int32_t tileG = 1;
  static constexpr int32_t tileR = 2;
};

struct Stagekelmo {
  static constexpr int32_t tileB = 0;
  static constexpr int32_t tileG = 1;
  static constexpr int32_t tileR = 2;
};

struct Stagemirelle {
  static constexpr int32_t tileB = 0;
  static constexpr int32_t tileG = 1;
  static constexpr int32_t tileR = 2;
};

// The Sc sprites are stored once each in alphabetical order, so drawing a word from them takes an
// explicit list of indices in which one may be repeated. Star follows them at 8 and is 11 in
// CharaIcon.
struct StageClear {
  static constexpr int32_t ScA = 0;
  static constexpr int32_t ScC = 1;
  static constexpr int32_t ScE = 2;
  static constexpr int32_t ScG = 3;
  static constexpr int32_t ScL = 4;
  static constexpr int32_t ScR = 5;
  static constexpr int32_t ScS = 6;
  static constexpr int32_t ScT = 7;
  static constexpr int32_t Star = 8;
};

// ArrowLeft and ArrowRight are 0 and 1, so a direction flag of 0 or 1 can serve as the index.
// HomeBack is 5 here and 6 in GachaSelect.
struct StageSelect {
  static constexpr int32_t ArrowLeft = 0;
  static constexpr int32_t ArrowRight = 1;
  static constexpr int32_t Construction = 2;
  static constexpr int32_t Frame = 3;
  static constexpr int32_t FramePlayChara = 4;
  static constexpr int32_t HomeBack = 5;
  static constexpr int32_t PlateAlone = 6;
  static constexpr int32_t StageBotton = 7;
  static constexpr int32_t StageFrameChallenge = 8;
  static constexpr int32_t StageFrameRanking = 9;
  static constexpr int32_t TabMulti = 10;
};

// Negative comes before Positive, as in Title, where the two buttons are at 8 and 9. SysWin7 is
// index 3; the 7 belongs to the name and is not a position.
struct SysWindow {
  static constexpr int32_t Btn_Negative = 0;
  static constexpr int32_t Btn_Positive = 1;
  static constexpr int32_t SysWin = 2;
  static constexpr int32_t SysWin7 = 3;
};

// One sprite, so 0 is the only valid index.
struct Terms {
  static constexpr int32_t TermsFont = 0;
};

// The trailing underscore avoids a member with the same name as its class, which C++ rejects; the
// same is done for Dialog_ in Dialog.
struct Ticker {
  static constexpr int32_t Ticker_ = 0;
};

// Five buttons or labels have a second sprite whose name ends in On, directly after the plain one:
// Cache, Download, Inquiry, TakeOver and TouchScreen. Adding 1 gives the On form of those only;
// NegativeButton + 1 is PositiveButton, a different button.
struct Title {
  static constexpr int32_t Area = 0;
  static constexpr int32_t Black = 1;
  static constexpr int32_t CacheButton = 2;
  static constexpr int32_t CacheButtonOn = 3;
  static constexpr int32_t DownloadButton = 4;
  static constexpr int32_t DownloadButtonOn = 5;
  static constexpr int32_t InquiryButton = 6;
  static constexpr int32_t InquiryButtonOn = 7;
  static constexpr int32_t NegativeButton = 8;
  static constexpr int32_t PositiveButton = 9;
  static constexpr int32_t Select1Button = 10;
  static constexpr int32_t Select2Button = 11;
  // This entry is out of alphabetical order, between Select2Button and TakeOverButton. Its place
  // is what gives it index 12, so it must not be moved to where its name would sort.
  static constexpr int32_t Kelmo2Title = 12;
  static constexpr int32_t TakeOverButton = 13;
  static constexpr int32_t TakeOverButtonOn = 14;
  static constexpr int32_t TitleBg = 15;
  static constexpr int32_t TouchScreen = 16;
  static constexpr int32_t TouchScreenOn = 17;
  static constexpr int32_t Win = 18;
};

struct TouchEffect {
  static constexpr int32_t Circle = 0;
  static constexpr int32_t Ripple = 1;
};

// Several names repeat those of other atlases with different values, such as GachaBotton, 10 here
// and 3 in GachaSelect, so screens that share a look still need the struct of the atlas they draw
// from. QVcoin at 16 follows Start, outside alphabetical order.
struct Tutorial {
  static constexpr int32_t Arrow = 0;
  static constexpr int32_t BackButton = 1;
  static constexpr int32_t Black = 2;
  static constexpr int32_t ButtonClose = 3;
  static constexpr int32_t ButtonDraw = 4;
  static constexpr int32_t Chara = 5;
  static constexpr int32_t Dialog = 6;
  static constexpr int32_t Eleven = 7;
  static constexpr int32_t Frame = 8;
  static constexpr int32_t FrameWhite = 9;
  static constexpr int32_t GachaBotton = 10;
  static constexpr int32_t GoldCoin = 11;
  static constexpr int32_t MenuGacha = 12;
  static constexpr int32_t MenuHome = 13;
  static constexpr int32_t Once = 14;
  static constexpr int32_t Start = 15;
  static constexpr int32_t QVcoin = 16;
  static constexpr int32_t TalkFrame = 17;
  static constexpr int32_t TapIcon = 18;
  // tutorial_NN is index 18 + NN, so tutorial_01 is 19 and tutorial_09 is 27, the last sprite. A
  // page counter that starts at 0 should be added to tutorial_01; added to 18 it would show
  // TapIcon first.
  static constexpr int32_t tutorial_01 = 19;
  static constexpr int32_t tutorial_02 = 20;
  static constexpr int32_t tutorial_03 = 21;
  static constexpr int32_t tutorial_04 = 22;
  static constexpr int32_t tutorial_05 = 23;
  static constexpr int32_t tutorial_06 = 24;
  static constexpr int32_t tutorial_07 = 25;
  static constexpr int32_t tutorial_08 = 26;
  static constexpr int32_t tutorial_09 = 27;
};

// The numbers in button1 and Frame2 equal their indices only because one sprite comes before
// button1; a sprite added ahead of them would end the match.
struct UpStatus {
  static constexpr int32_t Black = 0;
  static constexpr int32_t button1 = 1;
  static constexpr int32_t Frame2 = 2;
  static constexpr int32_t KP = 3;
  static constexpr int32_t NoButton = 4;
  static constexpr int32_t TitleText = 5;
  static constexpr int32_t UseKP = 6;
};

}  // namespace AtlasId
