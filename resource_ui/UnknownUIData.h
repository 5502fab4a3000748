#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/serial/Json.h"
#include "resource_ui/PropertyData.h"
#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

// A record of a kind this build does not know, kept as it was read: it takes part in the
// tree by its id and child ids, is never drawn, and is written back as the stored object
// (its id, child ids and bag only where they changed).
class UnknownUIData : public UIData {
 public:
  UnknownUIData() = default;
  UnknownUIData(const UnknownUIData& data) = default;

  engine::Json stored;
  // What was read, to tell an edited member from an untouched one.
  std::string readId;
  std::vector<std::string> readChildren;
  PropertyBag readBag;
};

// A property entry of a kind this build does not know, written back as it was read.
class UnknownPropertyData : public PropertyData {
 public:
  UnknownPropertyData() = default;
  std::shared_ptr<PropertyData> Clone() const override {
    return std::make_shared<UnknownPropertyData>(*this);
  }

  engine::Json stored;
};

}  // namespace Quorvanta::UI::ResourceUI
