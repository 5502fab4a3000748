#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Quorvanta::Electrical {

class SystemController;

// Marks a scene's model as faulted by a scenario parameter: names the parameter that picks
// the faulted component and the controller whose model it is. It does nothing itself;
// the scene file carries it for the tools that read it.
class FaultOnScenarioParameter : public engine::Behaviour {
 public:
  std::string scenarioParameterName = "FaultedComponent";
  engine::Ref<SystemController> systemController;
};

}  // namespace Quorvanta::Electrical
