/*
 * Shows the progress of long work as a body text and a bar, and closes itself when the work
 * completes. The bar's look is held in bar_, which the progress, completion and error calls
 * change, while the bar object is only placed by the layout methods. Complete ends in Hide, which
 * waits briefly if the dialog is active; Error leaves the dialog open with buttons. The layout
 * passes add the body text to the content size before the base pass runs.
 */
#include "ui/dialogs/DialogProgress.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogTemplates.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogProgress) {
  engine::RegisterClass<DialogProgress>("Quorvanta.UI.DialogProgress", kSystemModule, registry)
      .Base<MaterialDialog>();
}

namespace {
// Registers an empty template under the bar's name only if there is none yet, so an existing
// template is used and Make has one to build from.
engine::SceneObject* MakeBar(engine::SceneObject* parent) {
  if (!engine::Resources::HasTemplate(DialogProgress::kBarTemplate))
    engine::RegisterUITemplate(DialogProgress::kBarTemplate, [](engine::SceneObject&) {});
  return DialogTemplates::Make(DialogProgress::kBarTemplate, parent);
}
}  // namespace

void DialogProgress::Initialize(const std::string& body, const std::string& titleValue,
                                std::shared_ptr<ImageData> iconValue, bool isLinear,
                                bool startStationaryAtZero, float backgroundAlphaValue) {
  // The parts are bound first so that the setters below find them.
  MaterialDialog::Initialize(backgroundAlphaValue);
  SetTitle(titleValue);
  SetIcon(std::move(iconValue));
  SetButtons();
  SetBodyText(body);
  InitializeProgressIndicator(isLinear, startStationaryAtZero);
  // The base setup runs a second time with the same alpha, now that title, icon, body and bar are
  // in place.
  MaterialDialog::Initialize(backgroundAlphaValue);
}

void DialogProgress::SetTitle(const std::string& text) {
  MaterialDialog::SetTitle(text);
  SetDirty();
}

void DialogProgress::SetBodyText(const std::string& text) {
  // Kept apart from the text component, so body() returns the text even when no component could be
  // made.
  body_ = text;
  // The text object is made on the first call and reused later, as when Error replaces the body.
  if (!bodyText) {
    if (engine::SceneObject* made = DialogTemplates::Make(kBodyTemplate, contentParent())) {
      bodyText = made->GetComponent<engine::Text>();
      if (!bodyText) bodyText = made->GetComponentInChildren<engine::Text>(true);
    }
  }
  if (bodyText) {
    // Hiding an empty body also takes it out of the layout, which counts the text only while its
    // object is active.
    bodyText->sceneObject()->SetActive(!text.empty());
    if (!text.empty()) bodyText->text(text);
  }
  SetDirty();
}

void DialogProgress::InitializeProgressIndicator(bool /*isLinear*/, bool startStationaryAtZero) {
  if (!progressIndicator) progressIndicator = MakeBar(buttonsContainer.get());
  // The bar sits in the button row, so the row must be active even when there are no buttons.
  if (buttonsContainer) buttonsContainer->SetActive(true);
  bar_.shown = true;
  bar_.indeterminate = true;
  if (startStationaryAtZero) {
    bar_.indeterminate = false;
    bar_.value = 0.0f;
  }
  SetTitle();
}

// Giving a value ends the moving state for good unless the indicator is initialized again. Values
// are limited to 0 to 1, so 1.3 shows a full bar.
void DialogProgress::SetProgress(float progress, bool /*animated*/) {
  bar_.indeterminate = false;
  bar_.value = std::clamp(progress, 0.0f, 1.0f);
  SetTitle();
}

void DialogProgress::Complete() {
  SetProgress(1.0f, true);
  // The colour is set before Hide, so the full bar is seen in it during the delay.
  bar_.color = "Highlight 2";
  Hide();
}

void DialogProgress::Error(const std::string& errorText,
                           engine::Delegate<> onAffirmativeButtonClicked,
                           const std::string& affirmativeButtonText,
                           engine::Delegate<> onDismissiveButtonClicked,
                           const std::string& dismissiveButtonText) {
  // Only the text, colour and buttons change; the bar keeps the value it had reached.
  SetBodyText(errorText);
  bar_.color = "Highlight 3";
  SetAffirmativeButton(std::move(onAffirmativeButtonClicked), affirmativeButtonText);
  SetDismissiveButton(std::move(onDismissiveButtonClicked), dismissiveButtonText);
  if (buttonsContainer) buttonsContainer->SetActive(true);
  SetDirty();
}

