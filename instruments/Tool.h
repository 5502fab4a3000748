#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Quorvanta {

// An instrument or hand tool that the learner takes out of the toolbox. Only what the
// tool manager needs lives here so far; the interaction side comes with the instruments.
class Tool : public engine::Behaviour {
 public:
  QV_CLONEABLE(Tool)

  // The tool's key in ToolManager.
  std::string toolName;

  // Hides and detaches the tool; acts only while this tool is ToolManager's active tool,
  // and leaves ActiveTool to the caller.
  virtual void ToolDisable();
};

}  // namespace Quorvanta
