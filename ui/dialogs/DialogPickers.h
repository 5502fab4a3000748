#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/math/Color.h"
#include "ui/dialogs/MaterialDialog.h"
#include "ui/dialogs/PickerField.h"

namespace Quorvanta::UI {

// A date and a time of day as the pickers hand them back.
struct PickerDateTime {
  int32_t year = 1;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  bool operator==(const PickerDateTime&) const = default;
};

// The time picker: hour and minute, each with an up and a down button, start at the given
// time; the title shows the chosen "hh:mm" and confirming reports it (the date unchanged).
// Cancel closes without a report.
class DialogTimePicker : public MaterialDialog {
 public:
  QV_CLONEABLE(DialogTimePicker)
  using MaterialDialog::Initialize;

  PickerDateTime currentTime;
  engine::Color accentColor;
  engine::Delegate<PickerDateTime> onAffirmativeClicked;

  void Initialize(PickerDateTime time, engine::Delegate<PickerDateTime> onAffirmative,
                  engine::Color accent);
  // Out-of-range values are wrapped into 0-23 and 0-59.
  void SetTime(int32_t hour, int32_t minute);
  void AffirmativeButtonClicked() override;
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;

  PickerField hourField;
  PickerField minuteField;

 private:
  void BindFields();
  void StepHour(int32_t by);
  void StepMinute(int32_t by);
  void ShowTime();
};

// The date picker: year, month and day, each with an up and a down button, start at the
// given date; the title shows the chosen "yyyy-mm-dd" and confirming reports it. The day
// stays within the chosen month's length.
class DialogDatePicker : public MaterialDialog {
 public:
  QV_CLONEABLE(DialogDatePicker)
  using MaterialDialog::Initialize;

  PickerDateTime currentDate;
  engine::Color accentColor;
  engine::Delegate<PickerDateTime> onAffirmativeClicked;

  void Initialize(int32_t year, int32_t month, int32_t day,
                  engine::Delegate<PickerDateTime> onAffirmative, engine::Delegate<> onDismissive,
                  engine::Color accent);
  // The year is kept within 1-9999, the month wrapped into 1-12 and the day clamped to the
  // month's length.
  void SetDate(int32_t year, int32_t month, int32_t day);
  void AffirmativeButtonClicked() override;
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;

  // The days of `month` (1-12) in `year`, leap years by the Gregorian rule.
  static int32_t DaysInMonth(int32_t year, int32_t month);

  PickerField yearField;
  PickerField monthField;
  PickerField dayField;

 private:
  void BindFields();
  void Step(int32_t years, int32_t months, int32_t days);
  void ShowDate();
};

// The locale picker of the electrical authoring tools: keeps its callbacks and the initial
// index path; confirming reports the path chosen (the initial one unless changed).
class DialogLocalePicker : public MaterialDialog {
 public:
  using MaterialDialog::Initialize;

  std::vector<int32_t> selections;
  engine::Delegate<std::vector<int32_t>> onLocaleSelect;

  virtual void Initialize(engine::Delegate<std::vector<int32_t>> onSelect,
                          std::vector<int32_t> initSelections, engine::Delegate<> onDismiss = {});
  void AffirmativeButtonClicked() override;

  // How DialogManager::ShowLocalePicker adds the picker to its dialog object: the model
  // authoring tools install the picker that reads the model; unset, this plain one is added.
  using Factory = DialogLocalePicker* (*)(engine::SceneObject& dialog);
  static Factory& factory();
};

}  // namespace Quorvanta::UI
