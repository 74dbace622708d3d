#pragma once
// InputBirthday: a birthday picker of the account screens' family, on the engine UI: three scroll lists
// of numbered entries (years from this year down, months 1 to 12, days 1 to 31) that the buttons of its
// layout open at their place and a tap on an entry closes again, storing the number. The day list is
// fitted to the chosen year and month. No screen of the flow opens it yet.
//
// Positions are local canvas units of the picker's own rectangle (origin at its centre, y up).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/task.h"
#include "framework/draw/rect.h"
#include "platform/device/scroll_view.h"
#include "platform/host/object.h"

class InputBirthday : public Platform::Component {
 public:
  enum class List : int32_t { YEAR = 0, MONTH = 1, DAY = 2 };

  // One entry of a list: the button an entry's tap selects.
  class Entry : public Platform::Component {
   public:
    List Of = List::YEAR;
    int Number = 0;
  };

  // What a layout gives the picker: the size of one entry, the rows a list shows, the first year not
  // offered, and where its three opening buttons are (local units, lower-left corner and size). A list
  // opens beside its button, its top left at the button's bottom left.
  struct Layout {
    float Width = 70.0f;
    float Height = 30.0f;
    int Rows = 10;
    int YearMin = 1900;
    Qv::Rect YearButton{-260.0f, -30.0f, 200.0f, 60.0f};
    Qv::Rect MonthButton{-40.0f, -30.0f, 120.0f, 60.0f};
    Qv::Rect DayButton{100.0f, -30.0f, 120.0f, 60.0f};
  };

  struct Date {
    int year = 2000, month = 1, day = 1;
  };
  // Today's local date; tests put their own day in.
  static inline std::function<Date()> Today;

  // Makes the picker as a child of `parent` (a canvas or a rectangle under one) on `layout`.
  static InputBirthday* Create(Platform::SceneObject* parent, const Layout& layout);

  bool Active = false;
  int Year = 0, Month = 0, Day = 0;
  // Defaults; a layout sets its own before the picker starts.
  float Height = 30.0f;
  float Width = 70.0f;
  int Rows = 10;
  int YearMin = 1900;

  // Meant for the layout's buttons and the entries.
  void OpenYear(float x, float y) { Open(List::YEAR, x, y); }
  void OpenMonth(float x, float y) { Open(List::MONTH, x, y); }
  void OpenDay(float x, float y) { Open(List::DAY, x, y); }
  void SelectBtn(const Entry& entry);
  void Close();
  void Reset();

  bool YearActive() const { return Shown(List::YEAR); }
  bool MonthActive() const { return Shown(List::MONTH); }
  bool DayActive() const { return Shown(List::DAY); }
  // "yyyy-MM-dd".
  std::string BirthdayStr() const;

  // The lists as built (tests and drawing): the list's object, its scroll view and its entries.
  Platform::SceneObject* ListObject(List list) const { return lists_[Index(list)].object; }
  Platform::ScrollView* ListScroll(List list) const { return lists_[Index(list)].scroll; }
  Platform::UiRect* ListRect(List list) const { return lists_[Index(list)].rect; }
  const std::vector<Entry*>& Entries(List list) const { return lists_[Index(list)].entries; }
  // The 31 day entries, 1 to 31.
  const std::array<Entry*, 31>& DayEntries() const { return days_; }
  // Entries of the list that are shown (the day list's fit).
  int ShownEntries(List list) const;
  const Layout& GetLayout() const { return layout_; }

  void Start() override;
  void OnDestroy() override;

 private:
  struct ListParts {
    Platform::SceneObject* object = nullptr;
    Platform::UiRect* rect = nullptr;
    Platform::ScrollView* scroll = nullptr;
    Platform::UiRect* content = nullptr;
    std::vector<Entry*> entries;
  };
  static size_t Index(List list) { return static_cast<size_t>(list); }
  bool Shown(List list) const;
  void Build();
  void BuildList(List list, int first, int last, int step);
  void SizeList(List list, int shown);
  void FitDays();
  void Open(List list, float x, float y);
  void SetToday();
  // A tap this frame inside a local rectangle.
  bool Tapped(const Qv::Rect& local) const;
  // A tap on an entry of the open list chooses it; a tap on a button opens its list.
  void Step();
  void Disp();

  Layout layout_;
  std::array<ListParts, 3> lists_{};
  std::array<Entry*, 31> days_{};
  bool built_ = false;
  Qv::Task disp_task_;
};
