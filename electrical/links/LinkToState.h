#pragma once

#include <vector>

#include "electrical/links/LinkToLocale.h"
#include "electrical/model/LocaleStateSelector.h"

namespace Quorvanta::Electrical {

// Binds a scene object to states of a model node: each selector of `states` raises its
// own enter and exit events for the state it names. The selectors move to the new node
// at every rebuild.
class LinkToState : public LinkToLocale {
 public:
  QV_CLONEABLE(LinkToState)

  LinkToState() = default;
  LinkToState(const LinkToState& other);

  StateName stateName = StateName::normal;
  engine::EngineEvent<> onEnterState;
  engine::EngineEvent<> onExitState;
  bool registeredListeners = false;
  std::vector<LocaleStateSelector> states;

  // The linked node's state (linking first); normal without a node.
  StateName currentState();
  void RegisterListeners() override;
  void UpdateLocale() override;
  // Kept for scene bindings; they do nothing.
  void ToggleState() {}
  void Debug(std::string message) { (void)message; }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Relink();
};

}  // namespace Quorvanta::Electrical
