#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/math/Color.h"
#include "ui/dialogs/MaterialDialog.h"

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

// The time picker: it starts at the given time; confirming reports the time chosen (the
// initial one unless something chose another).
class DialogTimePicker : public MaterialDialog {
 public:
  QV_CLONEABLE(DialogTimePicker)
  using MaterialDialog::Initialize;

  PickerDateTime currentTime;
  engine::Color accentColor;
  engine::Delegate<PickerDateTime> onAffirmativeClicked;

  void Initialize(PickerDateTime time, engine::Delegate<PickerDateTime> onAffirmative,
                  engine::Color accent);
  void SetTime(int32_t hour, int32_t minute);
  void AffirmativeButtonClicked() override;
};

// The date picker: it starts at the given date; confirming reports the date chosen.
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
  void SetDate(int32_t year, int32_t month, int32_t day);
  void AffirmativeButtonClicked() override;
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
