#pragma once

#include <string>
#include <string_view>

#include "electrical/definition/EMSInit.h"

namespace Quorvanta::Electrical {

class SystemController;

// Applies the initial actions of one "EMSInitialization" document to the live model:
// set a node's state, set a property's value, make or break a connection. Every change
// goes through the model's own operations, so it asks for re-solves like any other; the
// queue serves them in the late step of the frame.
class InitialActions {
 public:
  // Each action in order; an action whose node (or other node) is not found, or whose
  // node lacks the property, is skipped and the rest still run.
  //  - setState: nothing when the node is in that state already (no exit and re-entry);
  //  - setPropertyValue: nothing when the value is the same; a new resistance also asks
  //    for a values solve;
  //  - makeConnection / breakConnection: nothing when the two are already connected /
  //    not connected;
  //  - any other type: nothing.
  static void Apply(SystemController& controller, const EMSInit& init);
  // Reads a stored document text and applies it. False, with the reason in `error` and
  // nothing applied, when the text does not read.
  static bool ApplyText(SystemController& controller, std::string_view text,
                        std::string* error = nullptr);
  static void ApplyAction(SystemController& controller, const EMSInitAction& action);
};

}  // namespace Quorvanta::Electrical
