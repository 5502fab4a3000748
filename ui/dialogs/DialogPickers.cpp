/*
 * Lets the user choose a time, a date or a locale path in a dialog and reports the choice on
 * confirm. The time and date pickers run the base setup first, then create their fields, and last
 * pass the start value through SetTime or SetDate. Each arrow click goes through the same setter,
 * so the fields and the title show a value already brought into range. The locale picker here has
 * no fields and reports whatever index path it holds.
 */
#include "ui/dialogs/DialogPickers.h"

#include <algorithm>
#include <string>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogPickers) {
  engine::RegisterClass<DialogTimePicker>("Quorvanta.UI.DialogTimePicker", kSystemModule, registry)
      .Base<MaterialDialog>();
  engine::RegisterClass<DialogDatePicker>("Quorvanta.UI.DialogDatePicker", kSystemModule, registry)
      .Base<MaterialDialog>();
  engine::RegisterClass<DialogLocalePicker>("Quorvanta.UI.DialogLocalePicker", kSystemModule,
                                            registry)
      .Base<MaterialDialog>();
}

namespace {
// `value` brought into the `count` values from `low` up, wrapping at both ends.
int32_t Wrap(int32_t value, int32_t low, int32_t count) {
  // In C++ the remainder of a negative number is zero or negative, so `count` is added before the
  // second remainder. Hour -1 gives (-1 + 24) % 24 = 23; month 0 with `low` 1 gives 1 + (-1 + 12)
  // % 12 = 12.
  return low + ((value - low) % count + count) % count;
}

// Runs `step` on the picker when `button` is clicked, as long as the picker lives.
template <class Picker>
void OnClick(const engine::Ref<engine::Button>& button, Picker* picker, void (*step)(Picker&)) {
  if (!button) return;
  // The listener keeps a Ref instead of the raw pointer so that it can test for the picker at the
  // time of the click.
  engine::Ref<Picker> owner = picker;
  button->onClick.AddListener(picker, [owner, step] {
    if (owner) step(*owner.get());
  });
}

// Shared by both pickers with fields, so their content heights stay equal: one row of fields plus
// 10.
constexpr float kFieldsHeight = PickerField::kHeight + 10.0f;
}  // namespace

void DialogTimePicker::Initialize(PickerDateTime time,
                                  engine::Delegate<PickerDateTime> onAffirmative,
                                  engine::Color accent) {
  // The base setup comes before BindFields, which needs the content parent. The accent colour must
  // also be stored by then, because it is handed to each field.
  MaterialDialog::Initialize(0.5f);
  currentTime = time;
  accentColor = accent;
  onAffirmativeClicked = std::move(onAffirmative);
  BindFields();
  // The OK button gets no callback of its own; the chosen time is reported by
  // AffirmativeButtonClicked.
  SetButtons({}, "OK", {}, "Cancel");
  // Comes last because it writes to the fields and the title. It also wraps the start time, so
  // 24:60 opens as 00:00.
  SetTime(time.hour, time.minute);
}

void DialogTimePicker::BindFields() {
  engine::SceneObject* content = contentParent();
  if (content == nullptr) return;
  engine::SceneObject* row = PickerField::Row(*content, 2);
  hourField = PickerField::Bind(*row, "Hour", 0, accentColor);
  minuteField = PickerField::Bind(*row, "Minute", 1, accentColor);
  // The picker type is spelled out because a lambda cannot be matched to the function pointer
  // parameter while the template type is being deduced. These lambdas must stay without captures
  // to convert to that pointer.
  OnClick<DialogTimePicker>(hourField.up, this, [](DialogTimePicker& p) { p.StepHour(1); });
  OnClick<DialogTimePicker>(hourField.down, this, [](DialogTimePicker& p) { p.StepHour(-1); });
  OnClick<DialogTimePicker>(minuteField.up, this, [](DialogTimePicker& p) { p.StepMinute(1); });
  OnClick<DialogTimePicker>(minuteField.down, this, [](DialogTimePicker& p) { p.StepMinute(-1); });
}

// Hour and minute wrap separately, with no carry between them: 25 and -1 become 01:59. The date
// part of currentTime is not touched.
void DialogTimePicker::SetTime(int32_t hour, int32_t minute) {
  currentTime.hour = Wrap(hour, 0, 24);
  currentTime.minute = Wrap(minute, 0, 60);
  ShowTime();
}

void DialogTimePicker::StepHour(int32_t by) {
  SetTime(currentTime.hour + by, currentTime.minute);
}

// Each field wraps on its own: a minute step past 59 gives 0 and leaves the hour as it is.
void DialogTimePicker::StepMinute(int32_t by) {
  SetTime(currentTime.hour, currentTime.minute + by);
}

void DialogTimePicker::ShowTime() {
  hourField.Show(currentTime.hour, 2);
  minuteField.Show(currentTime.minute, 2);
  SetTitle(PickerField::Padded(currentTime.hour, 2) + ":" +
           PickerField::Padded(currentTime.minute, 2));
}

