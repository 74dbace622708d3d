#pragma once
// The development layout of the birthday picker (InputBirthday): the size of one list entry, the rows a
// list shows, the first year it does not offer, and its three opening buttons for year, month and day.
// Local units of the picker's own rectangle: lower-left corner and size, origin at its centre, y up.
// Values of its own (not the picker's defaults), so that a picker on this layout shows it took them.

namespace BirthdayContent {

struct Box {
  float x, y, w, h;
  float CenterX() const { return x + w / 2; }
  float CenterY() const { return y + h / 2; }
};

inline constexpr float kEntryWidth = 120.0f;
inline constexpr float kEntryHeight = 48.0f;
inline constexpr int kRows = 6;
inline constexpr int kYearMin = 1920;

inline constexpr Box kYearButton{-300.0f, 160.0f, 200.0f, 72.0f};
inline constexpr Box kMonthButton{-60.0f, 160.0f, 140.0f, 72.0f};
inline constexpr Box kDayButton{120.0f, 160.0f, 140.0f, 72.0f};

}  // namespace BirthdayContent
