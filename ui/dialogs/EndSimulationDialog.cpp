/*
 * Builds the two alerts that let a learner leave a scenario, each created by the dialog manager,
 * filled with translated texts, shown modal and handed to the caller, or null when no alert could
 * be made. Their confirming button runs ReturnToCoursePage, which passes a leave request to
 * ScenarioStages.
 */
#include "ui/dialogs/EndSimulationDialog.h"

#include <string>
#include <string_view>

#include "core/ScenarioStages.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta {

namespace {
// Without a controller the key itself comes back, so the English wording used as the key doubles
// as the text shown.
std::string Translate(std::string_view key) {
  auto* globalization = Globalization::GlobalizationController::Instance();
  return globalization ? globalization->GetTranslation(key) : std::string(key);
}
}  // namespace

UI::DialogAlert* EndSimulationDialog::ShowReturnToMainUIAlert() {
  UI::DialogAlert* alert = UI::DialogManager::CreateAlert();
  if (alert == nullptr) return nullptr;
  alert->Initialize(
      Translate("Press \"End\" if you have completed this simulation and want to "
                "submit your score and return to the course page."),
      [] { ReturnToCoursePage(); }, Translate("End"), Translate("Do you want to End Simulation?"),
      nullptr, {}, Translate("Cancel"));
  alert->ShowModal();
  return alert;
}

UI::DialogAlert* EndSimulationDialog::ShowCompletedScenarioAlert(bool allowCancel) {
  UI::DialogAlert* alert = UI::DialogManager::CreateAlert();
  if (alert == nullptr) return nullptr;
  // The cancel callback runs after this function has returned, so it captures this handle and
  // tests it before calling Hide.
  engine::Ref<UI::DialogAlert> held = alert;
  alert->Initialize(
      Translate("You have completed this activity!"), [] { ReturnToCoursePage(); },
      Translate("Back to the Course Page"), Translate("Congratulations!"), nullptr, {}, "",
      [held] {
        if (held) held->Hide();
      },
      allowCancel ? Translate("Cancel") : std::string());
  alert->ShowModal();
  return alert;
}

void EndSimulationDialog::ReturnToCoursePage() {
  ScenarioStages::RequestLeave();
}

}  // namespace Quorvanta
