#pragma once

#include <string>

#include "resource_ui/bar/ResourceBarData.h"

namespace Quorvanta::UI::ResourceUI {

// A bar button that fires the named event of an action object and stays on only while
// that action object is in a chosen state.
class ResourceBarActionObjectButtonData : public ResourceBarButtonData {
 public:
  ResourceBarActionObjectButtonData() = default;
  explicit ResourceBarActionObjectButtonData(const std::string& text)
      : ResourceBarButtonData(text) {}
  explicit ResourceBarActionObjectButtonData(const UIData& data) : ResourceBarButtonData(data) {}
  using UIData::Draw;

  // The action object's id, which is also the name of the event fired; empty when unset.
  std::string actionID() const;
  void actionID(const std::string& value);
  // The state in which the button counts as on; empty when unset.
  std::string activeStateName() const;
  void activeStateName(const std::string& value);

  // Creates the action-object view from the bar button builder; children are not drawn.
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
