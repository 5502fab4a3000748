#pragma once

#include <memory>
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

  // As a plain button's, the play-circle glyph when that gives none.
  void GetIconImageData(IconCallback callback) const override;
  // The glyph of the kind's authoring entry and its default icon.
  static std::shared_ptr<ImageData> icon();

  // Creates the action-object view from the bar button builder; children are not drawn.
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
