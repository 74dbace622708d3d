/*
 * Lets the player pick a date from three drop-down lists placed under a year, a month and a day
 * button. Build makes the lists once, hidden, and each frame Step turns a tap into Open or
 * SelectBtn before Disp draws the result. Year, Month and Day hold the choice, and FitDays keeps
 * the day valid whenever the year or month changes. Positions are local units around the canvas
 * centre with y growing upwards, converted to the virtual screen for both taps and drawing.
 */
#include "app/title/input_birthday.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "framework/draw/color_ex.h"
#include "framework/draw/fig.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"
#include "framework/text/text.h"

namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not, so February has 29, 29 and 28 days. A
// month outside 1 to 12 gives 31, which also keeps the table index in range.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

InputBirthday::Date LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so 124 and 0 stand for January 2024.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

// Only stores the layout; the lists are made from it later, by whichever of Start, Open or Reset
// runs first.
InputBirthday* InputBirthday::Create(Platform::SceneObject* parent, const Layout& layout) {
  Platform::SceneObject* object = Platform::SceneObject::Create("InputBirthday", parent);
  object->Attach<Platform::UiRect>();
  InputBirthday* picker = object->Attach<InputBirthday>();
  picker->layout_ = layout;
  picker->Width = layout.Width;
  picker->Height = layout.Height;
  picker->Rows = layout.Rows;
  picker->YearMin = layout.YearMin;
  return picker;
}

void InputBirthday::Start() {
  Build();
  // Taps and drawing in the framework's frame, where this frame's touches are known.
  disp_task_.Set(
      [this] {
        // A picker hidden by itself or by a parent neither takes taps nor draws. Stepping before
        // drawing makes a choice visible in the same frame.
        if (!Owner()->ActiveWithParents()) return;
        Step();
        Disp();
      },
      Qv::USER_SCENE_MAIN);
}

void InputBirthday::OnDestroy() {
  // The task's callback holds this picker's pointer and must not run after the picker is gone.
  disp_task_.Clear();
}

void InputBirthday::SetToday() {
  const Date d = Today ? Today() : LocalToday();
  Year = d.year;
  Month = d.month;
  Day = d.day;
}

// Repeated calls return at once, so Open and Reset can call it without knowing whether Start has
// run. Today's date must be set first, because the year list starts from it.
void InputBirthday::Build() {
  if (built_) return;
  built_ = true;
  SetToday();
  // Sizes no layout could mean are taken as the defaults' smallest sound values.
  Rows = std::max(Rows, 1);
  // Leaves at least one year in the list. The minimum itself is not offered: with 1900 and the
  // current year 2024 the entries run from 2024 down to 1901.
  YearMin = std::min(YearMin, Year - 1);
  BuildList(List::YEAR, Year, YearMin + 1, -1);
  BuildList(List::MONTH, 1, 12, 1);
  BuildList(List::DAY, 1, 31, 1);
  for (size_t i = 0; i < days_.size(); ++i) days_[i] = lists_[Index(List::DAY)].entries[i];
  SizeList(List::YEAR, static_cast<int>(lists_[Index(List::YEAR)].entries.size()));
  SizeList(List::MONTH, 12);
  FitDays();
  for (ListParts& l : lists_) l.object->SetActive(false);
}

void InputBirthday::BuildList(List list, int first, int last, int step) {
  static constexpr const char* kNames[] = {"YearList", "MonthList", "DayList"};
  ListParts& l = lists_[Index(list)];
  l.object = Platform::SceneObject::Create(kNames[Index(list)], Owner());
  l.rect = l.object->Attach<Platform::UiRect>();
  l.scroll = l.object->Attach<Platform::ScrollView>();
  Platform::SceneObject* content = Platform::SceneObject::Create("Content", l.object);
  l.content = content->Attach<Platform::UiRect>();
  l.content->ChildLayout = Platform::UiRect::Layout::VERTICAL;
  l.scroll->Content = l.content;
  l.scroll->Horizontal = false;
  l.scroll->Vertical = true;
  // The sign of step picks the end test, so years count down and months and days count up; a step
  // of 0 would never end.
  for (int n = first; step > 0 ? n <= last : n >= last; n += step) {
    // The entry template: one button of Width by Height with its number.
    Platform::SceneObject* e = Platform::SceneObject::Create(std::to_string(n), content);
    e->Attach<Platform::UiRect>()->Size = {Width, Height};
    Entry* entry = e->Attach<Entry>();
    entry->Of = list;
    entry->Number = n;
    l.entries.push_back(entry);
  }
}

