#pragma once

#include <memory>
#include <string>

#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

class ActionObjectPropertyData;
class AnswerDependentPropertyData;
class InspectionTargetPropertyData;
class InteractionHelperPropertyData;
class ProcedureGuidePropertyData;
class ResourceWindowTogglePropertyData;
class ToolPropertyData;
class WindowElementView;

// The record of anything placed inside a resource window. Adds typed access to the
// add-ons an element may carry (each one entry of the property list; nothing more is
// stored), the hidden rule of answer-dependent elements and the layout direction flag.
// A setter that has a view tells it, so the add-on strip follows at once.
class WindowElementData : public UIData {
 public:
  WindowElementData() = default;
  explicit WindowElementData(const std::string& text) : UIData(text) {}
  explicit WindowElementData(const UIData& data) : UIData(data) {}
  using UIData::Draw;

  // The bound view when it is an element view, else null.
  WindowElementView* elementView() const;

  std::shared_ptr<InspectionTargetPropertyData> inspectionTargetPropertyData() const;
  // Refuses a null (logged); the stored entry stays.
  void inspectionTargetPropertyData(std::shared_ptr<InspectionTargetPropertyData> value);
  std::shared_ptr<ToolPropertyData> toolPropertyData() const;
  void toolPropertyData(std::shared_ptr<ToolPropertyData> value);
  // The text entry "helpText", or empty.
  std::string moreInfo() const;
  void moreInfo(const std::string& text);
  // The text entry "externalLink" as a web address ("http://" in front of a stored value
  // that does not begin with "http"), or empty.
  std::string externalLink() const;
  void externalLink(const std::string& link);
  std::shared_ptr<InteractionHelperPropertyData> interactionHelper() const;
  void interactionHelper(std::shared_ptr<InteractionHelperPropertyData> value);
  std::shared_ptr<ActionObjectPropertyData> actionObject() const;
  void actionObject(std::shared_ptr<ActionObjectPropertyData> value);
  std::shared_ptr<ResourceWindowTogglePropertyData> resourceWindowToggle() const;
  void resourceWindowToggle(std::shared_ptr<ResourceWindowTogglePropertyData> value);
  std::shared_ptr<ProcedureGuidePropertyData> procedureGuide() const;
  void procedureGuide(std::shared_ptr<ProcedureGuidePropertyData> value);
  std::shared_ptr<AnswerDependentPropertyData> answerDependentProperty() const;
  // The boolean entry "isVertical", false when absent. Cards answer true always.
  virtual bool isVertical() const;
  // Stores the flag; the view is not redrawn.
  virtual void isVertical(bool value);

  // Never while editing; hidden by an answer it waits for; else the record rule.
  bool isHidden() const override;
  // Takes the answer when this record depends on that question, then shows, hides,
  // locks or unlocks its view.
  void OnAnswerDependentElementUpdated(const std::string& answerId,
                                       const std::string& answer) override;

  // "http://" in front of a non-empty link that does not begin with "http".
  static std::string NormalizeExternalLink(const std::string& link);

 private:
  mutable bool linkMendLogged_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
