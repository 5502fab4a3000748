/*
 * Builds the target camera's window in code and connects it to the camera. Build lays out the
 * parts under fixed names, and Bind looks them up by the same names, so the two must change
 * together. Clicks go from the listeners set in Bind to the camera's methods; those for one target
 * act on currentTarget as it is at the time of the click. ShowSelection sets that target and
 * slides the panel in. Bind has to come before the panel is moved, because it records the closed
 * position the slides return to.
 */
#include "resource_ui/targets/InspectorTargetEditWindow.h"

#include <string>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/text/Text.h"
#include "navigation/inspection/InspectionTarget.h"
#include "resource_ui/targets/InspectorTargetEditCamera.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectorTargetEditWindow) {
  engine::RegisterClass<InspectorTargetEditWindow>(
      "Quorvanta.ViewHandling.InspectorTargetEditWindow", kSystemModule, registry);
}

namespace {

using engine::Vector2;

// The name serves as the object's name, which Bind searches for, and as the visible text, so
// rewording a label breaks the lookup unless Bind changes too.
engine::Button* MakeButton(engine::Transform* parent, const char* name, Vector2 at) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject(name, parent);
  auto* rect = static_cast<engine::RectTransform*>(object->transform());
  rect->sizeDelta(Vector2(90.0f, 30.0f));
  rect->anchoredPosition(at);
  engine::UIFactory::CreateText(object->transform(), "Text", name);
  return object->AddComponent<engine::Button>();
}

// A 300 x 200 window: the create and turn buttons, and the selection panel, which rests
// 320 to the left of the window until a target is selected.
void Build(engine::SceneObject& root) {
  static_cast<engine::RectTransform*>(root.transform())->sizeDelta(Vector2(300.0f, 200.0f));
  root.AddComponent<engine::CanvasGroup>();
  engine::Transform* at = root.transform();
  MakeButton(at, "Create", {0, 70});
  // Five buttons form a cross around Reset: rows are 40 apart for a height of 30, columns 95 apart
  // for a width of 90, leaving gaps of 10 and 5.
  MakeButton(at, "Up", {0, 30});
  MakeButton(at, "Down", {0, -50});
  MakeButton(at, "Left", {-95, -10});
  MakeButton(at, "Right", {95, -10});
  MakeButton(at, "Reset", {0, -10});
  engine::SceneObject* panel = engine::UIFactory::CreateUIObject("Selection", at);
  auto* panelRect = static_cast<engine::RectTransform*>(panel->transform());
  panelRect->sizeDelta(Vector2(300.0f, 120.0f));
  // Bind stores this point as the closed position. Opening changes x alone, from -320 to 0, so the
  // y of -170 holds for both states.
  panelRect->anchoredPosition(Vector2(-320.0f, -170.0f));
  UI::MaterialInputField::Create(panel->transform(), "Name");
  MakeButton(panel->transform(), "Update", {-100, -40});
  MakeButton(panel->transform(), "Preview", {0, -40});
  MakeButton(panel->transform(), "Delete", {100, -40});
  MakeButton(panel->transform(), "Close", {120, 45});
  root.AddComponent<InspectorTargetEditWindow>();
}

// A slash in the route steps down to a child, as in "Selection/Name". A missing object or
// component gives null, which Bind stores and tests before adding listeners.
template <class T>
T* Part(engine::Transform* root, const char* route) {
  engine::Transform* found = root->Find(route);
  return found != nullptr ? found->GetComponent<T>() : nullptr;
}

}  // namespace

void InspectorTargetEditWindow::RegisterTemplate() {
  if (!engine::Resources::HasTemplate(kTemplate)) engine::RegisterUITemplate(kTemplate, Build);
}

