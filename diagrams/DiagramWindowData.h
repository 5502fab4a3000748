#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI {
class ImageData;
}

namespace Quorvanta::UI::ResourceUI {

// The window that holds wiring diagrams: docked at the middle right, at least 500 wide.
class DiagramWindowView : public ResourceWindowView {
 public:
  QV_CLONEABLE(DiagramWindowView)
  static constexpr float kMinWidth = 500.0f;
  WindowAlignment windowAlignment() const override { return WindowAlignment::MiddleRight; }
  void OnAdminEditMode(bool adminEditMode) override;
  void CalculateLayoutInputHorizontal() override;
  // The footer's update, then the scroll view's lower-left offset: (35, 5) in admin edit
  // mode, (10, 5) otherwise.
  void UpdateAssessmentFooter(
      const std::vector<InteractionSystem::AnswerAttempt>* attempts) override;

  // The entries of "Add Child Element": "Diagram Element", "Image Element", the category
  // dropdown and a heading-2 "Label Element".
  static std::shared_ptr<OptionDataList> AddChildOptions(UIView* parent,
                                                         engine::Transform* contentParent);
  // Shows the list "Add Child Element" for the view and its content parent.
  static void AddChildElement(UIView* parent, engine::Transform* contentParent);
  // "Diagram Element": adds a new diagram element under the parent view.
  static std::shared_ptr<OptionData> DiagramElementOption(UIView* parent,
                                                          engine::Transform* contentParent);
  // "Set Background Image URL": a prompt for the window record's "backgroundUrl"; "REMOVE
  // IMAGE" stores an empty address.
  std::shared_ptr<OptionData> SetBackgroundURL();
};

class DiagramWindowData : public ResourceWindowData {
 public:
  DiagramWindowData() = default;
  explicit DiagramWindowData(const std::string& text) : ResourceWindowData(text) {}
  using UIData::Draw;

  // The default icon: the solid project-diagram glyph.
  static std::shared_ptr<ImageData> icon();
  void GetIconImageData(IconCallback callback) const override;
  // "backgroundUrl", empty when absent.
  std::string backgroundUrl() const;
  void backgroundUrl(const std::string& url);
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
