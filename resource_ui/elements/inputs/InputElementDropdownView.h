#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "resource_ui/elements/inputs/InputElementView.h"

namespace Quorvanta::UI::ResourceUI {

class InputElementDropdownData;
class QuorvantaDropdown;

// The view of a dropdown input: the label of the input base with a picker beside or below.
class InputElementDropdownView : public InputElementView {
 public:
  QV_CLONEABLE(InputElementDropdownView)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* kControlRoute = "WindowElement/Content/InputElementDropdown";

  engine::Ref<QuorvantaDropdown> dropdown;

  InputElementDropdownData* dropdownData() const;

  void Draw(std::shared_ptr<UIData> record) override;
  void PasteTo(const UIData& source) override;
  void OnAdminEditMode(bool adminEditMode) override;
  OptionDataList EditorOptions() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void LockAnswer(bool locked) override;
  void ChangePage() override;
  void SetFocus(bool focused) override;
  std::shared_ptr<OptionData> SetCorrectAnswerEditorOptionData() override;
  // A checkbox list of the options in their order, ticked where the prefilled answers hold
  // them; the ticked ones become the dependence, none removes it.
  void AnswerDependentElementOptionAction(AnswerDependentCallback callback,
                                          const std::vector<std::string>* prefilled) override;

  // Rebuilds the answer list; with shuffling on, a display copy is reordered each time.
  void SetDropdownOptions();
  // The key in admin edit mode, else the current attempt's answer, untranslated.
  void SetText();
  // Opens or closes the list with the window blocker.
  void Show(bool show);
  // Records a pick: exact comparison with the key.
  void Answer(const std::string& answer);

 private:
  void Toggle();
  void Close();
};

}  // namespace Quorvanta::UI::ResourceUI
