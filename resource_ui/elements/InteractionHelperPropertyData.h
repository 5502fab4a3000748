#pragma once

#include <memory>
#include <string>
#include <utility>

#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

// The guided tour an element starts: `key` is the tour's resource-data id.
class InteractionHelperPropertyData : public PropertyData {
 public:
  InteractionHelperPropertyData() = default;
  explicit InteractionHelperPropertyData(std::string tourId) : PropertyData(std::move(tourId)) {}
  PropertyDataPtr Clone() const override {
    return std::make_shared<InteractionHelperPropertyData>(key);
  }

  // Queues the tour (at most once).
  void ShowInteractionHelper() const;
  // The name of the tour's record; empty when the tour controller knows no such tour.
  std::string GetInteractionHelperName() const;
};

}  // namespace Quorvanta::UI::ResourceUI
