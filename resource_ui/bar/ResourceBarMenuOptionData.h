#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "instruments/Tool.h"
#include "interaction/ActionObject.h"
#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

class ResourceBarMenuOptionView;

// One entry of a bar menu's list.
class ResourceBarMenuOptionData : public UIData {
 public:
  ResourceBarMenuOptionData() = default;
  explicit ResourceBarMenuOptionData(const std::string& text) : UIData(text) {}
  explicit ResourceBarMenuOptionData(const UIData& data) : UIData(data) {}
  using UIData::Draw;

  ResourceBarMenuOptionView* optionView() const;
  static std::shared_ptr<ImageData> icon();
  // The icon URL's sprite; without a URL the static icon.
  void GetIconImageData(IconCallback callback) const override;
  // Creates the option view from the "ResourceUI/ResourceBarMenuOption" builder; children
  // are not drawn.
  void Draw() override;

 protected:
  template <class View>
  View* DrawOption();
};

// A foldable group of options inside a menu.
class ResourceBarMenuSectionData : public ResourceBarMenuOptionData {
 public:
  using ResourceBarMenuOptionData::ResourceBarMenuOptionData;
  using UIData::Draw;
  // As an option, then the children are queued into the section's foldout.
  void Draw() override;
};

// Fires the named event of an action object; current while the object is in a chosen state.
class ResourceBarMenuActionObjectOptionData : public ResourceBarMenuOptionData {
 public:
  using ResourceBarMenuOptionData::ResourceBarMenuOptionData;
  using UIData::Draw;

  // Stored under "actionId"; empty when unset.
  std::string actionID() const;
  void actionID(const std::string& value);
  std::string activeStateName() const;
  void activeStateName(const std::string& value);
  // Resolved when drawn; null when no action object has the id.
  engine::Ref<InteractionSystem::ActionObject> actionObject;

  void Draw() override;
};

// Takes up or puts away a tool; current while that tool is in use.
class ResourceBarMenuToolOptionData : public ResourceBarMenuOptionData {
 public:
  using ResourceBarMenuOptionData::ResourceBarMenuOptionData;
  using UIData::Draw;

  // Stored under "tool"; empty when unset.
  std::string toolName() const;
  void toolName(const std::string& value);
  // Resolved when drawn; null when no registered tool has the name.
  engine::Ref<Instruments::Tool> tool;

  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
