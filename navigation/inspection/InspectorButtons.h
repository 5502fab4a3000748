#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::ViewHandling {

// A side tab: each click asks the camera to shift its view away from the tab's side
// while it opens, and back while it closes ("ChangeCameraOffset").
class TabButton : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  QV_CLONEABLE(TabButton)

  enum class tabSide : int32_t { left = -1, right = 1 };

  bool doNotOffsetCamera = false;
  tabSide tabScreenSide = tabSide::left;
  bool tabStartsOpen = false;

  bool tabState() const { return tabState_; }
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void Start() override;

 private:
  bool tabState_ = false;
};

// Leaves the inspection view ("ExitInspectionView").
class ExitInspectorButton : public engine::Behaviour {
 public:
  QV_CLONEABLE(ExitInspectorButton)

  void OnClick();
};

// Operations for scene event bindings that move the rig: the VR rig in VR, else the
// inspection camera's rig.
class InspectorAccess : public engine::Behaviour {
 public:
  QV_CLONEABLE(InspectorAccess)

  // The rig becomes a child of the object's parent, keeping its local position values.
  void SetInspectorParent(engine::SceneObject* object);
  void SetInspectorPositon(engine::SceneObject* object);
  void SetInspectorRotation(engine::SceneObject* object);
};

}  // namespace Quorvanta::ViewHandling
