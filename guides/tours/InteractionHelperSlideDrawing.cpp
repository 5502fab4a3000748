/*
 * Draws the slide panel of a guided tour from its view model. Build creates the scene objects
 * once, hidden, and wires the buttons to the controller, which is asked for the current tour only
 * when a button is clicked. After that LateUpdate runs Sync, which has the model lay itself out
 * and copies its texts, flags and sizes into the objects. Progress and picture changes run as
 * tweens, with members remembering what was last shown so that a tween starts on a change and not
 * in each frame. Sync does nothing until Build has run and a model is set.
 */
#include "guides/tours/InteractionHelperSlideDrawing.h"

#include <memory>
#include <string>
#include <utility>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/InteractionHelperStep.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

QV_REGISTER_TYPES(InteractionHelperSlideDrawing) {
  engine::RegisterClass<InteractionHelperSlideDrawing>(
      "Quorvanta.UI.ResourceUI.InteractionHelper.InteractionHelperSlideDrawing", kSystemModule,
      registry);
}

namespace {

using engine::Vector2;
using engine::Vector3;

engine::RectTransform* Part(const char* name, engine::Transform* parent) {
  // The cast relies on CreateUIObject giving its objects a RectTransform.
  return static_cast<engine::RectTransform*>(
      engine::UIFactory::CreateUIObject(name, parent)->transform());
}

// Stretched across the parent's top: `top` below its top edge, `height` high.
void TopStrip(engine::RectTransform* rect, float top, float height) {
  rect->anchorMin(Vector2(0.0f, 1.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 1.0f));
  // Offsets count upwards from the parent's top edge, hence the minus signs: top 38 and height 2
  // give -40 and -38.
  rect->offsetMin(Vector2(0.0f, -top - height));
  rect->offsetMax(Vector2(0.0f, -top));
}

// Over the whole parent, with its top `top` and its left `left` in.
void Fill(engine::RectTransform* rect, float left, float top) {
  rect->anchorMin(Vector2(0.0f, 0.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 0.5f));
  // Only the left and top edges are inset; right and bottom stay on the parent's edges. Callers
  // that need more set the offsets again afterwards.
  rect->offsetMin(Vector2(left, 0.0f));
  rect->offsetMax(Vector2(0.0f, -top));
}

// Anchored at `corner` of its parent (0 or 1 on each axis), `inset` in from that corner.
void Corner(engine::RectTransform* rect, Vector2 corner, Vector2 inset, Vector2 size) {
  rect->anchorMin(corner);
  // With both anchors on one point, sizeDelta is the real size of the rectangle.
  rect->anchorMax(corner);
  rect->pivot(corner);
  rect->sizeDelta(size);
  // The inset points into the parent, so its sign flips on an axis whose corner is 1. Corner (1,1)
  // with inset (5,5) gives (-5,-5); corner (0,1) with inset (0,45) gives (0,-45).
  rect->anchoredPosition(
      Vector2(corner.x > 0 ? -inset.x : inset.x, corner.y > 0 ? -inset.y : inset.y));
}

// A framed button with its caption centred on it.
engine::Button* MakeButton(const char* name, engine::Transform* parent, const char* caption) {
  engine::RectTransform* rect = Part(name, parent);
  // A starting size only; Build replaces it through Corner.
  rect->sizeDelta(Vector2(90.0f, 30.0f));
  engine::Image* face = rect->sceneObject()->AddComponent<engine::Image>();
  face->color(engine::Color(engine::Color32(0xE4, 0xE8, 0xEC, 0xFF)));
  engine::Text* label = engine::UIFactory::CreateText(rect, "Text", caption);
  Fill(static_cast<engine::RectTransform*>(label->transform()), 0.0f, 0.0f);
  label->fontSize(14.0f);
  label->alignment = engine::TextAnchor::MiddleCenter;
  auto* button = rect->sceneObject()->AddComponent<engine::Button>();
  button->targetGraphic(face);
  return button;
}

void Show(const engine::Ref<engine::Button>& button, bool on) {
  // A button that is not there is passed over, so Sync needs no checks of its own.
  if (button) button->sceneObject()->SetActive(on);
}

// An editor menu as a list of its options, built when it opens.
void OpenMenu(const EditorOptionList& options) {
  auto list = std::make_shared<OptionDataList>();
  // Each entry copies its action, because the list passed in may be a temporary that is gone by
  // the time an entry is chosen.
  for (const auto& option : options)
    list->options.push_back(
        std::make_shared<OptionData>(option.label, nullptr, [action = option.action] {
          if (action) action();
        }));
  DialogManager::ShowSimpleList(list, {});
}

}  // namespace

