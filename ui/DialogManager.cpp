/*
 * Makes dialogs from templates built in code and can turn the manager's own object into a VR
 * canvas. CreateAlert registers the generic template if needed, copies it under the manager and
 * adds an initialised DialogAlert, which the caller fills and shows. BuildDialogParts creates the
 * child objects and also serves other dialog templates, which pass their own body parts.
 */
#include "ui/DialogManager.h"

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogManager) {
  engine::RegisterClass<DialogManager>("Quorvanta.UI.DialogManager", kSystemModule, registry);
}

void DialogManager::RegisterDefaultTemplates() {
  // A template already registered under this path is kept, so CreateAlert can call this every
  // time.
  if (engine::Resources::HasTemplate(kDialogTemplate)) return;
  engine::Resources::RegisterTemplate(kDialogTemplate,
                                      [](engine::SceneObject& root) { BuildDialogParts(root); });
}

void DialogManager::BuildDialogParts(engine::SceneObject& root,
                                     std::initializer_list<const char*> bodyParts) {
  engine::Transform* parent = root.transform();
  for (const char* name : {"Icon", "Title", "Close"})
    engine::SceneObject::Create(name, parent);
  for (const char* name : bodyParts)
    engine::SceneObject::Create(name, parent);
  // The nesting is ScrollView/Viewport/Content, and the three buttons sit under Buttons. Code that
  // finds parts by path depends on these names and levels.
  engine::SceneObject* scroll = engine::SceneObject::Create("ScrollView", parent);
  engine::SceneObject* viewport = engine::SceneObject::Create("Viewport", scroll->transform());
  engine::SceneObject::Create("Content", viewport->transform());
  engine::SceneObject* buttons = engine::SceneObject::Create("Buttons", parent);
  for (const char* name : {"Affirmative", "Dismissive", "Neutral"})
    engine::SceneObject::Create(name, buttons->transform());
}

DialogAlert* DialogManager::CreateAlert() {
  RegisterDefaultTemplates();
  engine::SceneObject* original = engine::Resources::LoadTemplate(kDialogTemplate);
  if (original == nullptr) return nullptr;
  DialogManager* manager = Instance();
  // A missing manager is not a failure: the copy is still made, with a null parent.
  if (manager == nullptr) {
    engine::Log::Warning("No dialog manager in the loaded scenes; the dialog is made at the root");
  }
  engine::SceneObject* copy =
      engine::Instantiate(original, manager ? manager->transform() : nullptr, false);
  if (copy == nullptr) return nullptr;
  copy->name("Dialog");  // named after the last part of the path, as the UI kit does
  auto* alert = copy->AddComponent<DialogAlert>();
  alert->Initialize(0.5f);
  return alert;
}

void DialogManager::SetUpForVR(engine::Transform* parent) {
  engine::Transform* own = transform();
  own->SetParent(parent, false);
  // Position and rotation are reset after SetParent so that they are relative to the new parent.
  own->localPosition(engine::Vector3());
  own->localRotation(engine::Quaternion::identity);
  engine::Canvas* canvas = GetComponent<engine::Canvas>();
  // An existing canvas is reused, so a second call does not add another.
  if (canvas == nullptr) canvas = sceneObject()->AddComponent<engine::Canvas>();
  canvas->renderMode(engine::RenderMode::WorldSpace);
  own->localScale(engine::Vector3(0.001f, 0.001f, 0.001f));
  // Only a RectTransform has a size to set; with a plain Transform this step is skipped.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(own))
    rect->sizeDelta(engine::Vector2(500, 500));
}

}  // namespace Quorvanta::UI
