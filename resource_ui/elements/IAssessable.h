#pragma once

namespace Quorvanta::UI::ResourceUI {

// A record whose answer is scored (question inputs and cards). Kinds implement it.
class IAssessable {
 public:
  virtual ~IAssessable() = default;
};

}  // namespace Quorvanta::UI::ResourceUI
