// The model editor's hooks on the model's controller (declared in
// electrical/SystemController.h).

#include "diagrams/authoring/EMSWebEditor.h"
#include "electrical/SystemController.h"
#include "engine/runtime/Time.h"

namespace Quorvanta::Electrical {

void SystemController::SpawnEditor() {
  if (editor) return;
  editor = std::make_shared<EMSWebEditor>(*this);
  editor->Init();
}

void SystemController::CloseEditor() {
  if (!editor) return;
  editor->Close();
  editor.reset();
}

void SystemController::RedrawEditor() {
  if (editor) editor->RedrawConnectors(engine::Time::frameCount());
}

}  // namespace Quorvanta::Electrical
