#pragma once

namespace Quorvanta::UI::ResourceUI {

// Marks the record of a multi-page container: inputs inside one keep only their page
// attempts ("<id>_<page>").
class IMultiPageContainer {
 public:
  virtual ~IMultiPageContainer() = default;
};

}  // namespace Quorvanta::UI::ResourceUI
