// The birthday picker on its development layout: its three lists (which numbers, in which order, how
// tall), the day list fitted to the year and month, what opening, choosing, closing and resetting do,
// the date text, and the layout's buttons and an entry answering taps.

#include "app/title/input_birthday.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/sys.h"
#include "support/headless.h"
#include "support/touch.h"
#include "tools/content/birthday_content.h"

namespace {

using L = InputBirthday::List;

InputBirthday::Layout DevelopmentLayout() {
  namespace B = BirthdayContent;
  InputBirthday::Layout l;
  l.Width = B::kEntryWidth;
  l.Height = B::kEntryHeight;
  l.Rows = B::kRows;
  l.YearMin = B::kYearMin;
  auto rect = [](const B::Box& b) { return Qv::Rect(b.x, b.y, b.w, b.h); };
  l.YearButton = rect(B::kYearButton);
  l.MonthButton = rect(B::kMonthButton);
  l.DayButton = rect(B::kDayButton);
  return l;
}

class InputBirthdayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    Qv::Sys::SetEntry({});
    Qv::Sys::Create();
    InputBirthday::Today = [this] { return today_; };
    Platform::SceneObject* root = Platform::SceneObject::Create("Canvas");
    root->Attach<Platform::UiEventSystem>();
    // Canvas units are the design screen's, whatever the headless screen's size.
    root->Attach<Platform::UiCanvas>()->Scale =
        static_cast<float>(Platform::Host::ScreenWidth()) / 1920.0f;
    root->Attach<Platform::UiRect>()->Size = {1920.0f, 1080.0f};
    root_ = root;
  }
  void TearDown() override {
    InputBirthday::Today = nullptr;
    QvTest::ResetWorld();
    QvTest::ResetTouch();
  }
  InputBirthday* Make(const InputBirthday::Layout& layout) {
    InputBirthday* p = InputBirthday::Create(root_, layout);
    QvTest::RunFrames(1);  // started
    return p;
  }
  static std::vector<int> Numbers(const InputBirthday& p, L list, bool shown_only) {
    std::vector<int> out;
    for (const InputBirthday::Entry* e : p.Entries(list)) {
      if (!shown_only || e->Owner()->ActiveFlag()) out.push_back(e->Number);
    }
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1) out.push_back(n);
    return out;
  }

  InputBirthday::Date today_{2026, 12, 28};
  Platform::SceneObject* root_ = nullptr;
};

TEST_F(InputBirthdayTest, ListsHoldTheYearsMonthsAndDaysAndStartHidden) {
  InputBirthday* p = Make(DevelopmentLayout());
  EXPECT_EQ(p->Year, 2026);
  EXPECT_EQ(p->Month, 12);
  EXPECT_EQ(p->Day, 28);
  EXPECT_FALSE(p->Active);
  // This year down to the year after the layout's first year.
  EXPECT_EQ(Numbers(*p, L::YEAR, false), Range(2026, BirthdayContent::kYearMin + 1));
  EXPECT_EQ(Numbers(*p, L::MONTH, false), Range(1, 12));
  EXPECT_EQ(Numbers(*p, L::DAY, false), Range(1, 31));
  ASSERT_EQ(p->DayEntries().size(), 31u);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(p->DayEntries()[static_cast<size_t>(i)]->Number, i + 1);
  EXPECT_FALSE(p->YearActive());
  EXPECT_FALSE(p->MonthActive());
  EXPECT_FALSE(p->DayActive());
  // Entries are the template's size; a list is at most the layout's rows tall.
  for (const L list : {L::YEAR, L::MONTH, L::DAY}) {
    for (const InputBirthday::Entry* e : p->Entries(list)) {
      const auto* r = e->Owner()->Attached<Platform::UiRect>();
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->Size.x, BirthdayContent::kEntryWidth);
      EXPECT_EQ(r->Size.y, BirthdayContent::kEntryHeight);
    }
    EXPECT_EQ(p->ListRect(list)->Size.x, BirthdayContent::kEntryWidth);
    EXPECT_EQ(p->ListRect(list)->Size.y, BirthdayContent::kEntryHeight * BirthdayContent::kRows);
  }
}

