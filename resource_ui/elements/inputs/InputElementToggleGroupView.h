#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"
#include "resource_ui/elements/inputs/InputElementView.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class InputElementToggleGroupData;
class InputElementToggleGroupView;

// One row of a toggle group: an option with its "True" and "False" toggles.
class InputElementToggleGroupToggle : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(InputElementToggleGroupToggle)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* kTemplate =
      "ResourceUI/WindowElements/InputElementToggleGroupToggle";
  static void RegisterTemplate();

  engine::Ref<engine::Toggle> trueToggle;
  engine::Ref<engine::Toggle> falseToggle;
  engine::Ref<engine::Text> label;
  // The option is one of the true options; fixed when the row is made.
  bool correctAnswer = false;

  // True when "True" is on, false when "False" is on, else none.
  std::optional<bool> userAnswer() const;
  // Whether the row is marked rightly; none while unmarked.
  std::optional<bool> answer() const;
  void Initialize(const std::string& text, bool isCorrect, InputElementToggleGroupView* parent);
  // The option when marked "True" and true; else empty.
  std::string GetAnswer() const;
  void AutoAnswer() { AutoAnswer(correctAnswer); }
  void AutoAnswer(bool value);
};

// The view of a toggle group: one row per option, no number, label or feedback.
class InputElementToggleGroupView : public InputElementView {
 public:
  QV_CLONEABLE(InputElementToggleGroupView)
  void RemapRefs(const engine::RefRemap& remap) override;

  std::vector<engine::Ref<InputElementToggleGroupToggle>> toggles;

  InputElementToggleGroupData* groupData() const;

  void Draw(std::shared_ptr<UIData> record) override;
  void SetLabel() override;
  void OnAdminEditMode(bool adminEditMode) override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void SetStepNumber() override {}
  void SetFeedbackElement() override;
  void LockAnswer(bool locked) override;
  std::shared_ptr<OptionData> SetCorrectAnswerEditorOptionData() override;
  OptionDataList EditorOptions() override;

  void AddToggleOptions();
  void AddToggleOption(const std::string& option);
  void Answer();
  // Marks the unmarked rows false once every true option is marked true and no false one
  // is; false as soon as a row stands in the way.
  bool AutoAnswerFalseToggles();
  void AddOption();

  // The options in display order: the stored order, shuffled when asked.
  std::vector<std::string> displayOptions;
};

}  // namespace Quorvanta::UI::ResourceUI
