#pragma once

#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace Quorvanta::Instruments {
class Tool;
}

namespace Quorvanta::VR {

// The tool belt around the learner's waist: one slot per registered tool, fanned out
// RotationOffset degrees apart, shown while a hand is in the belt's trigger volume. A
// late follow on the same object keeps it with the learner.
class VrToolbelt : public SingletonComponent<VrToolbelt>, public engine::ITriggerListener {
 public:
  QV_CLONEABLE(VrToolbelt)

  bool showingTools = false;
  std::vector<engine::Ref<Instruments::Tool>> toolsInScene;
  std::vector<engine::Ref<engine::SceneObject>> slots;
  // The slot template; hidden except while slots are made. Its material is shared.
  engine::Ref<engine::Renderer> myModel;
  engine::Ref<engine::Material> myMat;
  float TransitionSpeed = 2.0f;
  engine::Color ActivePrimaryColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  engine::Color ActiveSecondaryColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  float ActiveRim = 1.0f;
  float ActiveThreshold = 0.3f;
  engine::Color defaultPrimaryColor;
  engine::Color defaultSecondaryColor;
  float defaultRim = 0.0f;
  float defaultThreshold = 0.0f;
  float RotationOffset = 15.0f;

  void GrabAllTools();
  engine::Routine GrabToolsWait();
  // The belt's after-teleport action; it changes nothing.
  void ResetTools() {}
  void ResetTool(int index, bool animate);
  void ResetToolbelt();
  void ToggleShow(bool showing);

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  // Closes a tool the belt opened, as the tool manager closes the open tool.
  static void PutAway(Instruments::Tool* tool);
};

}  // namespace Quorvanta::VR