void DialogTimePicker::CalculateLayoutInputHorizontal() {
  // The fields' width is added before the base pass so that it can count them.
  contentWidth += 2 * PickerField::kWidth + 10.0f;
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogTimePicker::CalculateLayoutInputVertical() {
  contentHeight += kFieldsHeight;
  MaterialDialog::CalculateLayoutInputVertical();
}

void DialogTimePicker::AffirmativeButtonClicked() {
  // Reports the time before the base handles the button.
  onAffirmativeClicked.InvokeIfNotNull(currentTime);
  MaterialDialog::AffirmativeButtonClicked();
}

void DialogDatePicker::Initialize(int32_t year, int32_t month, int32_t day,
                                  engine::Delegate<PickerDateTime> onAffirmative,
                                  engine::Delegate<> onDismissive, engine::Color accent) {
  MaterialDialog::Initialize(0.5f);
  // Holds the date as given until SetDate corrects it below. Hour and minute are 0 and stay so,
  // since SetDate changes only the date.
  currentDate = PickerDateTime{year, month, day, 0, 0};
  accentColor = accent;
  onAffirmativeClicked = std::move(onAffirmative);
  BindFields();
  SetButtons({}, "OK", std::move(onDismissive), "Cancel");
  SetDate(year, month, day);
}

void DialogDatePicker::BindFields() {
  engine::SceneObject* content = contentParent();
  if (content == nullptr) return;
  engine::SceneObject* row = PickerField::Row(*content, 3);
  yearField = PickerField::Bind(*row, "Year", 0, accentColor);
  monthField = PickerField::Bind(*row, "Month", 1, accentColor);
  dayField = PickerField::Bind(*row, "Day", 2, accentColor);
  using P = DialogDatePicker;
  OnClick<P>(yearField.up, this, [](P& p) { p.Step(1, 0, 0); });
  OnClick<P>(yearField.down, this, [](P& p) { p.Step(-1, 0, 0); });
  OnClick<P>(monthField.up, this, [](P& p) { p.Step(0, 1, 0); });
  OnClick<P>(monthField.down, this, [](P& p) { p.Step(0, -1, 0); });
  OnClick<P>(dayField.up, this, [](P& p) { p.Step(0, 0, 1); });
  OnClick<P>(dayField.down, this, [](P& p) { p.Step(0, 0, -1); });
}

int32_t DialogDatePicker::DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2024 and 2000 are leap years, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Wrapping keeps the table index within 0 to 11, even for a month out of range: 13 is read as
  // January.
  const int32_t m = Wrap(month, 1, 12);
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// The day is clamped last, against the year and month already corrected: 2023, 14, 31 becomes
// 2023-02-28. Wrapping the month does not move the year.
void DialogDatePicker::SetDate(int32_t year, int32_t month, int32_t day) {
  currentDate.year = std::clamp(year, 1, 9999);
  currentDate.month = Wrap(month, 1, 12);
  currentDate.day = std::clamp(day, 1, DaysInMonth(currentDate.year, currentDate.month));
  ShowDate();
}

// A year or month step keeps the day within the new month's length; a day step wraps
// within the month.
void DialogDatePicker::Step(int32_t years, int32_t months, int32_t days) {
  const int32_t year = currentDate.year + years;
  const int32_t month = Wrap(currentDate.month + months, 1, 12);
  // The year is clamped just as SetDate will do it, so the length belongs to the year that is
  // finally stored.
  const int32_t length = DaysInMonth(std::clamp(year, 1, 9999), month);
  // The day is cut to the new length before `days` is added. From 31 January 2023 a month step
  // gives 28 February; wrapping 31 directly within 28 days would give 3. A day step from 31
  // January gives 1 January.
  SetDate(year, month, Wrap(std::min(currentDate.day, length) + days, 1, length));
}

void DialogDatePicker::ShowDate() {
  yearField.Show(currentDate.year, 4);
  monthField.Show(currentDate.month, 2);
  dayField.Show(currentDate.day, 2);
  SetTitle(PickerField::Padded(currentDate.year, 4) + "-" +
           PickerField::Padded(currentDate.month, 2) + "-" +
           PickerField::Padded(currentDate.day, 2));
}

void DialogDatePicker::CalculateLayoutInputHorizontal() {
  // Three fields here, against two in the time picker.
  contentWidth += 3 * PickerField::kWidth + 10.0f;
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogDatePicker::CalculateLayoutInputVertical() {
  contentHeight += kFieldsHeight;
  MaterialDialog::CalculateLayoutInputVertical();
}

void DialogDatePicker::AffirmativeButtonClicked() {
  onAffirmativeClicked.InvokeIfNotNull(currentDate);
  MaterialDialog::AffirmativeButtonClicked();
}

void DialogLocalePicker::Initialize(engine::Delegate<std::vector<int32_t>> onSelect,
                                    std::vector<int32_t> initSelections,
                                    engine::Delegate<> onDismiss) {
  MaterialDialog::Initialize(0.5f);
  onLocaleSelect = std::move(onSelect);
  // The path starts as the caller's and is public, so it can be changed until confirm; an
  // unchanged or empty path is reported as it stands.
  selections = std::move(initSelections);
  SetButtons({}, "OK", std::move(onDismiss), "Cancel");
}

// One slot for the whole program, null at first. It is returned by reference, so the same call
// serves to read the factory and to install one.
DialogLocalePicker::Factory& DialogLocalePicker::factory() {
  static Factory made = nullptr;
  return made;
}

void DialogLocalePicker::AffirmativeButtonClicked() {
  onLocaleSelect.InvokeIfNotNull(selections);
  MaterialDialog::AffirmativeButtonClicked();
}

}  // namespace Quorvanta::UI
