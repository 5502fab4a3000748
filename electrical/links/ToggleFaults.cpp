/*
 * Resolves the node at each call and derives the target from its currentState, so the component
 * itself keeps no fault flag.
 */
#include "electrical/links/ToggleFaults.h"

#include "electrical/model/Locale.h"

namespace Quorvanta {

void ToggleFaults::ToggleFault() {
  std::shared_ptr<Electrical::Locale> node = locale.locale();
  if (node == nullptr) return;
  using Electrical::StateName;
  node->TransitionToState(node->currentState == StateName::faulted ? StateName::normal
                                                                   : StateName::faulted);
}

}  // namespace Quorvanta
