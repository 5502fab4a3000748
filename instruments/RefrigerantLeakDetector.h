#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "instruments/ProbeTool.h"

namespace engine {
class SceneObject;
}
namespace Quorvanta::Electrical {
class LinkToProperty;
}
namespace Quorvanta::WebPlatform {
class AudioLoader;
class TextureLoader;
}  // namespace Quorvanta::WebPlatform

namespace Quorvanta::Instruments {

// A refrigerant sniffer: held on a point whose linked property is below zero it sweeps its
// indicator lights to red and loops the alarm; otherwise the lights go dark and the idle
// sound loops. The lights exist twice, on the tool and on the probe's copy.
class RefrigerantLeakDetector : public ProbeTool {
 public:
  QV_CLONEABLE(RefrigerantLeakDetector)

  RefrigerantLeakDetector() = default;
  RefrigerantLeakDetector(const RefrigerantLeakDetector& other);
  ~RefrigerantLeakDetector() override;

  // Time each light of a sweep waits before the next one changes.
  static constexpr float kLightStep = 0.1f;

  engine::Ref<engine::SceneObject> lightsTextureParent;
  // Clip 0: the leak alarm; clip 1: the idle sound.
  engine::Ref<WebPlatform::AudioLoader> leakAudio;

  Electrical::LinkToProperty* linkToLeak() const { return linkToLeak_.get(); }
  // Holds the link of the point under the probe (none drops it) and refreshes the reading.
  void linkToLeak(Electrical::LinkToProperty* value);

  // The lights on the probe's copy and, index for index, on the tool.
  const std::vector<engine::Ref<WebPlatform::TextureLoader>>& textures() const { return textures_; }
  const std::vector<engine::Ref<WebPlatform::TextureLoader>>& localTextures() const {
    return localTextures_;
  }
  // The last reading found a leak.
  bool leaking() const { return leaking_; }

  // Collects the lights of `probe`'s copy and of the tool, dark, and loops the idle sound.
  void ApplyTextureLoader(Probe* probe);
  // Turns the lights red (on) or dark one after the other.
  engine::Routine LightsAnimation(bool lightsOn);

  void ToolEnable() override;
  void InitializeProbes() override;
  void UpdateReading() override;
  void RecallProbes(bool toolDisable) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Update() override;
  // The detector stays registered with the interaction manager while disabled.
  void OnDisable() override {}

 private:
  engine::Ref<Electrical::LinkToProperty> linkToLeak_;
  // The point whose link the frame step took last: a point without a link is looked at
  // once, not again on every frame.
  engine::Ref<engine::SceneObject> examinedTarget_;
  std::vector<engine::Ref<WebPlatform::TextureLoader>> textures_;
  std::vector<engine::Ref<WebPlatform::TextureLoader>> localTextures_;
  bool leaking_ = false;
};

}  // namespace Quorvanta::Instruments
