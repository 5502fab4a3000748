#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IObjectGuidHolder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/runtime/Routine.h"
#include "instruments/MeasurementType.h"
#include "interaction/IInteractable.h"
#include "interaction/InteractionArgs.h"

namespace engine {
class Collider;
class MeshCollider;
class MeshRenderer;
class Renderer;
class SceneObject;
}  // namespace engine
namespace Quorvanta::Electrical {
class Locale;
class LinkToLocale;
}  // namespace Quorvanta::Electrical

namespace Quorvanta::Instruments {

class MeasurementAction;
class ProbeTool;

// One lead, clamp, hose or sensor of a probe tool. Dragged by a device, it offers the
// measurement points of its type; resting on one, it takes the point's model node (held
// weakly: a rebuilt model never reaches it through the probe) and tells its tool and the
// point's measurement action.
class Probe : public engine::Behaviour,
              public InteractionSystem::IInteractable,
              public IObjectGuidHolder,
              public engine::ITriggerListener {
 public:
  QV_CLONEABLE(Probe)

  enum class State : int32_t { OnTool = 0, Probing = 1, Snapped = 2, Attached = 3 };

  // A point the probe sits on.
  struct MeasurementPoint {
    engine::Ref<engine::SceneObject> go;
    engine::Ref<MeasurementAction> ma;
    engine::Ref<Electrical::LinkToLocale> l2l;
    float sqrDistance = -1.0f;
    bool operator==(const MeasurementPoint& other) const {
      return go == other.go && ma == other.ma && l2l == other.l2l;
    }
  };

  Probe();
  Probe(const Probe& other);
  ~Probe() override;

  std::string objectGuid;
  MeasurementType measurementType = MeasurementType::Off;
  std::vector<MeasurementType> allowedMeasurementTypes;
  engine::Ref<ProbeTool> tool;
  engine::Vector3 attachOffset{};
  engine::EngineEvent<> onProbing;
  engine::EngineEvent<> onEnterBounds;
  engine::EngineEvent<> onExitBounds;
  engine::EngineEvent<> onAttach;
  engine::EngineEvent<> onAttachToActiveAction;
  engine::EngineEvent<> onDetachFromActiveAction;
  engine::EngineEvent<> onDetach;
  engine::EngineEvent<> onReset;
  engine::EngineEvent<> onFinishReset;
  engine::EngineEvent<> onGrab;
  engine::EngineEvent<> onUngrab;
  bool copyChildren = false;
  bool useProbeCopyForPlacement = false;
  engine::Ref<engine::SceneObject> objectToCopy;
  // The ghost left at home while the probe is away, and its collider.
  engine::Ref<engine::MeshRenderer> cloneMesh;
  engine::Ref<engine::MeshCollider> staticCollider;
  engine::Ref<engine::SceneObject> copiedObject;
  engine::Vector3 cachedScale{1.0f, 1.0f, 1.0f};
  static constexpr float rescaleTime = 0.1f;
  bool dontResizeProbe = false;
  bool alwaysProbing = false;
  bool overrideToolSetting = false;
  bool keepOnProbeToolLayerAlways = false;
  bool dontDisableWhenNotNeeded = false;
  bool alwaysGrabbedInVR = false;
  float initProbeDistance = 0.0f;
  std::shared_ptr<InteractionSystem::InteractionConfiguration> interactionConfiguration;
  std::vector<engine::Ref<engine::Renderer>> highlights;
  ArgsList interactionArgs;
  SnapPoints snapPoints;
  std::vector<engine::Ref<engine::Collider>> allColliders;
  State state = State::OnTool;
  // The point the probe is snapped or attached to.
  IInteractable* snap = nullptr;

  // Layers of a snapped probe and of one that left its point.
  static constexpr int32_t kSnappedLayer = 24;
  static constexpr int32_t kUnsnappedLayer = 8;

  // --- Derived.
  bool inBounds() const { return inBounds_; }
  // Raises onEnterBounds or onExitBounds when the value changes.
  void inBounds(bool value);
  // The node the probe is on; none once its model was dropped.
  std::shared_ptr<Electrical::Locale> CurrentLocale() const;
  const MeasurementPoint* currentMP() const { return currentMP_ ? &*currentMP_ : nullptr; }
  // Detach from the old point (its node's probe-detach first), then attach to the new one.
  void currentMP(std::optional<MeasurementPoint> value);
  bool isProbing() const { return state == State::Probing || state == State::Snapped; }
  bool isAttached() const { return snap != nullptr; }
  int32_t probeIndex() const;
  // The first mesh renderer under the probe lies in some camera's view.
  bool isInView() const;
  std::string currentAttachment() const;
  // The point for a scene object: its measurement action and model link.
  static MeasurementPoint PointOf(engine::SceneObject* object);

  // --- IInteractable.
  engine::Behaviour* Object() override { return this; }
  std::vector<engine::Renderer*> Highlights() const override;
  const ArgsList& GetInteractionArgs() const override { return interactionArgs; }
  std::string DeviceSnapFilter() const override { return {}; }
  const SnapPoints* DeviceSnapPoints() const override { return &snapPoints; }
  bool Highlight(InteractionSystem::InteractionDevice* device, bool on) override;
  std::shared_ptr<InteractionSystem::InteractionConfiguration> GetInteractionConfiguration()
      const override {
    return interactionConfiguration;
  }
  bool IsInteractable() const override;
  void BeginInteract(InteractionSystem::InteractionDevice* device) override;
  void UpdateInteract(InteractionSystem::InteractionDevice* device, int32_t interactionIndex,
                      float completion) override;
  void EndInteract(InteractionSystem::InteractionDevice* device, int32_t success) override;

  std::string ObjectGuid() const override { return objectGuid; }

  // --- Operations.
  // The loading action of the Probe stage.
  void Init();
  void OnToolEnable();
  // Back to the tool.
  void ResetProbe();
  void AttachToObject(engine::SceneObject* object, bool automatic);
  void ShowProbe(bool show);
  engine::SceneObject* GetProbeTarget() const;
  // The tool's mode changed.
  void MeasurementChanged(MeasurementType mode);
  void SetTransformHome();
  // Starts a rescale towards `target` over rescaleTime; a new one replaces a running one.
  void Rescale(const engine::Vector3& target);

  // --- Trigger volumes of an always-probing probe.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void EnterOnTool();
  void ExitOnTool();
  void EnterProbing();
  void ExitProbing();
  void EnterSnapped(IInteractable* target);
  void ExitSnapped();
  void EnterAttached();
  void ExitAttached();
  void SetLayerOfProbe(int32_t layer);
  // Makes the translucent copy of objectToCopy ("Probe body") at its place.
  void CopyObject();
  void CopyChildren(engine::Transform* from, engine::Transform* to);
  void ShowCopy(bool show);
  engine::Vector3 SnapScale(IInteractable* target) const;
  engine::Routine RescaleRoutine(engine::Vector3 target, int32_t generation);

  bool inBounds_ = false;
  std::weak_ptr<Electrical::Locale> currentLocale_;
  std::optional<MeasurementPoint> currentMP_;
  std::vector<engine::Ref<engine::Renderer>> childCopies_;
  int32_t rescaleGeneration_ = 0;
  bool listeningToTool_ = false;
};

}  // namespace Quorvanta::Instruments
