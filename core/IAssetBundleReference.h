#pragma once

namespace Quorvanta {

// What the scene reader needs of a scene component that brings an asset bundle's meshes
// and materials back into its shells: whether it has done so (or was skipped).
class IAssetBundleReference {
 public:
  virtual ~IAssetBundleReference() = default;
  virtual bool isResurrected() const = 0;
};

}  // namespace Quorvanta
