#pragma once

#include "engine/core/Ref.h"
#include "resource_ui/elements/inputs/InputElementView.h"

namespace engine {
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class InputElementToggleData;

// The view of a toggle input: a pair of exclusive toggles whose changes answer.
class InputElementToggleView : public InputElementView {
 public:
  QV_CLONEABLE(InputElementToggleView)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* kPairRoute = "WindowElement/Content/InputElementToggle";
  static constexpr float kAutoAnswerDelay = 0.1f;

  engine::Ref<engine::ToggleGroup> toggleGroup;
  engine::Ref<engine::Toggle> trueToggle;
  engine::Ref<engine::Toggle> falseToggle;
  // Set while the toggles are set from a stored answer; nothing is recorded meanwhile.
  bool changingPage = false;

  InputElementToggleData* toggleData() const;

  void Draw(std::shared_ptr<UIData> record) override;
  void OnAdminEditMode(bool adminEditMode) override;
  OptionDataList EditorOptions() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void LockAnswer(bool locked) override;
  void AutoAnswer() override;
  void ChangePage() override;
  std::shared_ptr<OptionData> SetCorrectAnswerEditorOptionData() override;
  void AnswerDependentElementOptionAction(AnswerDependentCallback callback,
                                          const std::vector<std::string>* prefilled) override;

  // Records the answer after the toggle that changed took the state `isOn`.
  void Answer(bool isOn);

 private:
  // Shows a value without recording it.
  void Show(std::optional<bool> value);
};

}  // namespace Quorvanta::UI::ResourceUI