void InspectorTargetEditWindow::Bind(InspectorTargetEditCamera* camera) {
  camera_ = camera;
  engine::Transform* root = transform();
  createButton = Part<engine::Button>(root, "Create");
  upButton = Part<engine::Button>(root, "Up");
  downButton = Part<engine::Button>(root, "Down");
  leftButton = Part<engine::Button>(root, "Left");
  rightButton = Part<engine::Button>(root, "Right");
  resetButton = Part<engine::Button>(root, "Reset");
  engine::Transform* panel = root->Find("Selection");
  selectionWindow = panel != nullptr ? dynamic_cast<engine::RectTransform*>(panel) : nullptr;
  selectionText = Part<UI::MaterialInputField>(root, "Selection/Name");
  updateButton = Part<engine::Button>(root, "Selection/Update");
  previewButton = Part<engine::Button>(root, "Selection/Preview");
  deleteButton = Part<engine::Button>(root, "Selection/Delete");
  closeButton = Part<engine::Button>(root, "Selection/Close");
  if (selectionWindow) selectionWindowInitialPosition = selectionWindow->anchoredPosition();

  // The listeners outlive this call, so they hold Refs rather than the raw pointers and test them
  // at each click.
  engine::Ref<InspectorTargetEditCamera> held(camera);
  engine::Ref<InspectorTargetEditWindow> self(this);
  // Returns a listener with its own copies of the axis and angle, since the arguments are gone by
  // the time of a click.
  auto turn = [held](engine::Vector3 axis, float angle) {
    return [held, axis, angle] {
      if (held) held->RotateAroundAxis(axis, angle);
    };
  };
  if (createButton)
    createButton->onClick.AddListener(this, [held] {
      if (held) held->CreateInspectionTarget();
    });
  if (leftButton) leftButton->onClick.AddListener(this, turn(engine::Vector3::up, 45.0f));
  if (rightButton) rightButton->onClick.AddListener(this, turn(engine::Vector3::up, -45.0f));
  if (downButton) downButton->onClick.AddListener(this, turn(engine::Vector3::right, -45.0f));
  if (upButton) upButton->onClick.AddListener(this, turn(engine::Vector3::right, 45.0f));
  if (resetButton)
    resetButton->onClick.AddListener(this, [held] {
      if (held) held->ResetCamera();
    });
  if (updateButton)
    updateButton->onClick.AddListener(this, [held, self] {
      if (held && self) held->UpdateInspectionTarget(self->currentTarget.get());
    });
  // Hides the panel but leaves currentTarget and the camera alone; the tool stays open.
  if (closeButton)
    closeButton->onClick.AddListener(this, [self] {
      if (self) self->CloseSelection();
    });
  if (previewButton)
    previewButton->onClick.AddListener(this, [held, self] {
      InspectionTarget* target = self ? self->currentTarget.get() : nullptr;
      if (held && target)
        held->CenterOn(target->transform()->position(), target->transform()->forward(),
                       target->StartDistance);
    });
  if (deleteButton)
    deleteButton->onClick.AddListener(this, [held, self] {
      InspectionTarget* target = self ? self->currentTarget.get() : nullptr;
      if (held && target) held->DeleteInspectionTarget(target);
    });
  if (selectionText && selectionText->inputField)
    selectionText->inputField->onEndEdit.AddListener(this, [held, self](std::string name) {
      if (!held || !self || !self->currentTarget) return;
      // A refused name (in use) shows the kept one again.
      if (!held->RenameInspectionTarget(self->currentTarget.get(), name) && self->selectionText)
        self->selectionText->text(self->currentTarget->LocationName);
    });
}

// currentTarget is set before anything else, so the buttons act on the new target even while the
// panel is still sliding. When the panel is already out, the name changes without another slide.
// Null clears the target as well as closing.
void InspectorTargetEditWindow::ShowSelection(InspectionTarget* target) {
  currentTarget = target;
  if (target == nullptr) {
    CloseSelection();
    return;
  }
  if (!selectionIsShowing) OpenSelection();
  if (selectionText) selectionText->text(target->LocationName);
}

void InspectorTargetEditWindow::OpenSelection() {
  selectionIsShowing = true;
  SlidePanel(Vector2(0.0f, selectionWindowInitialPosition.y));
}

void InspectorTargetEditWindow::CloseSelection() {
  selectionIsShowing = false;
  SlidePanel(selectionWindowInitialPosition);
}

// Ends the running slide before starting another, so that two tweens do not write the panel's
// position at once. OutQuint covers most of the way early: opening from -320 to 0, after half the
// second 1 - 0.5^5 = 0.96875 is done and x is -10.
void InspectorTargetEditWindow::SlidePanel(const Vector2& to) {
  if (!selectionWindow) return;
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(panelTween);
  engine::Ref<engine::RectTransform> panel = selectionWindow;
  engine::TweenSpec<Vector2> spec;
  spec.fromCurrent = [panel] { return panel ? panel->anchoredPosition() : Vector2(); };
  spec.to = to;
  spec.duration = kTweenSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.onUpdate = [panel](Vector2 value) {
    if (panel) panel->anchoredPosition(value);
  };
  spec.owner = this;
  panelTween = tweens.Start(spec);
}

engine::RectTransform* InspectorTargetEditWindow::rectTransform() const {
  return dynamic_cast<engine::RectTransform*>(transform());
}

engine::CanvasGroup* InspectorTargetEditWindow::canvasGroup() const {
  return GetComponent<engine::CanvasGroup>();
}

// With the size set in Build this is 300, and minHeight is 200; a transform that is not a
// RectTransform gives 0.
float InspectorTargetEditWindow::minWidth() const {
  const engine::RectTransform* rect = rectTransform();
  return rect != nullptr ? rect->sizeDelta().x : 0.0f;
}

float InspectorTargetEditWindow::minHeight() const {
  const engine::RectTransform* rect = rectTransform();
  return rect != nullptr ? rect->sizeDelta().y : 0.0f;
}

// Every Ref member of the class is passed on here, including the private camera_; a new one has to
// be added, or it would keep pointing at the old object.
void InspectorTargetEditWindow::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  for (auto* button : {&createButton, &updateButton, &previewButton, &deleteButton, &closeButton,
                       &upButton, &downButton, &leftButton, &rightButton, &resetButton})
    remap(*button);
  remap(selectionWindow);
  remap(selectionText);
  remap(currentTarget);
  remap(camera_);
}

}  // namespace Quorvanta::ViewHandling
