#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/runtime/Routine.h"
#include "engine/serial/Json.h"

namespace Quorvanta {

// Does the work of one scene reading on a short-lived scene object of its own, which is
// never saved.
//
// Time-sliced reading (ProcessDeserialization), one entry at a time under a budget per
// frame (200 ms, 24 ms in VR), tested after every entry: pass 1 reads the scene objects
// with their transforms, each left inactive; pass 2 the components (point and spot lights
// get the tag "Occluded" and the layer "Occludee"); pass 3 the particle systems. Then
// the queued engine events are bound (in play), every object gets back its own active
// flag, IsLoading falls and the reader's object is destroyed.
//
// After a reading at once, WaitForAssetRegister waits for every asset-bundle reference of
// the loaded scenes, then 2 seconds more, runs its callbacks and destroys the object.
class DeserializerComponent : public engine::Behaviour {
 public:
  static constexpr float msFrameTimeout = 200.0f;
  static constexpr float vrMsFrameTimeout = 24.0f;

  // Never set; every WaitForAssetRegister starts its own wait.
  bool startedAssetBundleCallback = false;
  std::vector<engine::Delegate<>> assetBundleCallbacks;

  void Awake() override;

  // Starts the time-sliced reading of a parsed document; its first step runs at once.
  void ProcessDeserialization(std::shared_ptr<const engine::Json> serializedScene);
  void WaitForAssetRegister(engine::Delegate<> registerCallback);

 private:
  engine::Routine DeserializeSceneAsync(std::shared_ptr<const engine::Json> serializedScene);
  engine::Routine WaitForAssetBundles();
};

}  // namespace Quorvanta
