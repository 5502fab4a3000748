#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/format/JsonPrefabReference.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionDevice.h"

namespace engine {
class BoxCollider;
class Collider;
class Mesh;
class Transform;
}  // namespace engine
namespace Quorvanta::InteractionSystem {
class GrabbableConfiguration;
}

namespace Quorvanta::Instruments {

// An instrument or hand tool that the learner takes out of the toolbox: it hangs in front
// of the camera, follows the pointer and can be dragged onto scene objects. The tool
// device carries it as an interactor snap while it snaps to other interactables.
class Tool : public InteractionSystem::Interaction, public InteractionSystem::IInteractorSnap {
 public:
  QV_CLONEABLE(Tool)

  Tool();
  Tool(const Tool& other);
  ~Tool() override;

  // The tool's key in ToolManager, the tool device's snap filter while it is held and
  // the prefix of its probe events.
  std::string toolName;
  engine::Ref<engine::Collider> plane;
  std::vector<engine::Ref<engine::BoxCollider>> planeComponents;
  engine::Ref<engine::Transform> attachPointParent;
  // Guided tours started each time the tool is enabled.
  std::vector<std::string> ihids;
  bool InteractOnCollide = false;
  std::string IconURL;
  engine::Delegate<> _action;
  engine::Vector3 startPosition{0.0f, -0.1f, 0.3f};
  engine::Vector3 startRotation{0.0f, 180.0f, 0.0f};
  bool addedToToolManager = false;
  bool attachToMouseOnStartup = true;
  bool inToolbelt = false;
  engine::Ref<engine::Collider> GrabCollider;
  bool hasOutline = false;
  // Set once the touch centring has placed the tool.
  bool centred = false;

  // Whether the inspection camera is still flying to its target; the centring of a
  // touch tool waits for it. Set by the navigation side; none: it never flies.
  static std::function<bool()>& cameraStillFlying();

  // --- IInteractorSnap.
  void SnapTo(InteractionSystem::IInteractable* snap) override;
  void UnSnap() override {}
  void UpdatePosition(InteractionSystem::InteractionDevice* device) override;

  // --- IInteractable.
  bool Highlight(InteractionSystem::InteractionDevice* device, bool on) override;
  void BeginInteract(InteractionSystem::InteractionDevice* device) override;
  void UpdateInteract(InteractionSystem::InteractionDevice* device, int32_t interactionIndex,
                      float completion) override;
  void EndInteract(InteractionSystem::InteractionDevice* device, int32_t success) override;

  // Shows the tool under the camera and hands it to the tool device.
  virtual void ToolEnable();
  // Hides and detaches the tool; acts only while this tool is ToolManager's active tool,
  // and leaves ActiveTool to the caller.
  virtual void ToolDisable();

  // The loading action of the Tool stage: registers the tool with ToolManager.
  void RegisterWithToolManager();

  // One surface made of boxes: eight corners and twelve triangles per non-null box, in
  // world space; null entries add nothing.
  static engine::Mesh* BuildCompositeSurface(
      const std::vector<engine::Ref<engine::BoxCollider>>& boxes);

  std::shared_ptr<InteractionSystem::GrabbableConfiguration> grabbableConfiguration();
  void grabbableConfiguration(std::shared_ptr<InteractionSystem::GrabbableConfiguration> value);
  Json::Prefabs::JsonPrefabReference* jsonPrefabReference();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnEnable() override;

  // The touch placement of a legacy tool: centred on the screen after the camera settles.
  engine::Routine CenterOnScreen();

 private:
  engine::Routine DisableAfterFirstFrame();

  std::shared_ptr<InteractionSystem::GrabbableConfiguration> _grabbableConfiguration;
  engine::Ref<Json::Prefabs::JsonPrefabReference> _jsonPrefabReference;
  bool prefabLookedUp_ = false;
};

}  // namespace Quorvanta::Instruments

namespace Quorvanta {
using Instruments::Tool;
}
