/*
 * Produces a sorted copy of a tile list in three steps: SortKeys reads integer keys from the tiles
 * and master tables, SortOrder sorts indices by those keys, and SortIcons copies the shared
 * pointers in that order. Text is compared only while the kana ranks are made, so the repeated
 * sort passes stay cheap. The input list is left untouched.
 */
#include "home/pages/chara_sort.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "home/common/home_master.h"
#include "home/icon/chara_icon.h"

namespace Home {

namespace {

// The collator is created on the first call and kept for the rest of the run. A failed creation is
// stored as null and not tried again, which leaves CompareKana with its byte comparison.
icu::Collator* JapaneseCollator() {
  static icu::Collator* collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::Collator* c = icu::Collator::createInstance(icu::Locale::getJapanese(), status);
    if (U_FAILURE(status)) {
      delete c;
      return static_cast<icu::Collator*>(nullptr);
    }
    return c;
  }();
  return collator;
}

enum class Key { CHARA_ID, RARITY, TOTAL_KP, UID, KANA };

int32_t Value(const CharaSortKey& k, Key key) {
  switch (key) {
    case Key::CHARA_ID: return k.chara_id;
    case Key::RARITY: return k.rarity;
    case Key::TOTAL_KP: return k.total_kp;
    case Key::UID: return k.uid;
    case Key::KANA: return k.kana_rank;
  }
  return 0;
}

// Most significant first.
std::vector<Key> KeysOf(SortType sort_type) {
  // Every chain ends in UID, so tiles with different uids never tie. Under RARITY, for example,
  // two tiles of rarity 3 are separated by chara_id first, and by kana, KP and uid only if that is
  // equal too.
  switch (sort_type) {
    case SortType::CHARA_ID: return {Key::CHARA_ID, Key::KANA, Key::TOTAL_KP, Key::UID};
    case SortType::RARITY: return {Key::RARITY, Key::CHARA_ID, Key::KANA, Key::TOTAL_KP, Key::UID};
    case SortType::TOTAL_KP: return {Key::TOTAL_KP, Key::CHARA_ID, Key::KANA, Key::UID};
    case SortType::GET: return {Key::UID};
    default: return {Key::KANA, Key::CHARA_ID, Key::TOTAL_KP, Key::UID};  // SKILL, and anything above
  }
}

}  // namespace

int CompareKana(std::string_view a, std::string_view b) {
  if (icu::Collator* c = JapaneseCollator()) {
    UErrorCode status = U_ZERO_ERROR;
    // The lengths are passed explicitly because a string_view need not end in a zero byte.
    const UCollationResult r = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                              icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_SUCCESS(status)) {
      if (r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
      // Collation-equal but different texts still get an order, so the order is total.
      return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }
  }
  // Reached when there is no collator or the comparison failed: plain byte order, reduced to -1, 0
  // or 1.
  const int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::vector<CharaSortKey> SortKeys(const std::vector<std::shared_ptr<CharaIcon>>& icons) {
  std::vector<CharaSortKey> keys(icons.size());
  std::vector<std::string> kana(icons.size());
  for (size_t i = 0; i < icons.size(); ++i) {
    // A null tile keeps zero keys and no name but still has its entry, so index i means the same
    // tile in keys and icons.
    if (!icons[i]) continue;
    const CharaData& c = icons[i]->CharaData();
    keys[i].chara_id = c.CharaId;
    keys[i].total_kp = c.TotalKP;
    keys[i].uid = c.UID;
    if (const MasterChara::Items* row = HomeMaster::Chara(c.CharaId)) keys[i].rarity = row->rarity;
    if (const MasterSkill::Items* skill = HomeMaster::Skill(c.SkillId)) kana[i] = skill->kana_name;
  }
  // Each distinct name is collated once; the sorts then compare integers.
  std::vector<std::string> names = kana;
  // The plain sort only brings equal texts together, as unique needs; the collation sort then sets
  // the real order. Names {b, a, b} become {a, b}, so the three tiles get ranks 1, 0, 1.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareKana(a, b) < 0; });
  std::map<std::string, int32_t, std::less<>> rank;
  for (size_t i = 0; i < names.size(); ++i) rank.emplace(names[i], static_cast<int32_t>(i));
  // Each kana[i] was copied into names, so this lookup finds an existing rank and inserts nothing.
  for (size_t i = 0; i < icons.size(); ++i) keys[i].kana_rank = rank[kana[i]];
  return keys;
}

// Sorting by rarity, ascending, with (rarity, chara_id) of A(3,10), B(2,20), C(3,5): the chara_id
// pass gives C, A, B and the later rarity pass gives B, C, A.
std::vector<size_t> SortOrder(const std::vector<CharaSortKey>& keys, SortType sort_type, bool descending) {
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const std::vector<Key> chain = KeysOf(sort_type);
  // Least significant first: each later stable sort keeps the order of its ties.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Key key = *it;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const int32_t va = Value(keys[a], key), vb = Value(keys[b], key);
      // Both comparisons are strict, as stable_sort requires. Descending swaps the comparison
      // instead of reversing the result, so full ties keep their input order in both directions.
      return descending ? va > vb : va < vb;
    });
  }
  return order;
}

// The result shares the same tile objects, and since the order is a permutation of the indices, no
// tile is lost or doubled.
std::vector<std::shared_ptr<CharaIcon>> SortIcons(const std::vector<std::shared_ptr<CharaIcon>>& icons,
                                                  SortType sort_type, bool descending) {
  const std::vector<size_t> order = SortOrder(SortKeys(icons), sort_type, descending);
  std::vector<std::shared_ptr<CharaIcon>> sorted;
  sorted.reserve(icons.size());
  for (size_t i : order) sorted.push_back(icons[i]);
  return sorted;
}

}  // namespace Home
