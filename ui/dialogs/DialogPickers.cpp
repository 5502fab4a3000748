#include "ui/dialogs/DialogPickers.h"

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

void DialogTimePicker::Initialize(PickerDateTime time,
                                  engine::Delegate<PickerDateTime> onAffirmative,
                                  engine::Color accent) {
  MaterialDialog::Initialize(0.5f);
  currentTime = time;
  accentColor = accent;
  onAffirmativeClicked = std::move(onAffirmative);
  SetTitle("");
  SetButtons({}, "OK", {}, "Cancel");
}

void DialogTimePicker::SetTime(int32_t hour, int32_t minute) {
  currentTime.hour = hour;
  currentTime.minute = minute;
}

void DialogTimePicker::AffirmativeButtonClicked() {
  onAffirmativeClicked.InvokeIfNotNull(currentTime);
  MaterialDialog::AffirmativeButtonClicked();
}

void DialogDatePicker::Initialize(int32_t year, int32_t month, int32_t day,
                                  engine::Delegate<PickerDateTime> onAffirmative,
                                  engine::Delegate<> onDismissive, engine::Color accent) {
  MaterialDialog::Initialize(0.5f);
  currentDate = PickerDateTime{year, month, day, 0, 0};
  accentColor = accent;
  onAffirmativeClicked = std::move(onAffirmative);
  SetTitle("");
  SetButtons({}, "OK", std::move(onDismissive), "Cancel");
}

void DialogDatePicker::SetDate(int32_t year, int32_t month, int32_t day) {
  currentDate.year = year;
  currentDate.month = month;
  currentDate.day = day;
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
  selections = std::move(initSelections);
  SetButtons({}, "OK", std::move(onDismiss), "Cancel");
}

DialogLocalePicker::Factory& DialogLocalePicker::factory() {
  static Factory made = nullptr;
  return made;
}

void DialogLocalePicker::AffirmativeButtonClicked() {
  onLocaleSelect.InvokeIfNotNull(selections);
  MaterialDialog::AffirmativeButtonClicked();
}

}  // namespace Quorvanta::UI