void InteractionHelperSlideDrawing::Build(engine::Transform* parent) {
  // A second call keeps the existing panel instead of building another and adding the listeners
  // twice.
  if (panel) return;
  panel = Part("InteractionHelperSlideshowView", parent);
  panel->sizeDelta(Vector2(kWidth, 100.0f));
  auto* canvas = panel->sceneObject()->AddComponent<engine::Canvas>();
  // Gives the panel its own place in the drawing order instead of its parent canvas's.
  canvas->overrideSorting(true);
  canvas->sortingOrder(kSortingOrder);
  // A canvas of its own takes the pointer only through a ray caster of its own.
  panel->sceneObject()->AddComponent<engine::GraphicRaycaster>();
  canvasGroup = panel->sceneObject()->AddComponent<engine::CanvasGroup>();
  Fill(engine::UIFactory::CreateImage(panel.get(), "Background")->rectTransform(), 0.0f, 0.0f);

  engine::RectTransform* header = Part("Header", panel.get());
  TopStrip(header, 0.0f, 40.0f);
  title = engine::UIFactory::CreateText(header, "Title", "");
  auto* titleRect = static_cast<engine::RectTransform*>(title->transform());
  Fill(titleRect, kTextMargin, 0.0f);
  // Leaves room for the header buttons: the close button covers 5 to 35 from the right edge and
  // the menu button 40 to 70, so the title ends at 80.
  titleRect->offsetMax(Vector2(-80.0f, 0.0f));
  title->alignment = engine::TextAnchor::MiddleLeft;
  title->fontSize(16.0f);
  title->enableWordWrapping = false;
  closeButton = MakeButton("Close", header, "X");
  Corner(static_cast<engine::RectTransform*>(closeButton->transform()), Vector2(1, 1),
         Vector2(5, 5), Vector2(30, 30));
  headerEditorDropdown = MakeButton("EditorWindowElementDropdown", header, "...");
  Corner(static_cast<engine::RectTransform*>(headerEditorDropdown->transform()), Vector2(1, 1),
         Vector2(40, 5), Vector2(30, 30));
  content = Part("Content", panel.get());
  imageContainer = Part("Image Container", content.get());
  image = engine::UIFactory::CreateImage(imageContainer.get(), "Image");
  Fill(image->rectTransform(), 0.0f, 0.0f);
  errorOverlay = Part("Error Overlay", imageContainer.get());
  Fill(errorOverlay.get(), 0.0f, 0.0f);
  textContainer = Part("Text Area", content.get());
  text = engine::UIFactory::CreateText(textContainer.get(), "Text", "");
  // The text from the area's top, the button row under it.
  auto* textRect = static_cast<engine::RectTransform*>(text->transform());
  Fill(textRect, kTextMargin, kTextMargin / 2);
  // Replaces the offsets that Fill set: a margin on both sides, half a margin on top and the
  // button row kept free below.
  textRect->offsetMin(Vector2(kTextMargin, kButtonRow));
  textRect->offsetMax(Vector2(-kTextMargin, -kTextMargin / 2));
  text->alignment = engine::TextAnchor::UpperLeft;
  text->fontSize(14.0f);
  const Vector2 buttonSize(100.0f, 30.0f);
  previousStepButton = MakeButton("Previous Step", textContainer.get(), "Previous");
  Corner(static_cast<engine::RectTransform*>(previousStepButton->transform()), Vector2(0, 0),
         Vector2(kTextMargin, 5), buttonSize);
  nextStepButton = MakeButton("Next Step", textContainer.get(), "Next");
  finalStepButton = MakeButton("Final Step", textContainer.get(), "Done");
  addStepButton = MakeButton("Add Step", textContainer.get(), "Add Step");
  // These buttons share one place in the right corner; the model's flags decide in Sync which of
  // them is active.
  for (auto* button : {nextStepButton.get(), finalStepButton.get(), addStepButton.get()})
    Corner(static_cast<engine::RectTransform*>(button->transform()), Vector2(1, 0),
           Vector2(kTextMargin, 5), buttonSize);
  stepEditorDropdown = MakeButton("EditorWindowElementDropdown", panel.get(), "...");
  // 45 from the top puts this menu button just below the header, which is 40 high.
  Corner(static_cast<engine::RectTransform*>(stepEditorDropdown->transform()), Vector2(0, 1),
         Vector2(0, 45), Vector2(30, 30));
  progressBarContainer = Part("Progress", panel.get());
  // The strip takes the header's lowest 2 units, from 38 to 40.
  TopStrip(progressBarContainer.get(), 38.0f, 2.0f);
  progressBar = engine::UIFactory::CreateImage(progressBarContainer.get(), "Bar");
  Fill(progressBar->rectTransform(), 0.0f, 0.0f);
  // The bar is drawn by scaling it on x. With the pivot on the left edge it grows to the right: a
  // scale of 0.5 fills the left half.
  progressBar->rectTransform()->pivot(Vector2(0.0f, 0.5f));
  progressBar->color(engine::Color(engine::Color32(0x0B, 0x5C, 0xAD, 0xFF)));
  progressBar->transform()->localScale(Vector3(0.0f, 1.0f, 1.0f));
  // The picture starts fully transparent, so no blank area shows before a sprite has arrived.
  image->color(engine::Color(1, 1, 1, 0));

  using Controller = InteractionHelperController;
  // Closing early and pressing the final button take the same path through the controller.
  closeButton->onClick.AddListener(this, [] { Controller::CompleteHelperProcedure(); });
  finalStepButton->onClick.AddListener(this, [] { Controller::CompleteHelperProcedure(); });
  previousStepButton->onClick.AddListener(this, [] { Controller::PreviousStep(); });
  nextStepButton->onClick.AddListener(this, [] { Controller::NextStep(); });
  addStepButton->onClick.AddListener(this, [] {
    if (Controller::currentProcedure() && Controller::scene().prompt)
      Controller::scene().prompt("Add Step");
  });
  headerEditorDropdown->onClick.AddListener(this, [] {
    if (auto tour = Controller::currentProcedure()) OpenMenu(tour->EditorOptions());
  });
  stepEditorDropdown->onClick.AddListener(this, [] {
    // The tour or its current step may be gone at the time of the click; then no menu opens.
    auto tour = Controller::currentProcedure();
    if (auto step = tour ? tour->currentStep() : nullptr) OpenMenu(step->EditorOptions());
  });
  // Invisible and closed to the pointer until Sync finds the model shown.
  canvasGroup->alpha(0.0f);
  canvasGroup->interactable(false);
  canvasGroup->blocksRaycasts(false);
}

