/*
 * Checks small helpers: deletion that tolerates null, map insertion that overwrites, number and
 * string predicates, lookup of system languages by name, and an array with bounds checks. Several
 * helpers are called with more than one argument type, such as raw and shared pointers or ordered
 * and unordered maps, so the tests also prove that those calls compile.
 */
#include "framework/util/extension_method.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

#include "framework/util/array_property.h"
#include "framework/text/language.h"

namespace {

using QvUtil::ExtensionMethod;

// Counts Delete calls instead of freeing anything, so an object on the stack can be passed and
// inspected afterwards.
struct Deletable : QvUtil::ISafeDelete {
  int deletes = 0;
  void Delete() override { ++deletes; }
};

TEST(ExtensionMethodTest, SafeDelete) {
  Deletable* none = nullptr;
  ExtensionMethod::SafeDelete(none);  // nothing happens
  std::shared_ptr<Deletable> empty;
  ExtensionMethod::SafeDelete(empty);
  Deletable d;
  ExtensionMethod::SafeDelete(&d);
  QvUtil::ISafeDelete* base = &d;
  ExtensionMethod::SafeDelete(base);
  auto shared = std::make_shared<Deletable>();
  ExtensionMethod::SafeDelete(shared);
  // Two calls reached d, one through its own type and one through the interface pointer. The
  // shared object is still readable below because SafeDelete calls Delete() without resetting the
  // caller's pointer.
  EXPECT_EQ(d.deletes, 2);
  EXPECT_EQ(shared->deletes, 1);
}

TEST(ExtensionMethodTest, AddOw) {
  std::map<std::string, int> m;
  ExtensionMethod::AddOw(m, "a", 1);
  // The second add for the same key must replace the value. A plain std::map::insert would keep 1.
  ExtensionMethod::AddOw(m, "a", 2);
  ExtensionMethod::AddOw(m, "b", 3);
  EXPECT_EQ(m.size(), 2u);
  EXPECT_EQ(m["a"], 2);
  std::unordered_map<int, std::string> u;
  ExtensionMethod::AddOw(u, 1, "x");
  ExtensionMethod::AddOw(u, 1, "y");
  EXPECT_EQ(u.size(), 1u);
  EXPECT_EQ(u[1], "y");
}

TEST(ExtensionMethodTest, SmallConversions) {
  struct Case {
    int n;
    bool even, odd, to_bool;
  };
  // -3 matters because -3 % 2 is -1 in C++, so an odd test written as == 1 would miss it. ToBool
  // differs from the built-in conversion: of these values only 1 is true, and 2 and -3 are false.
  const Case cases[] = {{-3, false, true, false},
                        {-2, true, false, false},
                        {0, true, false, false},
                        {1, false, true, true},
                        {2, true, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(ExtensionMethod::Even(c.n), c.even) << c.n;
    EXPECT_EQ(ExtensionMethod::Odd(c.n), c.odd) << c.n;
    EXPECT_EQ(ExtensionMethod::ToBool(c.n), c.to_bool) << c.n;
  }
  EXPECT_EQ(ExtensionMethod::ToInt(true), 1);
  EXPECT_EQ(ExtensionMethod::ToInt(false), 0);
  const char* null_str = nullptr;
  EXPECT_TRUE(ExtensionMethod::IsNullOrEmpty(null_str));
  EXPECT_TRUE(ExtensionMethod::IsNullOrEmpty(""));
  EXPECT_TRUE(ExtensionMethod::IsNullOrEmpty(std::optional<std::string>()));
  EXPECT_FALSE(ExtensionMethod::IsNullOrEmpty(std::string("x")));
}

TEST(LanguageTest, StringToSystemLanguage) {
  struct Case {
    const char* text;
    Platform::SystemLanguage want;
  };
  // The match is case-sensitive, so "japanese" falls back to UNKNOWN.
  const Case cases[] = {
      {"Japanese", Platform::SystemLanguage::JAPANESE},
      {"japanese", Platform::SystemLanguage::UNKNOWN},
      {"English", Platform::SystemLanguage::ENGLISH},
      {"Afrikaans", Platform::SystemLanguage::AFRIKAANS},
      {"ChineseTraditional", Platform::SystemLanguage::CHINESE_TRADITIONAL},
      {"Unknown", Platform::SystemLanguage::UNKNOWN},
      {"", Platform::SystemLanguage::UNKNOWN},
  };
  for (const auto& c : cases) EXPECT_EQ(QvUtil::Language::StringToSystemLanguage(c.text), c.want) << c.text;
  // The numeric values are fixed as well, so inserting a member ahead of these would fail here.
  EXPECT_EQ(static_cast<int>(Platform::SystemLanguage::JAPANESE), 22);
  EXPECT_EQ(static_cast<int>(Platform::SystemLanguage::ENGLISH), 10);
  EXPECT_EQ(static_cast<int>(Platform::SystemLanguage::UNKNOWN), 42);
  // Every name maps back to its own member.
  for (int i = 0; i < Platform::kSystemLanguageCount; ++i) {
    const auto lang = static_cast<Platform::SystemLanguage>(i);
    // This also requires the names to be unique, since two members sharing a name could not both
    // map back.
    EXPECT_EQ(QvUtil::Language::StringToSystemLanguage(Platform::SystemLanguageName(lang)), lang) << i;
  }
  EXPECT_EQ(Platform::SystemLanguageName(static_cast<Platform::SystemLanguage>(99)), "Unknown");
}

TEST(ArrayPropertyTest, FilledAndIndexed) {
  QvUtil::ArrayProperty<int> a(4, 7);
  EXPECT_EQ(a.Size(), 4u);
  EXPECT_EQ(a.Item(3), 7);
  a[2] = 9;
  EXPECT_EQ(a.Item(2), 9);
  // With four elements the last valid index is 3, and Item reports index 4 by throwing.
  EXPECT_THROW(a.Item(4), std::out_of_range);
}

}  // namespace
