#pragma once

namespace Quorvanta::UI {
class DialogAlert;
}  // namespace Quorvanta::UI

namespace Quorvanta {

// The learner's ways out of a scenario: the confirmation of ending it and the
// congratulation once its windows are all complete. Confirming either leaves the
// simulation (the attempt goes to the host page) and returns to the course page.
class EndSimulationDialog {
 public:
  // "Do you want to End Simulation?" with "End" and "Cancel", shown modal.
  static UI::DialogAlert* ShowReturnToMainUIAlert();
  // "Congratulations!" with "Back to the Course Page", and "Cancel" when allowCancel.
  static UI::DialogAlert* ShowCompletedScenarioAlert(bool allowCancel);
  // Leaves the simulation.
  static void ReturnToCoursePage();
};

}  // namespace Quorvanta