float InteractionHelperSlideDrawing::TextHeight(const std::string& value) {
  if (!text) return kButtonRow;
  // Measuring writes the value into the visible label and leaves it there; the next Sync of a
  // shown panel puts the model's text back.
  text->text(value);
  // Half a margin and the button row are added to the measured height. An empty value counts as 0,
  // so the result is then just those two.
  return (value.empty() ? 0.0f : text->preferredHeight()) + kTextMargin / 2 + kButtonRow;
}

void InteractionHelperSlideDrawing::LateUpdate() {
  Sync();
}

void InteractionHelperSlideDrawing::Tween(float from, float to, float seconds,
                                          std::function<void(float)> apply, int32_t& id) {
  auto& tweens = engine::TweenManager::Instance();
  // Ends the tween still held under this id before starting the next, so that two don't drive the
  // same value. Each animated value therefore needs an id member of its own.
  tweens.End(id);
  engine::TweenSpec<float> spec;
  spec.from = from;
  spec.to = to;
  spec.duration = seconds;
  // Starts fast and slows towards the end.
  spec.ease = engine::Ease::OutQuint;
  spec.onUpdate = std::move(apply);
  spec.owner = this;
  id = tweens.Start(spec);
}

void InteractionHelperSlideDrawing::Sync() {
  if (!panel || model == nullptr) return;
  InteractionHelperSlideView& m = *model;
  // Must come before the reads below, since the placement uses the values it works out.
  m.SetLayout();
  // Applied before the return below, so that a model that is no longer shown also hides the panel
  // and stops it taking the pointer.
  canvasGroup->alpha(m.shown ? 1.0f : 0.0f);
  canvasGroup->interactable(m.interactable);
  canvasGroup->blocksRaycasts(m.interactable);
  if (!m.shown) return;
  if (title) title->text(m.title);
  if (text) text->text(m.text);
  Show(previousStepButton, m.previousStepButton);
  Show(nextStepButton, m.nextStepButton);
  Show(finalStepButton, m.finalStepButton);
  Show(addStepButton, m.addStepButton);
  if (errorOverlay) errorOverlay->sceneObject()->SetActive(m.errorOverlay);
  Show(headerEditorDropdown, m.editorMenusShown);
  Show(stepEditorDropdown, m.editorMenusShown);
  // shownProgress_ holds the last target, not the bar's present scale. A change from 0.25 to 0.5
  // starts one tween and stores 0.5 at once, so the next frame starts none.
  if (m.progress != shownProgress_) {
    engine::Ref<engine::Image> bar = progressBar;
    Tween(
        shownProgress_, m.progress, kProgressSeconds,
        [bar](float v) {
          if (bar) bar->transform()->localScale(Vector3(v, 1.0f, 1.0f));
        },
        progressTween_);
    shownProgress_ = m.progress;
  }
  // The picture fades in once it has arrived, and out for a step without one.
  engine::Sprite* picture = m.stepHasImage && sprite ? sprite(m.imageUrl) : nullptr;
  // Null for a step without an image, without a sprite source, or while the source has no sprite
  // to give yet. It is asked again in each frame the panel is shown.
  const bool showPicture = picture != nullptr;
  // The old sprite stays on the image when there is no new one, so that it can still be seen
  // fading out.
  if (showPicture && image->sprite() != picture) image->sprite(picture);
  // Only the change between picture and no picture fades; going straight from one picture to
  // another swaps the sprite at the present alpha.
  if (showPicture != pictureShown_) {
    pictureShown_ = showPicture;
    engine::Ref<engine::Image> shownImage = image;
    // Starts from the alpha last applied, so a fade turned round at 0.4 goes on from 0.4 without a
    // jump.
    Tween(
        imageAlpha_, showPicture ? 1.0f : 0.0f, kImageFadeSeconds,
        [this, shownImage](float a) {
          imageAlpha_ = a;
          if (shownImage) shownImage->color(engine::Color(1, 1, 1, a));
        },
        imageTween_);
  }
  // Placement from the model's layout.
  panel->anchorMin(m.anchor);
  panel->anchorMax(m.anchor);
  panel->pivot(m.anchor);
  // Anchors and pivot share one point, so this is the distance between that point of the parent
  // and the same point of the panel.
  panel->anchoredPosition(m.anchoredPosition);
  panel->sizeDelta(Vector2(kWidth, m.height));
  // 40 is the header's height, so the content begins right below it.
  Fill(content.get(), m.contentLeft, 40.0f);
  TopStrip(imageContainer.get(), 0.0f, m.imageHeight);
  // The text takes what the picture leaves. With a panel 300 high and a picture of 120, the
  // content has 260 and the text area 140; a picture height of 0 gives the text all of it.
  Fill(textContainer.get(), 0.0f, m.imageHeight);
}

// Passes on each object reference that Build stores. A new reference member needs its own line
// here, or it would be left out when the others are remapped.
void InteractionHelperSlideDrawing::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(panel);
  remap(canvasGroup);
  remap(title);
  remap(closeButton);
  remap(content);
  remap(imageContainer);
  remap(image);
  remap(errorOverlay);
  remap(textContainer);
  remap(text);
  remap(previousStepButton);
  remap(nextStepButton);
  remap(finalStepButton);
  remap(addStepButton);
  remap(headerEditorDropdown);
  remap(stepEditorDropdown);
  remap(progressBarContainer);
  remap(progressBar);
}

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
