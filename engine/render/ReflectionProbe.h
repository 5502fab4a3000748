#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ReflectionProbeMode { Baked = 0, Realtime = 1, Custom = 2 };
enum class ReflectionProbeRefreshMode { OnAwake = 0, EveryFrame = 1, ViaScripting = 2 };
enum class ReflectionProbeTimeSlicingMode {
  AllFacesAtOnce = 0,
  IndividualFaces = 1,
  NoTimeSlicing = 2
};

// A reflection probe as data. RenderProbe asks for a render and is counted; a headless
// render finishes at once.
class ReflectionProbe final : public Behaviour {
 public:
  QV_CLONEABLE(ReflectionProbe)

  ReflectionProbeMode mode = ReflectionProbeMode::Baked;
  ReflectionProbeRefreshMode refreshMode = ReflectionProbeRefreshMode::OnAwake;
  float intensity = 1.0f;
  int importance = 1;
  Vector3 size = Vector3(10.0f, 10.0f, 10.0f);
  Vector3 center;
  bool boxProjection = false;
  int resolution = 128;
  int32_t cullingMask = -1;
  ReflectionProbeTimeSlicingMode timeSlicingMode = ReflectionProbeTimeSlicingMode::AllFacesAtOnce;
  Ref<Texture> customBakedTexture;

  // Returns the render's id (from 1).
  int RenderProbe();
  bool IsFinishedRendering(int renderId) const { return renderId > 0 && renderId <= renderCount_; }
  int renderCount() const { return renderCount_; }

 private:
  int renderCount_ = 0;
};

}  // namespace engine
