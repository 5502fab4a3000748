#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {
class InspectionTargetPropertyData;
class ToolPropertyData;
class ActionObjectPropertyData;
}  // namespace Quorvanta::UI::ResourceUI

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

// One entry of an editor menu: label, icon name and what choosing it does.
struct EditorOption {
  std::string label;
  std::string icon;
  std::function<void()> action;
};
using EditorOptionList = std::vector<EditorOption>;

// One step of a guided tour: its text and a bag of typed properties that say what the
// step does in the scene (teleport, tool, action to wait for, link, object to highlight).
class InteractionHelperStep {
 public:
  InteractionHelperStep() = default;
  explicit InteractionHelperStep(std::string text_) : text(std::move(text_)) {}
  virtual ~InteractionHelperStep() = default;

  std::shared_ptr<InspectionTargetPropertyData> inspectionTargetPropertyData() const;
  // Replaces the step's teleport entry, or appends one; null deletes every teleport entry.
  void inspectionTargetPropertyData(std::shared_ptr<InspectionTargetPropertyData> value);
  std::shared_ptr<ToolPropertyData> toolPropertyData() const;
  void toolPropertyData(std::shared_ptr<ToolPropertyData> value);
  std::string externalLink() const;
  void externalLink(const std::string& value);
  std::shared_ptr<ActionObjectPropertyData> actionObjectPropertyData() const;
  void actionObjectPropertyData(std::shared_ptr<ActionObjectPropertyData> value);
  std::string UIElement() const;
  void UIElement(const std::string& value);
  bool pullAOFromPG() const;
  void pullAOFromPG(bool value);
  // The step ends when its action completes, not by a button.
  bool stepCompletionControlledByActionObject() const;

  // Runs the step in the scene. Hooks a previous load installed stop working first.
  virtual void LoadStep();
  // Stops the hooks of the last load (the step is left).
  void LeaveStep();
  // The step editor menu: "Edit Text" first, the given options, then the step's own.
  virtual EditorOptionList EditorOptions(EditorOptionList options = {});
  // A slide step with the same text and a fresh bag of copies of the step's settings.
  virtual std::shared_ptr<InteractionHelperStep> Clone() const;
  // The kind's stored class name below the tour namespace.
  virtual const char* KindName() const { return "InteractionHelperStep"; }

  std::string text;
  PropertyBag propertyData;

 protected:
  // Calls the controller's NextStep only while this load is current.
  std::function<void()> NextStepHook();

 private:
  void HookActionObject();
  std::shared_ptr<int> loadToken_;
};

// The step kind shown on the tour panel, with a picture.
class InteractionHelperSlideStep : public InteractionHelperStep {
 public:
  InteractionHelperSlideStep(std::string text_, std::string imageUrl_)
      : InteractionHelperStep(std::move(text_)), imageUrl(std::move(imageUrl_)) {}

  void LoadStep() override;
  EditorOptionList EditorOptions(EditorOptionList options = {}) override;
  std::shared_ptr<InteractionHelperStep> Clone() const override;
  const char* KindName() const override { return "InteractionHelperSlideStep"; }

  std::string imageUrl;
};

using InteractionHelperStepPtr = std::shared_ptr<InteractionHelperStep>;

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
