#pragma once

#include "electrical/model/LocaleSelector.h"
#include "engine/core/Behaviour.h"

namespace Quorvanta {

// Puts a model node into its fault and back, from a scene binding.
class ToggleFaults : public engine::Behaviour {
 public:
  QV_CLONEABLE(ToggleFaults)

  Electrical::LocaleSelector locale;

  // faulted -> normal, any other state -> faulted; nothing when the node is not found.
  void ToggleFault();
};

}  // namespace Quorvanta
