#pragma once

#include <string>

namespace Quorvanta::Electrical {

// What a scene view reads a model value from: the scene's property link implements it.
class IPropertyValueSource {
 public:
  virtual ~IPropertyValueSource() = default;
  // The linked property's present value.
  virtual float currentValue() const = 0;
};

// What a scene view prints into: the world-space text component implements it.
class ITextTarget {
 public:
  virtual ~ITextTarget() = default;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace Quorvanta::Electrical
