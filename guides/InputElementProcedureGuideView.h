#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "resource_ui/elements/inputs/InputElementView.h"

namespace engine {
class Transform;
}

namespace Quorvanta::UI {
class QuorvantaButton;
}

namespace Quorvanta::UI::ResourceUI {

class InputElementProcedureGuideData;
class UIView;

// The view of a procedure-guide input: one button that starts the element's guide (or,
// in assessment mode, submits the action assessment). It shows the record's button text,
// colour and usability; the guide's end answers the record.
class InputElementProcedureGuideView : public InputElementView {
 public:
  QV_CLONEABLE(InputElementProcedureGuideView)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* kButtonRoute = "WindowElement/Content/Button";
  static constexpr float kFeedbackInset = 28.0f;

  engine::Ref<QuorvantaButton> button;

  InputElementProcedureGuideData* guideData() const;

  void Draw(std::shared_ptr<UIData> record) override;
  OptionDataList EditorOptions() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  // The strip's guide button stays hidden: this input starts its guide with its own button.
  void SetProcedureGuide() override;
  void OnPGCompleted(float score, const std::string& answerId) override;
  // A guide window of the scene (no end card: the target comes from the answer key), or
  // "None", which removes the guide add-on.
  void SetProcedureGuideEditorAdminEditor() override;
  void LockAnswer(bool locked) override;
  // One entry per end card of the guide, then "No Answer".
  std::shared_ptr<OptionData> SetCorrectAnswerEditorOptionData() override;
  void AnswerDependentElementOptionAction(AnswerDependentCallback callback,
                                          const std::vector<std::string>* prefilled) override;

  // A press of the button.
  void StartProcedureGuide();
  // Shows the record's button state.
  void RefreshButton();

  // "Input Element/Procedure Guide": a new input under the parent view, drawn at once.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parentView,
                                                             engine::Transform* contentParent);

 private:
  // The end cards of the element's guide in tree order; none without a guide.
  std::vector<std::shared_ptr<UIData>> EndCards() const;
};

}  // namespace Quorvanta::UI::ResourceUI
