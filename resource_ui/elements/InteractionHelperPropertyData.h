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
  // The tour's name; empty until tours carry one.
  std::string GetInteractionHelperName() const { return {}; }
};

}  // namespace Quorvanta::UI::ResourceUI