// The window is at most Rows high while the content has room for all shown entries, and the
// difference is what scrolls. With Height 40, Rows 5 and 28 days the window is 200 high and the
// content 1120.
void InputBirthday::SizeList(List list, int shown) {
  ListParts& l = lists_[Index(list)];
  l.rect->Size = {Width, Height * static_cast<float>(std::min(Rows, shown))};
  l.content->Size = {Width, Height * static_cast<float>(shown)};
  Platform::UiRect::LayoutTree(l.object);
}

// Shows the days the chosen month has and lowers Day if needed. January 31 changed to February
// 2023 hides 29 to 31 and gives day 28; going back to January shows them again but leaves Day at
// 28.
void InputBirthday::FitDays() {
  const int n = DaysIn(Year, Month);
  for (Entry* e : days_) {
    if (e->Number >= 28) e->Owner()->SetActive(e->Number <= n);
  }
  // A day the new month lacks (the 31st, then February) would make no date.
  Day = std::min(Day, n);
  SizeList(List::DAY, n);
}

bool InputBirthday::Shown(List list) const {
  const ListParts& l = lists_[Index(list)];
  return l.object != nullptr && l.object->ActiveFlag();
}

int InputBirthday::ShownEntries(List list) const {
  int n = 0;
  // Step counts while the list is still hidden, so this looks at the flag of the entry itself, not
  // at its parents.
  for (const Entry* e : lists_[Index(list)].entries) n += e->Owner()->ActiveFlag() ? 1 : 0;
  return n;
}

void InputBirthday::Open(List list, float x, float y) {
  Build();
  Active = true;
  // Showing one list hides the other two, so at most one is open.
  for (size_t i = 0; i < lists_.size(); ++i) lists_[i].object->SetActive(i == Index(list));
  ListParts& l = lists_[Index(list)];
  l.rect->Position = {x, y};
  Platform::UiRect::LayoutTree(l.object);
  l.scroll->SetNormalizedPosition({0.0f, 1.0f});  // the first entry at the top
}

// Closes the list and stores the number. A new year matters to the days as well as a new month,
// since February 29 may come or go.
void InputBirthday::SelectBtn(const Entry& entry) {
  lists_[Index(entry.Of)].object->SetActive(false);
  switch (entry.Of) {
    case List::YEAR:
      Year = entry.Number;
      FitDays();
      break;
    case List::MONTH:
      Month = entry.Number;
      FitDays();
      break;
    case List::DAY:
      Day = entry.Number;
      break;
  }
  Active = false;
}

// Leaves the chosen date as it is. The null check allows a call before the lists are built.
void InputBirthday::Close() {
  Active = false;
  for (ListParts& l : lists_) {
    if (l.object != nullptr) l.object->SetActive(false);
  }
}

void InputBirthday::Reset() {
  Build();
  SetToday();
  // Today's month may have a different length from the one chosen before, so the day list must be
  // fitted again.
  FitDays();
}

std::string InputBirthday::BirthdayStr() const {
  char buf[32];
  // Zero padding gives a fixed form: year 2001, month 3, day 7 becomes "2001-03-07".
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year, Month, Day);
  return buf;
}

// Takes a rectangle in local units and reports a tap inside it. Both corners go through the canvas
// and then the virtual screen, so the size is scaled along with the position; without a canvas, or
// while UI input is closed, nothing counts as tapped.
bool InputBirthday::Tapped(const Qv::Rect& local) const {
  if (!Platform::UiEventSystem::InputOpen()) return false;
  const Platform::UiRect* self = Owner()->Attached<Platform::UiRect>();
  const Platform::UiCanvas* canvas = self != nullptr ? self->Canvas() : nullptr;
  if (canvas == nullptr) return false;
  const Platform::Vector2 c = self->CanvasCenter();
  Platform::Vector2 lo = canvas->CanvasToScreen({c.x + local.X, c.y + local.Y});
  Platform::Vector2 hi = canvas->CanvasToScreen({c.x + local.X + local.W, c.y + local.Y + local.H});
  Qv::Graphic::ChangePositionOrginalToVirtual(lo.x, lo.y);
  Qv::Graphic::ChangePositionOrginalToVirtual(hi.x, hi.y);
  return Qv::Touch::CheckTap(Qv::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y), 0);
}

