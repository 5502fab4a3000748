#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "interaction/IWireMesh.h"

namespace Quorvanta::Instruments {

class WireMesh;

// Sits on an object that may move and lists the wires whose control points hang under it,
// so that whatever moves the object can animate those wires while the movement lasts.
class WireReference : public engine::Behaviour, public InteractionSystem::IWireReference {
 public:
  QV_CLONEABLE(WireReference)

  std::vector<engine::Ref<WireMesh>> wires;

  // Appends the wire unless it is already listed.
  void AddWireMesh(WireMesh* wire);
  // Moving: every listed wire active in the hierarchy animates for `seconds` (-1: until
  // stopped); otherwise their animations stop.
  void SetWiresMoving(bool moving, float seconds) override;
  // SetWiresMoving on the object's reference, when it has one.
  static void SetWiresMoving(const engine::Behaviour* on, bool moving, float seconds);

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::Instruments
