#pragma once

#include <string>

#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/elements/WindowElementData.h"

namespace Quorvanta::UI::ResourceUI {

class HorizontalGroupView;
class ResourceElementGroupView;

// Lays its child elements side by side in equal columns.
class HorizontalGroupData : public WindowElementData {
 public:
  using UIData::Draw;
  using WindowElementData::WindowElementData;

  HorizontalGroupView* groupView() const;
  // Draws the view from the group template, then queues the children into its columns.
  void Draw() override;
};

// Stacks its children and groups their answers: an answer given inside reaches the
// answer-dependent elements inside, and no others.
class ResourceElementGroupData : public WindowElementData, public IUIDataGroup {
 public:
  using UIData::Draw;
  using WindowElementData::WindowElementData;

  ResourceElementGroupView* groupView() const;
  // The suffix of the group's own enclosing data group; empty without one.
  std::string AnswerPageSuffix() const override;
  // Every element below takes the answer, then the group itself.
  void OnAnswerDependentElementUpdated(const std::string& id, const std::string& answer) override;
  // Every scored question below has all its answers right and handed in; false when
  // there are none.
  bool GroupAssessablesCompleted() const;

  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
