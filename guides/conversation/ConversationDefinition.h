#pragma once

#include <string>

#include "engine/core/EngineEvent.h"

namespace Quorvanta::UI::ResourceUI {

// One conversation a scene can open: which window record, which target card, and what
// happens at its end. Filled in the scene.
struct ConversationDefinition {
  // The conversation window record's id; empty opens the scene's first one.
  std::string UIDataID;
  // The target card's id; empty searches the target as at load.
  std::string answerID;
  bool hideOnFinish = true;
  engine::EngineEvent<> finishEvent;
};

}  // namespace Quorvanta::UI::ResourceUI
