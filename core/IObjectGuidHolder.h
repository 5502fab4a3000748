#pragma once

#include <string>

namespace Quorvanta {

// An object that other data refers to by a GUID text, kept unique within the open scene
// by ObjectGuidManager.
class IObjectGuidHolder {
 public:
  virtual ~IObjectGuidHolder() = default;
  virtual std::string ObjectGuid() const = 0;
};

}  // namespace Quorvanta
