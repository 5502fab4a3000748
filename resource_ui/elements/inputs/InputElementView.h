#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "resource_ui/elements/WindowElementView.h"

namespace engine {
class Component;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class ActionObjectPropertyData;
class AnswerDependentPropertyData;
class FeedbackElement;
class InputElementData;
class Label;

// The view base of every question input: the step number, the label, the feedback
// element, the keyboard focus, page changes, the shared editor entries and the layout.
// Template children: "WindowElement/Content/Number" (with "Text"),
// "WindowElement/Content/Label" and "WindowElement/Content/FeedbackElement".
class InputElementView : public WindowElementView {
 public:
  QV_CLONEABLE(InputElementView)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* kNumberRoute = "WindowElement/Content/Number";
  static constexpr const char* kLabelRoute = "WindowElement/Content/Label";
  static constexpr const char* kFeedbackRoute = "WindowElement/Content/FeedbackElement";
  static constexpr float kLabelColumn = 0.45f;
  static constexpr float kNumberWidth = 20.0f;
  static constexpr float kFeedbackWidth = 26.0f;

  // The element frame plus the input's number box, label and feedback element.
  static void BuildFrame(engine::SceneObject& root);

  // The one input holding the keyboard focus, or null.
  static engine::Ref<InputElementView>& focusedInput();

  engine::Ref<engine::RectTransform> numberContainer;
  engine::Ref<engine::Text> numberText;
  engine::Ref<Label> labelText;
  engine::Ref<FeedbackElement> feedbackElement;

  InputElementData* inputData() const;
  bool hasFocus() const;
  void hasFocus(bool value);
  // The share of the width the label column takes side by side: 0 when hidden, else 0.45.
  float labelContentXAnchor() const;
  static bool adminEditMode();

  void Draw(std::shared_ptr<UIData> record) override;
  void PasteTo(const UIData& source) override;
  void SetLabel() override;
  // Removes the key entries of the element id and of all its pages, then the element.
  void Delete() override;
  OptionDataList EditorOptions() override;
  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;
  // A guide started from the element that scores 1 or more answers it.
  void OnPGCompleted(float score, const std::string& answerId) override;

  virtual void SetStepNumber();
  // The label's links open, while authoring, the editors of what they show: the add-on
  // lines their editors, the label itself "Edit Label".
  virtual void SetLabelLinkActions();
  // Registers on `label` the links of an element's label: the add-on lines open their
  // editors and "Link-L" the "Edit Label" prompt, each on the view `target` returns then
  // (nothing when it returns null).
  static void RegisterLinkActions(Label& label, std::function<WindowElementView*()> target);
  // Outside assessment mode: finds the feedback element, locks the answer on submit.
  virtual void SetFeedbackElement();
  // Locking submits the control's answer again and stops it taking input.
  virtual void LockAnswer(bool) {}
  // Answers with the correct answer.
  virtual void AutoAnswer() {}
  virtual void ChangePage();
  virtual void SetFocus(bool focused);
  virtual std::shared_ptr<OptionData> SetCorrectAnswerEditorOptionData();
  virtual std::shared_ptr<OptionData> SetPointsEditorOptionData();
  using AnswerDependentCallback = std::function<void(std::shared_ptr<AnswerDependentPropertyData>)>;
  // A prompt over the accepted answers, comma separated; none when dismissed.
  virtual void AnswerDependentElementOptionAction(AnswerDependentCallback callback,
                                                  const std::vector<std::string>* prefilled);

  // The base prompt over the accepted answers of question `elementId`, titled `title`.
  static void ShowAnswerDependentPrompt(const std::string& elementId, const std::string& title,
                                        AnswerDependentCallback callback,
                                        const std::vector<std::string>* prefilled);

  void SetFeedbackElementStatus();
  std::shared_ptr<OptionData> ShowHideLabelEditorOptionData();
  std::shared_ptr<OptionData> SetLayoutDirectionEditorOptionData();
  std::shared_ptr<OptionData> AnswerDependentElementOption(AnswerDependentCallback callback);

  // The text the points prompt stores: a number of the current culture that is finite
  // and not negative, else 1.
  static float PointsFromText(const std::string& text);

 protected:
  void OnDestroy() override;
  // Whether the feedback mark stands at the right edge.
  bool FeedbackMarkActive() const;
  // Places an answer control right of the label column (across the whole width when
  // `vertical`), top-anchored, clear of the feedback mark and the add-on strip.
  void PlaceBesideLabel(engine::RectTransform& rect, bool vertical, bool feedbackShown,
                        float feedbackInset) const;
  // The layout passes of an answer control: beside the label across, then one row high,
  // at the top when `vertical`, else centred on the label row.
  void PlaceControlHorizontal(const engine::Component* control, bool vertical,
                              float feedbackInset) const;
  void PlaceControlVertical(const engine::Component* control, bool vertical) const;
  // Swaps the base "Set Correct Answer" entry of `list` for this view's own.
  void UseOwnCorrectAnswerOption(OptionDataList& list);
  // Answers with the correct answer once `goals` are met, or `delay` seconds after
  // drawing when they already are.
  void AutoAnswerOnGoals(ActionObjectPropertyData& goals, float delay);

 private:
  bool feedbackBound_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
