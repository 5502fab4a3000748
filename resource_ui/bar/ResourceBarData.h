#pragma once

#include <string>

#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

// The record of the resource bar, assembled afresh at every load from the stored button
// records and never saved.
class ResourceBarData : public UIData {
 public:
  ResourceBarData() = default;
  explicit ResourceBarData(const std::string& text) : UIData(text) {}
  explicit ResourceBarData(const UIData& data) : UIData(data) {}
};

// The record of one button of the resource bar.
class ResourceBarButtonData : public UIData {
 public:
  ResourceBarButtonData() = default;
  explicit ResourceBarButtonData(const std::string& text) : UIData(text) {}
  explicit ResourceBarButtonData(const UIData& data) : UIData(data) {}
};

}  // namespace Quorvanta::UI::ResourceUI
