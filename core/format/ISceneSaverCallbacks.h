#pragma once

namespace Quorvanta {

// A scene component that prepares itself around a scene write: PreSerialize before the
// document is written, PostSerialize after. Reading never calls them.
class ISceneSaverCallbacks {
 public:
  virtual ~ISceneSaverCallbacks() = default;
  virtual void PreSerialize() = 0;
  virtual void PostSerialize() = 0;
};

}  // namespace Quorvanta
