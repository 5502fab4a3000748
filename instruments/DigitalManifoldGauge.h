#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "instruments/ProbeTool.h"

class WorldSpaceText;

namespace engine {
class SceneObject;
}

namespace Quorvanta::Instruments {

// A two-hose refrigerant manifold with pipe clamps. The low-side hose (probe 0) shows line
// temperature, pressure, evaporator saturation temperature and superheat; the high-side
// hose (probe 1) line temperature, pressure, condensing temperature and subcooling. The
// values are the temperature, pressure and constant (saturation temperature) of the node
// under each hose.
class DigitalManifoldGauge : public ProbeTool {
 public:
  QV_CLONEABLE(DigitalManifoldGauge)

  DigitalManifoldGauge() = default;
  DigitalManifoldGauge(const DigitalManifoldGauge& other);
  ~DigitalManifoldGauge() override;

  std::vector<engine::Ref<Probe>> tempProbes;
  engine::Ref<engine::SceneObject> displayBackground;
  engine::Color displayAlbedo;
  engine::Color displayEmission;
  engine::Ref<WorldSpaceText> leftHandDisplay;
  engine::Ref<WorldSpaceText> rightHandDisplay;

  // The texts of an unattached hose.
  static constexpr const char* kLowSideUnattached =
      "-- line \n--------\n-- psig\n--------\n-- evap\n--------\n0 super";
  static constexpr const char* kHighSideUnattached =
      "-- line \n--------\n-- psig\n--------\n-- cond\n--------\n0 sub";

  // The gauge most recently woken.
  static DigitalManifoldGauge* Instance();

  // The readouts are refreshed only once the display is known (set, or found at enable).
  WorldSpaceText* display() const { return display_.get(); }
  void display(WorldSpaceText* value) { display_ = value; }

  // The first two hoses, then every clamp.
  std::vector<Probe*> allProbes() const override;
  void InitializeProbes() override;
  void ToolEnable() override;
  void ToolDisable() override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // One side's text: the hose's readings, or the dashed text when it is not on a node.
  std::string SideText(size_t hose, bool lowSide) const;

  engine::Ref<WorldSpaceText> display_;
  float displayEmissionAmount_ = 0.6f;
};

}  // namespace Quorvanta::Instruments