TEST_F(InputBirthdayTest, TheDefaultsHoldWithoutALayoutOfItsOwn) {
  InputBirthday* p = Make(InputBirthday::Layout{});
  EXPECT_EQ(p->Width, 70.0f);
  EXPECT_EQ(p->Height, 30.0f);
  EXPECT_EQ(p->Rows, 10);
  EXPECT_EQ(p->YearMin, 1900);
  EXPECT_EQ(Numbers(*p, L::YEAR, false).front(), 2026);
  EXPECT_EQ(Numbers(*p, L::YEAR, false).back(), 1901);
  EXPECT_EQ(p->ListRect(L::YEAR)->Size.y, 300.0f);
  // Twelve months in ten rows, at most.
  EXPECT_EQ(p->ListRect(L::MONTH)->Size.y, 300.0f);
}

TEST_F(InputBirthdayTest, TheDayListIsFittedToTheYearAndMonth) {
  InputBirthday::Layout layout = DevelopmentLayout();
  layout.Rows = 40;  // every day in sight: the height counts the days
  InputBirthday* p = Make(layout);
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {{2023, 2, 28}, {2024, 2, 29}, {1900 + 100, 2, 29}, {2100 - 200, 2, 28},
                        {2023, 4, 30}, {2023, 1, 31}, {2023, 12, 31},      {2023, 11, 30},
                        {2023, 9, 30}, {2023, 8, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
    InputBirthday::Entry year;
    year.Of = L::YEAR;
    year.Number = c.year;
    p->SelectBtn(year);
    InputBirthday::Entry month;
    month.Of = L::MONTH;
    month.Number = c.month;
    p->SelectBtn(month);
    EXPECT_EQ(Numbers(*p, L::DAY, true), Range(1, c.days));
    EXPECT_EQ(p->ShownEntries(L::DAY), c.days);
    EXPECT_EQ(p->ListRect(L::DAY)->Size.y, layout.Height * static_cast<float>(c.days));
  }
  // With fewer rows than days, the rows bound the height.
  InputBirthday* q = Make(DevelopmentLayout());
  EXPECT_EQ(q->ListRect(L::DAY)->Size.y, BirthdayContent::kEntryHeight * BirthdayContent::kRows);
}

TEST_F(InputBirthdayTest, OpeningShowsOneListAtItsPlaceFromItsStart) {
  InputBirthday* p = Make(DevelopmentLayout());
  struct Case {
    L list;
    float x, y;
  };
  for (const Case c :
       {Case{L::YEAR, -200, 40}, Case{L::MONTH, 10, -20}, Case{L::DAY, 190, 0}, Case{L::YEAR, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.list));
    // Scrolled away from its start by an earlier visit.
    p->ListScroll(c.list)->SetNormalizedPosition({0.0f, 0.0f});
    if (c.list == L::YEAR) p->OpenYear(c.x, c.y);
    if (c.list == L::MONTH) p->OpenMonth(c.x, c.y);
    if (c.list == L::DAY) p->OpenDay(c.x, c.y);
    EXPECT_TRUE(p->Active);
    EXPECT_EQ(p->YearActive(), c.list == L::YEAR);
    EXPECT_EQ(p->MonthActive(), c.list == L::MONTH);
    EXPECT_EQ(p->DayActive(), c.list == L::DAY);
    EXPECT_EQ(p->ListRect(c.list)->Position.x, c.x);
    EXPECT_EQ(p->ListRect(c.list)->Position.y, c.y);
    EXPECT_FLOAT_EQ(p->ListScroll(c.list)->NormalizedPosition().y, 1.0f) << "not at the first entry";
  }
  p->Close();
  EXPECT_FALSE(p->Active);
  EXPECT_FALSE(p->YearActive() || p->MonthActive() || p->DayActive());
}

TEST_F(InputBirthdayTest, ChoosingStoresTheNumberAndClosesTheList) {
  InputBirthday* p = Make(DevelopmentLayout());
  p->OpenYear(0, 0);
  p->SelectBtn(*p->Entries(L::YEAR)[26]);  // 2026 - 26
  EXPECT_EQ(p->Year, 2000);
  EXPECT_FALSE(p->Active);
  EXPECT_FALSE(p->YearActive());
  p->OpenMonth(0, 0);
  p->SelectBtn(*p->Entries(L::MONTH)[1]);
  EXPECT_EQ(p->Month, 2);
  EXPECT_EQ(p->ShownEntries(L::DAY), 29) << "the day list follows the month";
  // The 28th stays a date in a leap February; a day the month lacks is brought into it.
  EXPECT_EQ(p->Day, 28);
  EXPECT_EQ(p->BirthdayStr(), "2000-02-28");
  p->OpenDay(0, 0);
  p->SelectBtn(*p->DayEntries()[28]);
  EXPECT_EQ(p->Day, 29);
  EXPECT_FALSE(p->DayActive());
  EXPECT_EQ(p->BirthdayStr(), "2000-02-29");
  // 2001 has no 29th of February: the date stays one.
  InputBirthday::Entry year;
  year.Of = L::YEAR;
  year.Number = 2001;
  p->SelectBtn(year);
  EXPECT_EQ(p->BirthdayStr(), "2001-02-28");
  // Reset: today again, the day list fitted to it.
  p->Reset();
  EXPECT_EQ(p->BirthdayStr(), "2026-12-28");
  EXPECT_EQ(p->ShownEntries(L::DAY), 31);
}

TEST_F(InputBirthdayTest, TheDateTextHasFourAndTwoDigits) {
  InputBirthday* p = Make(DevelopmentLayout());
  struct Case {
    int y, m, d;
    const char* text;
  };
  for (const Case c :
       {Case{1921, 1, 1, "1921-01-01"}, Case{2026, 12, 31, "2026-12-31"}, Case{999, 9, 9, "0999-09-09"}}) {
    p->Year = c.y;
    p->Month = c.m;
    p->Day = c.d;
    EXPECT_EQ(p->BirthdayStr(), c.text);
  }
}

// Taps as a player makes them: the layout's month button opens the month list under it, a tap on an
// entry in sight chooses it.
TEST_F(InputBirthdayTest, TheLayoutsButtonsAndTheEntriesAnswerTaps) {
  InputBirthday* p = Make(DevelopmentLayout());
  const auto& b = BirthdayContent::kMonthButton;
  QvTest::TapAt(b.CenterX(), b.CenterY(), [] { QvTest::RunFrames(1); });
  ASSERT_TRUE(p->MonthActive());
  EXPECT_TRUE(p->Active);
  const Platform::UiRect* list = p->ListRect(L::MONTH);
  EXPECT_FLOAT_EQ(list->Position.y + list->Size.y / 2.0f, b.y) << "the list hangs from the button";
  // The third row from the top: March.
  const float x = list->Position.x;
  const float y = list->Position.y + list->Size.y / 2.0f - BirthdayContent::kEntryHeight * 2.5f;
  QvTest::TapAt(x, y, [] { QvTest::RunFrames(1); });
  EXPECT_EQ(p->Month, 3);
  EXPECT_FALSE(p->MonthActive());
  EXPECT_FALSE(p->Active);
  // A tap beside every button opens nothing.
  QvTest::TapAt(800.0f, -400.0f, [] { QvTest::RunFrames(1); });
  EXPECT_FALSE(p->YearActive() || p->MonthActive() || p->DayActive());
}

}  // namespace