void DialogProgress::Hide() {
  // Only the first request counts, so calling Hide after Complete does not start a second wait.
  // Nothing here clears the flag again.
  if (hideRequested_) return;
  hideRequested_ = true;
  if (sceneObject()->activeInHierarchy()) {
    HideDelayed();
  } else {
    BaseHide();
  }
}

void DialogProgress::HideDelayed() {
  // Calls BaseHide because Hide would return at once, its flag being already set.
  After(kHideDelaySeconds, [this] { BaseHide(); });
}

// Uses a tween purely as a timer: the run from 0 to 1 has no effect of its own, and only its
// duration and completion matter.
void DialogProgress::After(float seconds, std::function<void()> then) {
  engine::TweenSpec<float> wait;
  wait.from = 0.0f;
  wait.to = 1.0f;
  wait.duration = seconds;
  wait.owner = this;  // ends with the dialog
  wait.onComplete = std::move(then);
  engine::TweenManager::Instance().Start(std::move(wait));
}

// Keeps at least 30 for the bar when there are no buttons to give the row a height.
float DialogProgress::buttonsContainerHeight() const {
  return std::max(MaterialDialog::buttonsContainerHeight(), 30.0f);
}

void DialogProgress::CalculateLayoutInputHorizontal() {
  if (bodyText && bodyText->sceneObject()->activeSelf())
    contentWidth += bodyText->preferredWidth() + 10.0f;
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogProgress::SetLayoutHorizontal() {
  MaterialDialog::SetLayoutHorizontal();
  if (engine::RectTransform* rect =
          bodyText ? DialogLayout::Rect(bodyText->sceneObject()) : nullptr)
    DialogLayout::Stretch(*rect, 0, 0, 0, 0);
  if (engine::RectTransform* rect = DialogLayout::Rect(progressIndicator.get())) {
    DialogLayout::Anchor(*rect, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f});
    // Only the left and right offsets are cleared, so the bar spans the row; the vertical ones are
    // left to SetLayoutVertical.
    rect->offsetMin(engine::Vector2(0, rect->offsetMin().y));
    rect->offsetMax(engine::Vector2(0, rect->offsetMax().y));
  }
}

void DialogProgress::CalculateLayoutInputVertical() {
  if (bodyText && bodyText->sceneObject()->activeSelf())
    contentHeight += bodyText->preferredHeight() + 10.0f;
  MaterialDialog::CalculateLayoutInputVertical();
}

void DialogProgress::SetLayoutVertical() {
  MaterialDialog::SetLayoutVertical();
  if (engine::RectTransform* rect = DialogLayout::Rect(progressIndicator.get()))
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, 4.0f);
}

// wf and hf tell how far the size lies between 450 by 150 and the maximum. With a maximum of 1050
// by 750 and an adjustment of 1, a dialog of 810 by 270 has wf 0.6 and hf 0.2, so t is 0.4 and the
// width becomes 690.
void DialogProgress::CheckAspectRatio() {
  const float wf = (preferredWidth() - 450.0f) / (maxWidth() - 450.0f);
  const float hf = (preferredHeight() - 150.0f) / (maxHeight() - 150.0f);
  float width = 0.0f;
  if (wf > hf) {
    const float t = std::clamp(((wf + hf) / 2.0f) * aspectRatioAdjustment(), 0.0f, 1.0f);
    width = 450.0f + (maxWidth() - 450.0f) * t;
  } else if (wf < 1.0f && hf >= 1.0f) {
    // The height has reached its maximum while there is still width to gain, so all of the width
    // is taken.
    width = maxWidth();
  } else {
    return;
  }
  preferredWidth(width);
  if (engine::RectTransform* self = rectTransform())
    self->sizeDelta(engine::Vector2(preferredWidth(), preferredHeight()));
  // The vertical pass adds to contentHeight, so it must start from 0 or the body would be counted
  // twice. The new width is applied first, so the height is worked out for it.
  contentHeight = 0.0f;
  CalculateLayoutInputVertical();
  SetLayoutVertical();
}

}  // namespace Quorvanta::UI
