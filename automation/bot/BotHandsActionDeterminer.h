#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"

namespace engine {
class Behaviour;
class SceneObject;
}  // namespace engine

namespace Quorvanta::BotHands {

// The kinds of action the bot takes on a scene object.
enum class ActionType : int32_t {
  ClickSimpleAO = 0,
  ClickToolboxAO = 1,
  ClickWire = 2,
  PlaceProbe = 3,
  ClickGA = 4,
  ClickFauxGA = 5,
  PlacementAction = 6,
  UnknownAction = 7,
};

// Tells what kind of action an object asks for.
class BotHandsActionDeterminer : public SingletonComponent<BotHandsActionDeterminer> {
 public:
  QV_CLONEABLE(BotHandsActionDeterminer)

  // The first rule that holds: an enabled group → ClickGA; an enabled action object
  // while the card's question mentions the toolbox → ClickToolboxAO; no collider →
  // ClickFauxGA; an enabled 3D wire → ClickWire; an enabled probe or probe tool →
  // PlaceProbe; an enabled placement → PlacementAction; an enabled action object →
  // ClickSimpleAO; else UnknownAction.
  static ActionType DetermineActionType(const engine::SceneObject* object);
  // Same, with the card's question given.
  static ActionType DetermineActionType(const engine::SceneObject* object,
                                        const std::string& question);
  template <class T>
  static bool HasEnabledTypeOf(const std::vector<T*>& components) {
    for (const T* component : components) {
      if (component != nullptr && component->enabled()) return true;
    }
    return false;
  }
};

}  // namespace Quorvanta::BotHands
