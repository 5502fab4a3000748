/*
 * Registers the alert type for reflection and fills an alert with its body text, title, icon and
 * up to three buttons. The shorter Initialize forwards to the longer one, which hands the title,
 * icon and buttons to MaterialDialog and keeps the body in this class. Neither shows the alert, so
 * the caller does that afterwards.
 */
#include "ui/DialogAlert.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogAlert) {
  engine::RegisterClass<DialogAlert>("Quorvanta.UI.DialogAlert", kSystemModule, registry)
      .Base<MaterialDialog>();
}

void DialogAlert::Initialize(const std::string& body, engine::Delegate<> onAffirmativeClicked,
                             const std::string& affirmativeText, const std::string& titleValue,
                             std::shared_ptr<ImageData> iconValue,
                             engine::Delegate<> onDismissiveClicked,
                             const std::string& dismissiveText) {
  // The two empty braces are an unset neutral delegate and an empty neutral text.
  Initialize(body, std::move(onAffirmativeClicked), affirmativeText, titleValue,
             std::move(iconValue), std::move(onDismissiveClicked), dismissiveText, {}, {});
}

void DialogAlert::Initialize(const std::string& body, engine::Delegate<> onAffirmativeClicked,
                             const std::string& affirmativeText, const std::string& titleValue,
                             std::shared_ptr<ImageData> iconValue,
                             engine::Delegate<> onDismissiveClicked,
                             const std::string& dismissiveText, engine::Delegate<> onNeutralClicked,
                             const std::string& neutralText) {
  // The parts are bound first so that the title, icon and buttons can be set on them;
  // the base Initialize at the end binds them again and hides the alert.
  MaterialDialog::Initialize(0.5f);
  SetTitle(titleValue);
  SetIcon(std::move(iconValue));
  // The delegates are moved on here, so the parameters must not be used after this call.
  SetButtons(std::move(onAffirmativeClicked), affirmativeText, std::move(onDismissiveClicked),
             dismissiveText, std::move(onNeutralClicked), neutralText);
  bodyText = body;
  MaterialDialog::Initialize(0.5f);
}

}  // namespace Quorvanta::UI
