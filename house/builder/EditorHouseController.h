#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

class ModHsEditProxy;

// The host's side of edit mode: whether the builder takes input.
class IModHouseController {
 public:
  virtual ~IModHouseController() = default;
  virtual void setEditorProxy(ModHsEditProxy* proxy) = 0;
  virtual void EnterEditMode() = 0;
  virtual void ExitEditMode() = 0;
};

class EditorHouseController : public engine::Behaviour, public IModHouseController {
 public:
  QV_CLONEABLE(EditorHouseController)

  engine::Ref<ModHsEditProxy> myHouseEditor;
  bool inEditMode = true;
  // Kept for the host.
  float lastPlacementTime = 0.0f;
  engine::Vector3 mousePoint;

  void setEditorProxy(ModHsEditProxy* proxy) override;
  void EnterEditMode() override { inEditMode = true; }
  void ExitEditMode() override { inEditMode = false; }
};

}  // namespace Quorvanta::House
