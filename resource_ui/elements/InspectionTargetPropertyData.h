#pragma once

#include <memory>
#include <string>
#include <utility>

#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

// The inspection target an element teleports to: `key` is the target's location name.
class InspectionTargetPropertyData : public PropertyData {
 public:
  InspectionTargetPropertyData() = default;
  explicit InspectionTargetPropertyData(std::string locationName)
      : PropertyData(std::move(locationName)) {}
  PropertyDataPtr Clone() const override {
    return std::make_shared<InspectionTargetPropertyData>(key);
  }

  // Through the teleport menu when the scene has one, else through the inspector's list;
  // without either nothing happens.
  void TeleportTo() const;
  // An inspector exists and one of its targets has this location name: one it lists, or,
  // while it lists none, one of the inspection camera's targets.
  bool Exists() const;
};

}  // namespace Quorvanta::UI::ResourceUI
