#pragma once

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Quorvanta {

// The main canvas of the application (a scene singleton: found, never created). The
// scenario unload runs its step routine on it, since the loader object does not survive
// the unload. The canvas scaling and the VR wrist display come with the UI shell.
class MainUIManager : public SingletonComponent<MainUIManager> {
 public:
  QV_CLONEABLE(MainUIManager)

  // The scene object of the VR loading area: moved out of sight by the first card in VR
  // and destroyed once the audio has faded in.
  engine::Ref<engine::SceneObject> vrLoadingArea;

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta
