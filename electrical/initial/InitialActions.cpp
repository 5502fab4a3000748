/*
 * Runs a list of start-up actions against a built model. Text is first parsed as a whole into an
 * EMSInit, then each action is handled by itself: its first node is resolved, and the type number
 * picks what is done to it. Actions run in list order, so a later one sees the model as earlier
 * ones left it.
 */
#include "electrical/initial/InitialActions.h"

#include <memory>
#include <optional>

#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/model/PhysicalProperty.h"

namespace Quorvanta::Electrical {

namespace {

constexpr int32_t kLastStateName = static_cast<int32_t>(StateName::intermediate);
constexpr int32_t kLastMeasurable = static_cast<int32_t>(Measurable::power);

}  // namespace

void InitialActions::Apply(SystemController& controller, const EMSInit& init) {
  for (const EMSInitAction& action : init.actions)
    ApplyAction(controller, action);
}

bool InitialActions::ApplyText(SystemController& controller, std::string_view text,
                               std::string* error) {
  const std::optional<EMSInit> init = DefinitionFormat::ReadEMSInit(text, error);
  if (!init) return false;
  Apply(controller, *init);
  return true;
}

void InitialActions::ApplyAction(SystemController& controller, const EMSInitAction& action) {
  const std::shared_ptr<Locale> node = controller.GetLocale(action.locale1, action.Locale1Guid());
  if (!node) return;
  switch (static_cast<EMSInitActionType>(action.type)) {
    case EMSInitActionType::setState: {
      // The stored number is checked before the cast, so a value below zero or above the last
      // state never becomes a StateName.
      if (action.state < 0 || action.state > kLastStateName) return;
      const auto state = static_cast<StateName>(action.state);
      if (node->currentState != state) node->TransitionToState(state);
      return;
    }
    case EMSInitActionType::setPropertyValue: {
      if (action.property < 0 || action.property > kLastMeasurable) return;
      const auto kind = static_cast<Measurable>(action.property);
      const std::shared_ptr<PhysicalProperty> property = node->GetProperty(kind);
      // The comparison is exact: a value that differs by the smallest step is still written, and
      // for resistance also asks for the solve.
      if (!property || property->GetValue() == action.value) return;
      property->SetValue(action.value);
      if (kind == Measurable::resistance) controller.UpdateElectricalProperties();
      return;
    }
    case EMSInitActionType::makeConnection:
    case EMSInitActionType::breakConnection: {
      const std::shared_ptr<Locale> other =
          controller.GetLocale(action.locale2, action.Locale2Guid());
      // Comparing the two resolved pointers catches a node named twice by different references, so
      // it is never connected to itself.
      if (!other || other == node) return;
      // Both types share this lookup and differ in the answer they act on: make needs false, break
      // needs true.
      const bool connected = node->IsConnectedTo(other.get());
      if (action.type == static_cast<int32_t>(EMSInitActionType::makeConnection)) {
        if (!connected) node->ConnectTo(other);
      } else if (connected) {
        node->Disconnect(other);
      }
      return;
    }
  }
}

}  // namespace Quorvanta::Electrical
