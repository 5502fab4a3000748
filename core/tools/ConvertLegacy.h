#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::Tools {

// Components kept so that old scenes still read.
class ConvertLegacy {
 public:
  ConvertLegacy() = delete;

  // A click on the object's collider toggles a list of objects and, when named, a
  // resource button or notification window of the authored UI.
  class ToggleSceneObjects : public engine::Behaviour, public engine::IPointerClickHandler {
   public:
    QV_CLONEABLE(ToggleSceneObjects)

    std::vector<engine::Ref<engine::SceneObject>> toggleObjects;
    std::string nestedResourceButtonID;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // Inverts every object's active state and toggles the named resource button.
    void Toggle();
  };

  // No behaviour.
  class ShowTooltip : public engine::Behaviour {
   public:
    QV_CLONEABLE(ShowTooltip)
    std::string text;
  };

  // No behaviour.
  class ITweenWake : public engine::Behaviour {
   public:
    QV_CLONEABLE(ITweenWake)
  };
};

}  // namespace Quorvanta::Tools
