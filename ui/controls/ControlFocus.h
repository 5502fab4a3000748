#pragma once

namespace engine {
class SceneObject;
}

namespace Quorvanta::UI {

// How text inputs and dropdowns report that they take or give up keyboard focus: the
// control becomes (or stops being) the keyboard focus holder, the walking controller
// stops (or resumes) reading keys, and the named event whose name is the control's
// instance id in decimal is raised with "focusGained" or "focusLost".
class ControlFocus {
 public:
  static constexpr const char* kGained = "focusGained";
  static constexpr const char* kLost = "focusLost";

  static void Report(engine::SceneObject* control, bool focused);
};

}  // namespace Quorvanta::UI
