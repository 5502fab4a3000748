#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class InspectionTargetPropertyData;
class InteractionHelperPropertyData;
class ProcedureGuidePropertyData;
class ResourceWindowTogglePropertyData;
class ToolPropertyData;

// The strip of add-on buttons in an element's top-right corner: one square button per
// add-on the element carries, laid out in columns that grow leftwards from the right edge.
class AddOnButtonsContainer : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(AddOnButtonsContainer)

  // The child names of the seven buttons, in field order.
  static constexpr const char* kInspectionTarget = "InspectionTarget";
  static constexpr const char* kTool = "Tool";
  static constexpr const char* kMoreInfo = "MoreInfo";
  static constexpr const char* kExternalLink = "ExternalLink";
  static constexpr const char* kInteractionHelper = "InteractionHelper";
  static constexpr const char* kResourceWindowToggle = "ResourceWindowToggle";
  static constexpr const char* kProcedureGuide = "ProcedureGuide";
  static constexpr float kSize = 26.0f;

  // Makes the strip "AddOns" with its seven buttons under `parent` (element templates).
  static AddOnButtonsContainer* Build(engine::Transform* parent);

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Button> inspectionTargetButton;
  engine::Ref<engine::Button> toolButton;
  engine::Ref<engine::Button> moreInfoButton;
  engine::Ref<engine::Button> externalLinkButton;
  engine::Ref<engine::Button> interactionHelperButton;
  engine::Ref<engine::Button> resourceWindowToggleButton;
  engine::Ref<engine::Button> procedureGuideButton;
  int rows = 1;
  float size = kSize;

  // Finds the buttons among its children by name and takes (or adds) its fader; fields
  // already set are kept. Element views call it when they draw.
  void Bind();

  // While the strip is active its width (the room it takes from the label), else 0.
  float minHeight() const;
  float height() const { return size * static_cast<float>(rows); }

  // Each shows its button exactly when the add-on is there, with one click listener.
  void SetInspectionTarget(const std::shared_ptr<InspectionTargetPropertyData>& property);
  void SetTool(const std::shared_ptr<ToolPropertyData>& property);
  void SetMoreInfo(const std::string& text, std::function<void()> action);
  void SetExternalLink(const std::string& link);
  void SetInteractionHelper(const std::shared_ptr<InteractionHelperPropertyData>& property);
  void SetResourceWindowToggle(const std::shared_ptr<ResourceWindowTogglePropertyData>& property);
  void SetProcedureGuide(const std::shared_ptr<ProcedureGuidePropertyData>& property,
                         std::function<void(float, const std::string&)> onPGCompleted);

  // Fades the whole strip; its buttons stay clickable.
  void ShowHideButtons(bool show, float time);
  // Fades one button, which takes or refuses clicks at once.
  static void ShowHideButton(engine::Button* button, bool show, float time);
  void ShowHideInspectionTargetButton(bool show, float time);
  void ShowHideToolButton(bool show, float time);
  void ShowHideMoreInfoButton(bool show, float time);
  void ShowHideExternalLinkButton(bool show, float time);
  void ShowHideInteractionHelperButton(bool show, float time);
  void ShowHideResourceWindowToggleButton(bool show, float time);
  void ShowHideProcedureGuideButton(bool show, float time);
  // Hides every button and gives the strip no width.
  void Reset();

  // The rects of the shown buttons in strip order: teleport, tool, more info, link,
  // window, tour, guide.
  std::vector<engine::RectTransform*> ActiveAddOns() const;
  // The same buttons by the names automated players use ("teleport", "tool",
  // "more_info", "link", "window", "tour", "guide").
  std::vector<std::string> ActiveAddOnNames() const;
  // The shown button of that name, or null.
  engine::Button* ButtonNamed(const std::string& name) const;

  void SetLayoutHorizontal();
  void SetLayoutVertical();

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  struct Slot {
    engine::Button* button;
    const char* name;
  };
  // The seven buttons in strip order with their names.
  std::vector<Slot> StripOrder() const;
  static void Show(engine::Button* button, bool shown);
  static void Rebind(engine::Button* button, std::function<void()> action);
};

}  // namespace Quorvanta::UI::ResourceUI
