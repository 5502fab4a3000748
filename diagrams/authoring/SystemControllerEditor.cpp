// The model editor's hooks on the model's controller (declared in
// electrical/SystemController.h).

#include "diagrams/authoring/EMSEditorCanvas.h"
#include "diagrams/authoring/EMSWebEditor.h"
#include "electrical/SystemController.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::Electrical {

namespace {
constexpr const char* kEditorButtonText = "EMS Editor";
}  // namespace

void SystemController::SpawnEditor() {
  // The bar's one button both opens and closes the editor.
  if (editor) {
    CloseEditor();
    return;
  }
  editor = std::make_shared<EMSWebEditor>(*this);
  editor->Init();
  EMSEditorCanvas::Open(*editor, *this);
}

// Does nothing when no editor is open, so OnDestroy can call it in any state. The canvas is closed
// while the editor it was opened with still exists, and the pointer is released last.
void SystemController::CloseEditor() {
  if (!editor) return;
  EMSEditorCanvas::Close(*editor);
  editor->Close();
  editor.reset();
}

void SystemController::RedrawEditor() {
  if (editor) editor->RedrawConnectors(engine::Time::frameCount());
}

// Leaving edit mode keeps the button, and a later entry finds editorButton set and starts nothing.
void SystemController::OnEditModeEnter(bool editMode) {
  if (editMode && editorButton == nullptr) StartRoutine(AddEditorBarButton(), "EMSEditorButton");
}

engine::Routine SystemController::AddEditorBarButton() {
  co_await engine::Wait::NextFrame();
  // editorButton stays null until the routine resumes, so two entries into edit mode within one
  // frame can start it twice. This second test lets only the first one add a button.
  if (editorButton != nullptr) co_return;
  // The bar holds the callback, so it captures a Ref and tests it before the call rather than
  // relying on a bare this.
  const engine::Ref<SystemController> self(this);
  editorButton = UI::SimulationUIEditorBar::AddButton(
      kEditorButtonText, UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::LIGHTBULB),
      [self] {
        if (self) self->SpawnEditor();
      });
}

void SystemController::OnDestroy() {
  if (editorButton != nullptr) UI::SimulationUIEditorBar::RemoveButton(editorButton);
  editorButton = nullptr;
  CloseEditor();
  SingletonComponent<SystemController>::OnDestroy();
}

}  // namespace Quorvanta::Electrical