void InputBirthday::Step() {
  if (!built_) return;
  // An entry of the open list, where the list's window shows it.
  for (List list : {List::YEAR, List::MONTH, List::DAY}) {
    if (!Shown(list)) continue;
    const ListParts& l = lists_[Index(list)];
    const Platform::Vector2 view = l.rect->Position;
    const float top = view.y + l.rect->Size.y / 2.0f, bottom = view.y - l.rect->Size.y / 2.0f;
    for (const Entry* e : l.entries) {
      if (!e->Owner()->ActiveFlag()) continue;
      const Platform::UiRect* r = e->Owner()->Attached<Platform::UiRect>();
      const float y = view.y + l.content->Position.y + r->Position.y;
      // Judged by the row's centre: in a window from 0 to 200 a row centred at 190 can be tapped
      // although part of it sticks out, and one at 210 cannot.
      if (y > top || y < bottom) continue;
      if (Tapped(Qv::Rect(view.x - Width / 2.0f, y - Height / 2.0f, Width, Height))) {
        SelectBtn(*e);
        return;
      }
    }
    // Also reached when no entry was hit, so a tap elsewhere leaves the list open and cannot press
    // a button beneath it.
    return;  // an open list takes the taps
  }
  const struct {
    const Qv::Rect& button;
    List list;
  } buttons[] = {
      {layout_.YearButton, List::YEAR}, {layout_.MonthButton, List::MONTH}, {layout_.DayButton, List::DAY}};
  for (const auto& b : buttons) {
    if (!Tapped(b.button)) continue;
    const float shown = Height * static_cast<float>(std::min(Rows, std::max(ShownEntries(b.list), 1)));
    // Open wants the centre of the list. For a button at X 10, Y 300, with Width 120 and five rows
    // of 40, that is (70, 200): the list spans y 100 to 300, its top on the button's lower edge
    // and its left side in line with the button.
    Open(b.list, b.button.X + Width / 2.0f, b.button.Y - shown / 2.0f);
    return;
  }
}

// Draws the buttons first and the open list after them, so the list covers what it overlaps.
void InputBirthday::Disp() {
  if (!built_) return;
  const Platform::UiRect* self = Owner()->Attached<Platform::UiRect>();
  const Platform::UiCanvas* canvas = self != nullptr ? self->Canvas() : nullptr;
  if (canvas == nullptr) return;
  const Platform::Vector2 c = self->CanvasCenter();
  // Local units to the framework's virtual screen.
  auto to_virtual = [&](float x, float y) {
    Platform::Vector2 p = canvas->CanvasToScreen({c.x + x, c.y + y});
    Qv::Graphic::ChangePositionOrginalToVirtual(p.x, p.y);
    return p;
  };
  auto box = [&](float x, float y, float w, float h, Qv::ColorEx col) {
    const Platform::Vector2 lo = to_virtual(x, y), hi = to_virtual(x + w, y + h);
    Qv::Fig::Square::Disp(Qv::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y), col);
  };
  auto text = [&](int number, float x, float y) {
    const Platform::Vector2 p = to_virtual(x, y);
    Qv::Text::Disp(std::to_string(number), p.x, p.y, Qv::ColorEx(20, 20, 20, 255));
  };
  const int values[] = {Year, Month, Day};
  const Qv::Rect* buttons[] = {&layout_.YearButton, &layout_.MonthButton, &layout_.DayButton};
  for (int i = 0; i < 3; ++i) {
    const Qv::Rect& b = *buttons[i];
    box(b.X, b.Y, b.W, b.H, Qv::ColorEx(235, 235, 235, 255));
    text(values[i], b.X + b.W / 2.0f, b.Y + b.H / 2.0f);
  }
  for (const ListParts& l : lists_) {
    if (!l.object->ActiveFlag()) continue;
    const Platform::Vector2 view = l.rect->Position;
    const float top = view.y + l.rect->Size.y / 2.0f, bottom = view.y - l.rect->Size.y / 2.0f;
    box(view.x - l.rect->Size.x / 2.0f, bottom, l.rect->Size.x, l.rect->Size.y,
        Qv::ColorEx(250, 250, 250, 255));
    for (const Entry* e : l.entries) {
      if (!e->Owner()->ActiveFlag()) continue;
      const float y =
          view.y + l.content->Position.y + e->Owner()->Attached<Platform::UiRect>()->Position.y;
      // The same test as in Step, so a number is drawn exactly where its row can be tapped.
      if (y > top || y < bottom) continue;
      text(e->Number, view.x, y);
    }
  }
}
