/*
 * Shows progress under a picture and swaps the bar for a start button when the work completes.
 * SetBodyImage builds the picture on demand and switches it on or off; bodyImageHeight turns that
 * state into a height that both the measuring and the placing pass use, so the two agree. Complete
 * starts a background fade, and the end of that fade calls OfferStart, whose button raises the
 * welcome-completed event through DialogManager.
 */
#include "ui/dialogs/DialogProgressWelcomeScreen.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogProgressWelcomeScreen) {
  engine::RegisterClass<DialogProgressWelcomeScreen>("Quorvanta.UI.DialogProgress_WelcomeScreen",
                                                     kSystemModule, registry)
      .Base<DialogProgress>();
}

void DialogProgressWelcomeScreen::Initialize(const std::string& body, const std::string& titleValue,
                                             std::shared_ptr<ImageData> iconValue, bool isLinear,
                                             bool startStationaryAtZero,
                                             float /*backgroundAlphaValue*/) {
  // The caller's alpha is dropped and 1 is passed on; the parameter is there only to match the
  // overridden signature.
  DialogProgress::Initialize(body, titleValue, std::move(iconValue), isLinear,
                             startStationaryAtZero, 1.0f);
}

void DialogProgressWelcomeScreen::SetBodyImage(engine::Texture2D* texture) {
  // The picture's objects are made on the first call, even for a null texture, and reused after
  // that.
  if (!bodyImageContainer) {
    if (!engine::Resources::HasTemplate(kImageTemplate))
      engine::RegisterUITemplate(kImageTemplate, [](engine::SceneObject& root) {
        engine::UIFactory::CreateRawImage(root.transform(), "Image");
      });
    bodyImageContainer = DialogTemplates::Make(kImageTemplate, contentParent());
    if (bodyImageContainer) {
      if (engine::SceneObject* image = DialogLayout::Child(bodyImageContainer.get(), "Image"))
        bodyImage = image->GetComponent<engine::RawImage>();
    }
  }
  if (!bodyImageContainer) return;
  // This active state is what bodyImageHeight reads, so it has to be set before the layout is
  // asked for below.
  bodyImageContainer->SetActive(texture != nullptr);
  if (texture == nullptr) return;
  if (bodyImage) bodyImage->texture(texture);
  SetDirty();
}

float DialogProgressWelcomeScreen::bodyImageHeight() const {
  return bodyImageContainer && bodyImageContainer->activeSelf() ? 250.0f : 0.0f;
}

void DialogProgressWelcomeScreen::Complete() {
  SetProgress(1.0f, true);
  bar_.shown = false;
  if (progressIndicator) progressIndicator->SetActive(false);
  // The update lambda keeps its own reference to the canvas group and tests it on each step, so it
  // need not go through the dialog.
  engine::Ref<engine::CanvasGroup> background = backgroundCanvasGroup();
  engine::TweenSpec<float> fade;
  fade.from = backgroundAlpha;
  fade.to = 0.5f;
  fade.duration = kFadeSeconds;
  fade.ease = engine::Ease::OutQuint;
  fade.owner = this;
  fade.onUpdate = [background](float alpha) {
    if (background) background->alpha(alpha);
  };
  // The button is set up from the completion, so it can't be clicked while the fade is still
  // running.
  fade.onComplete = [this] { OfferStart(); };
  engine::TweenManager::Instance().Start(std::move(fade));
  SetTitle();
}

void DialogProgressWelcomeScreen::OfferStart() {
  // The main UI is optional here: the button is offered with or without it.
  if (MainUIManager* main = MainUIManager::Instance()) main->WWAttention();
  SetButtons([] { DialogManager::RaiseWelcomeCompleted(); }, kStartText);
}

void DialogProgressWelcomeScreen::SetLayoutHorizontal() {
  DialogProgress::SetLayoutHorizontal();
  if (engine::RectTransform* rect = DialogLayout::Rect(bodyImageContainer.get()))
    DialogLayout::SpanTop(*rect);
  if (bodyImage) {
    if (engine::RectTransform* rect = DialogLayout::Rect(bodyImage->sceneObject()))
      DialogLayout::Stretch(*rect, 0, 0, 0, 0);
  }
  // The only button left fills its whole parent, replacing the place the base pass gave it.
  if (engine::RectTransform* rect = DialogLayout::Rect(affirmativeButton.get()))
    DialogLayout::Stretch(*rect, 0, 0, 0, 0);
}

void DialogProgressWelcomeScreen::CalculateLayoutInputVertical() {
  // Added before the base call so that the base measures text and picture together.
  contentHeight += bodyImageHeight();
  DialogProgress::CalculateLayoutInputVertical();
}

void DialogProgressWelcomeScreen::SetLayoutVertical() {
  DialogProgress::SetLayoutVertical();
  const float imageHeight = bodyImageHeight();
  if (engine::RectTransform* rect = DialogLayout::Rect(bodyImageContainer.get()))
    rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, 0, imageHeight);
  if (engine::RectTransform* rect =
          bodyText ? DialogLayout::Rect(bodyText->sceneObject()) : nullptr) {
    // The text starts 5 below the picture: with the picture shown its top offset is -255, with the
    // container present but hidden -5, and with no container 0.
    rect->offsetMax(
        engine::Vector2(rect->offsetMax().x, bodyImageContainer ? -(imageHeight + 5.0f) : 0.0f));
    rect->offsetMin(engine::Vector2(rect->offsetMin().x, 0.0f));
  }
}

}  // namespace Quorvanta::UI
