/*
 * Builds a report dialog and lays it out around the height of its title. Create makes it from the
 * shared template with only the base set up; Initialize then fills in title, icon, buttons and
 * body. The other layout overrides add the body's part and call the base, but SetLayoutVertical
 * replaces the base pass and places the parts itself.
 */
#include "ui/dialogs/DialogFeedbackReport.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogTemplates.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogFeedbackReport) {
  engine::RegisterClass<DialogFeedbackReport>("Quorvanta.UI.DialogFeedbackReport", kSystemModule,
                                              registry)
      .Base<MaterialDialog>();
}

DialogFeedbackReport* DialogFeedbackReport::Create() {
  DialogManager* manager = DialogManager::Instance();
  // A missing manager is only logged; the dialog is then made without a parent.
  if (manager == nullptr)
    engine::Log::Warning("No dialog manager in the loaded scenes; the dialog is made at the root");
  engine::SceneObject* copy =
      DialogTemplates::Make(DialogTemplates::kDialog, manager ? manager->sceneObject() : nullptr);
  if (copy == nullptr) return nullptr;
  auto* dialog = copy->AddComponent<DialogFeedbackReport>();
  // Only the base part runs here, so title, body and buttons stay unset until the caller uses the
  // longer Initialize.
  dialog->MaterialDialog::Initialize(0.5f);
  return dialog;
}

void DialogFeedbackReport::Initialize(const std::string& bodyText,
                                      engine::Delegate<> onAffirmativeButtonClicked,
                                      const std::string& affirmativeButtonText,
                                      const std::string& titleValue,
                                      std::shared_ptr<ImageData> iconValue,
                                      engine::Delegate<> onDismissiveButtonClicked,
                                      const std::string& dismissiveButtonText) {
  MaterialDialog::Initialize(0.5f);  // binds the parts the setters use
  SetTitle(titleValue);
  SetIcon(std::move(iconValue));
  SetButtons(std::move(onAffirmativeButtonClicked), affirmativeButtonText,
             std::move(onDismissiveButtonClicked), dismissiveButtonText);
  // Made once; a later Initialize only changes the string.
  if (!m_BodyText) {
    if (engine::SceneObject* made = DialogTemplates::Make(kBodyTemplate, contentParent())) {
      m_BodyText = made->GetComponent<engine::Text>();
      if (!m_BodyText) m_BodyText = made->GetComponentInChildren<engine::Text>(true);
    }
  }
  if (m_BodyText) m_BodyText->text(bodyText);
  MaterialDialog::Initialize(0.5f);
}

void DialogFeedbackReport::UpdateTitleColor(const StyleColor& color) {
  if (!title) return;
  if (auto* label = title->GetComponent<engine::Text>()) label->color(color.GetColor());
}

void DialogFeedbackReport::CalculateLayoutInputHorizontal() {
  // Unlike the body's width, the 10 of padding is not added on its own: without a body
  // contentWidth stays as it was.
  if (m_BodyText) contentWidth += m_BodyText->preferredWidth() + 10.0f;
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogFeedbackReport::SetLayoutHorizontal() {
  if (engine::RectTransform* rect =
          m_BodyText ? DialogLayout::Rect(m_BodyText->sceneObject()) : nullptr)
    DialogLayout::Stretch(*rect, 0, 5, 0, -5);
  MaterialDialog::SetLayoutHorizontal();
}

void DialogFeedbackReport::CalculateLayoutInputVertical() {
  if (m_BodyText) contentHeight += m_BodyText->preferredHeight() + 10.0f;
  MaterialDialog::CalculateLayoutInputVertical();
}

// Takes the place of the base pass, so any part that needs a vertical position has to be handled
// here.
void DialogFeedbackReport::SetLayoutVertical() {
  using Edge = engine::RectTransform::Edge;
  using engine::Vector2;
  // With no title label the height is 0 and the sums below fall back to their fixed parts.
  const engine::Text* titleLabel = title ? title->GetComponent<engine::Text>() : nullptr;
  const float titleTextHeight = titleLabel ? titleLabel->preferredHeight() : 0.0f;
  if (engine::RectTransform* self = rectTransform())
    self->sizeDelta(Vector2(preferredWidth(), preferredHeight() + titleTextHeight));
  // The title starts one text height below the top and is at least 40 high: a text of 24 gives
  // inset 24 and height max(40, 29) = 40, a text of 60 gives inset 60 and height 65.
  if (engine::RectTransform* rect = DialogLayout::Rect(title.get()))
    rect->SetInsetAndSizeFromParentEdge(Edge::Top, titleTextHeight,
                                        std::max(40.0f, titleTextHeight + 5.0f));
  if (engine::RectTransform* rect = DialogLayout::Rect(scrollView.get())) {
    // Leaves room for the button row: a container 48 high puts the bottom edge at 68, and with no
    // buttons it is 5.
    rect->offsetMin(
        Vector2(rect->offsetMin().x, ButtonRowShown() ? buttonsContainerHeight() + 20.0f : 5.0f));
    // With a title text of 24 the top edge lies 74 below the parent's top, and without a title 40.
    rect->offsetMax(
        Vector2(rect->offsetMax().x, TitleShown() ? -(titleTextHeight + 50.0f) : -40.0f));
  }
  // The content takes its full height, which may exceed the view and then scrolls. When the
  // content is the scroll view itself this is skipped, as it would undo the offsets just set.
  if (engine::RectTransform* rect = contentRect();
      rect && rect != DialogLayout::Rect(scrollView.get()))
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, contentHeight);
  if (engine::RectTransform* rect = DialogLayout::Rect(icon.get())) {
    // The icon's height is set from iconWidth().
    rect->SetInsetAndSizeFromParentEdge(Edge::Top, 0, iconWidth());
  }
}

}  // namespace Quorvanta::UI
