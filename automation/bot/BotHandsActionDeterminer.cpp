/*
 * Classifies a scene object by the enabled components it carries, its colliders and the text of
 * the guide card, so that the bot knows which gesture to use. The one-argument form reads the
 * current question from BotHandsState and passes it to the other form, which holds the rules. The
 * rules are ordered and the first match wins, so moving one changes the result for objects that
 * carry several components.
 */
#include "automation/bot/BotHandsActionDeterminer.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "automation/bot/BotHandsState.h"
#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/WireMesh.h"
#include "interaction/ActionObject.h"
#include "interaction/GroupAction.h"
#include "interaction/PlacementAction.h"

namespace Quorvanta::BotHands {

QV_REGISTER_TYPES(BotHandsActionDeterminer) {
  engine::RegisterClass<BotHandsActionDeterminer>("Quorvanta.BotHands.BotHandsActionDeterminer",
                                                  kSystemModule, registry);
}

ActionType BotHandsActionDeterminer::DetermineActionType(const engine::SceneObject* object) {
  return DetermineActionType(object, BotHandsState::currPGText());
}

ActionType BotHandsActionDeterminer::DetermineActionType(const engine::SceneObject* object,
                                                         const std::string& question) {
  if (object == nullptr) return ActionType::UnknownAction;
  using namespace InteractionSystem;
  // Lowering the case makes "Open the Toolbox" match "toolbox". The unsigned char parameter
  // matters because std::tolower is undefined for negative values.
  std::string lower = question;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool actionObject = HasEnabledTypeOf(object->GetComponents<ActionObject>());
  if (HasEnabledTypeOf(object->GetComponents<GroupAction>())) return ActionType::ClickGA;
  // Stands before the collider test, so an action object without a collider is still a toolbox
  // click when the card mentions the toolbox.
  if (actionObject && lower.find("toolbox") != std::string::npos) return ActionType::ClickToolboxAO;
  // Looks for the presence of a collider, not whether it is enabled. A probe or wire without one
  // ends here and does not reach the tests below.
  if (object->GetComponents<engine::Collider>().empty()) return ActionType::ClickFauxGA;
  if (HasEnabledTypeOf(object->GetComponents<Instruments::WireMesh>()))
    return ActionType::ClickWire;
  if (HasEnabledTypeOf(object->GetComponents<Instruments::Probe>()) ||
      HasEnabledTypeOf(object->GetComponents<Instruments::ProbeTool>()))
    return ActionType::PlaceProbe;
  if (HasEnabledTypeOf(object->GetComponents<PlacementAction>()))
    return ActionType::PlacementAction;
  if (actionObject) return ActionType::ClickSimpleAO;
  return ActionType::UnknownAction;
}

}  // namespace Quorvanta::BotHands
