#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/events/EventData.h"

namespace engine {

class Camera;

// Finds what a pointer is over, for the event system. Running ray casters take part in
// every UI ray cast, in the order they were enabled.
class BaseRaycaster : public UIBehaviour {
 public:
  // Appends the hits at the event's position.
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
  // The camera its hits are seen through; null for a screen overlay.
  virtual Camera* eventCamera() const = 0;
  // Between ray casters: higher values are on top (INT_MIN: no preference).
  virtual int32_t sortOrderPriority() const { return INT_MIN; }
  virtual int32_t renderOrderPriority() const { return INT_MIN; }
  // Hits of ray casters of one sorting group compare by draw depth.
  virtual const Object* sortingGroup() const { return this; }

  void OnEnable() override;
  void OnDisable() override;

  // The running ray casters, in enable order.
  static std::vector<BaseRaycaster*> All();

 protected:
  BaseRaycaster() = default;
  BaseRaycaster(const BaseRaycaster& other) = default;
};

}  // namespace engine
