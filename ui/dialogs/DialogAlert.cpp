/*
 * Fills an alert with its title, icon, buttons and body text, and adds the body's size to the
 * dialog's layout. The shorter Initialize forwards to the longer one, which does the work. The
 * layout overrides deal with the body first and then call MaterialDialog, so the base pass runs
 * with the enlarged contentWidth and contentHeight.
 */
#include "ui/dialogs/DialogAlert.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogTemplates.h"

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
  SetButtons(std::move(onAffirmativeClicked), affirmativeText, std::move(onDismissiveClicked),
             dismissiveText, std::move(onNeutralClicked), neutralText);
  bodyText = body;
  // A repeated Initialize reuses the text part and changes only its string, so the content never
  // gets a second body.
  if (!bodyTextPart) {
    if (engine::SceneObject* made = DialogTemplates::Make(kBodyTemplate, contentParent())) {
      // The label may sit on the template's root or below it. If neither has one, bodyTextPart
      // stays empty and later steps pass over it.
      bodyTextPart = made->GetComponent<engine::Text>();
      if (!bodyTextPart) bodyTextPart = made->GetComponentInChildren<engine::Text>(true);
    }
  }
  if (bodyTextPart) bodyTextPart->text(body);
  MaterialDialog::Initialize(0.5f);
}

void DialogAlert::CalculateLayoutInputHorizontal() {
  // Adds to contentWidth instead of replacing it: 0 with a 200 wide text gives 210. The 10 is
  // added even without a text part.
  contentWidth += (bodyTextPart ? bodyTextPart->preferredWidth() : 0.0f) + 10.0f;
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogAlert::SetLayoutHorizontal() {
  // The current x offsets are passed back in and so kept; 5 and -5 together make up the 10 that
  // CalculateLayoutInputVertical adds.
  if (engine::RectTransform* rect =
          bodyTextPart ? DialogLayout::Rect(bodyTextPart->sceneObject()) : nullptr)
    DialogLayout::Stretch(*rect, rect->offsetMin().x, 5, rect->offsetMax().x, -5);
  MaterialDialog::SetLayoutHorizontal();
}

void DialogAlert::CalculateLayoutInputVertical() {
  contentHeight += (bodyTextPart ? bodyTextPart->preferredHeight() : 0.0f) + 10.0f;
  MaterialDialog::CalculateLayoutInputVertical();
}

void DialogAlert::SetLayoutVertical() {
  MaterialDialog::SetLayoutVertical();
}

}  // namespace Quorvanta::UI
