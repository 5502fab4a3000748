#pragma once

#include <initializer_list>
#include <string>

#include "core/SingletonComponent.h"
#include "ui/DialogAlert.h"

namespace engine {
class Transform;
}

namespace Quorvanta::UI {

// The one place where dialogs are made: the dialog templates are copied under the
// manager's scene object, given their kind and initialised. One manager is placed in the
// main UI; Instance() finds it and never creates one.
class DialogManager : public SingletonComponent<DialogManager> {
 public:
  // The resource path of the generic dialog template.
  static constexpr const char* kDialogTemplate = "Dialogs/Dialog";

  // A prepared alert: a copy of the generic template under the manager with a DialogAlert,
  // initialised with a background alpha of 0.5 and not yet shown. Without a manager the
  // copy goes to the root of the active scene. Null when the template cannot be made.
  static DialogAlert* CreateAlert();

  // Registers the generic dialog template (its child parts) unless one is registered.
  static void RegisterDefaultTemplates();
  // The parts of a dialog under `root`: icon, title and close, then `bodyParts` in order,
  // the scrolled content and the three buttons.
  static void BuildDialogParts(engine::SceneObject& root,
                               std::initializer_list<const char*> bodyParts = {});

  // Turns the manager into the VR dialog canvas: under `parent` at its origin, a
  // world-space canvas 500 x 500 at scale 0.001 (half a world unit wide).
  void SetUpForVR(engine::Transform* parent);
};

}  // namespace Quorvanta::UI
